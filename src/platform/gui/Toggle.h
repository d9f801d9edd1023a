#pragma once
// An on/off control: a click flips it. `graphic` (a check mark) is shown while it is on.
// In a toggle group at most one toggle is on; when the group does not allow all off,
// the toggle that is on cannot be switched off (a click on it does nothing), only
// replaced by switching another one on.

#include <vector>

#include "platform/core/Multicast.h"
#include "platform/gui/UISelectable.h"
#include "platform/scene/Operations.h"

namespace tw {

class ToggleGroup;

class Toggle final : public UISelectable, public IPointerClickHandler {
    TW_OBJECT(Toggle, UISelectable)
public:
    Toggle() = default;

    // Designer-set.
    bool isOn = false;
    Ref<UIGraphic> graphic;
    Ref<ToggleGroup> group;
    std::vector<OperationCall> onValueChanged;  // called with the new value
    // Raised with the new value whenever it changes (not for the "WithoutNotify" forms).
    Event<bool> ValueChanged;

    bool GetIsOn() const { return isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    // Joins `group` (none leaves it); a toggle that is on switches the group's others off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void Apply(bool on, bool notify);  // without the group's rules
    void ShowGraphic();
    Ref<ToggleGroup> joined_;
};

}  // namespace tw
