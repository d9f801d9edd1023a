/*
 * Ties a toggle to the value of a settings row. Start shows the stored value on the toggle, and
 * ChangedValue, registered as an operation, carries the toggle's state back through SetValue.
 */
#include "ui/SettingsCheckbox.h"

#include "platform/core/TypeBuilder.h"
#include "platform/gui/Toggle.h"
#include "platform/gui/UIText.h"
#include "platform/scene/Operations.h"

namespace tw {

TW_REGISTER_TYPE(SettingsCheckbox) {
    type.Field("Text", &SettingsCheckbox::Text);
    type.Field("Toggle", &SettingsCheckbox::Toggle);
}
TW_REGISTER_OPERATION(SettingsCheckbox, ChangedValue)

std::string SettingsCheckbox::Label() const {
    return TextOf(Text.Get());
}

void SettingsCheckbox::SetLabel(const std::string& label) {
    SetTextOf(Text.Get(), label);
}

void SettingsCheckbox::ChangedValue() {
    if (Toggle) SetValue(Toggle->GetIsOn());
}

void SettingsCheckbox::Start() {
    // Set without notifying, so that showing the stored value is not taken for a change by the
    // user.
    if (Toggle) Toggle->SetIsOnWithoutNotify(Value());
}

}  // namespace tw
