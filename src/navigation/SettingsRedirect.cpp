/*
 * Passes the row's label through to its text component and, in Start, copies the row's TargetPage
 * to the button, so a change made after Start does not reach the button.
 */
#include "navigation/SettingsRedirect.h"

#include "navigation/UIButtonNavigateTo.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIText.h"

namespace tw {

TW_REGISTER_TYPE(SettingsRedirect) {
    type.Field("ButtonNavigateTo", &SettingsRedirect::ButtonNavigateTo);
    type.Field("Text", &SettingsRedirect::Text);
    type.Field("TargetPage", &SettingsRedirect::TargetPage);
}

std::string SettingsRedirect::Label() const {
    return TextOf(Text.Get());
}

void SettingsRedirect::SetLabel(const std::string& label) {
    SetTextOf(Text.Get(), label);
}

void SettingsRedirect::Start() {
    if (ButtonNavigateTo) ButtonNavigateTo->TargetPage = TargetPage;
}

}  // namespace tw
