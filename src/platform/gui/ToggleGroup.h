#pragma once
// Keeps at most one of its toggles on. With allowSwitchOff cleared, one stays on: the
// toggle that is on cannot be switched off, and when the group starts with none on,
// its first toggle is switched on (with several on, all but the first go off).

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class Toggle;

class ToggleGroup final : public Component {
    TW_OBJECT(ToggleGroup, Component)
public:
    ToggleGroup() = default;

    bool allowSwitchOff = false;  // designer-set

    // Toggles join through Toggle::group (or Toggle::SetGroup); these keep the list.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // `toggle` was switched on: the others go off (their handlers run if `notify`).
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    std::vector<Toggle*> Toggles() const;
    // Every toggle off, whatever allowSwitchOff says.
    void SetAllTogglesOff(bool notify = true);
    // The rules above, now.
    void EnsureValidState();

protected:
    void Start() override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace tw
