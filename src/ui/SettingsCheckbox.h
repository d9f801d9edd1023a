#pragma once
// An on/off row of a settings list: a label and a toggle. The template binds the
// toggle's value change to ChangedValue (designer call list "onValueChanged").

#include <string>

#include "platform/core/Ref.h"
#include "ui/SettingsControlBase.h"

namespace tw {

class Toggle;
class UIText;

class SettingsCheckbox : public SettingsControlBase<bool> {
    TW_OBJECT(SettingsCheckbox, SettingsControlBase<bool>)
public:
    SettingsCheckbox() = default;

    // Designer-set.
    Ref<UIText> Text;
    Ref<tw::Toggle> Toggle;

    std::string Label() const;
    void SetLabel(const std::string& label);
    // Value from the toggle (and so OnChange).
    void ChangedValue();

protected:
    // The toggle shows Value, without notifying.
    void Start() override;
};

}  // namespace tw
