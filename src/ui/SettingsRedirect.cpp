/*
 * A settings row that passes its TargetPage to its navigation button once, in Start, so a later
 * change to the row's own field does not reach the button. The label lives only in Text and reads
 * as empty without it.
 */
#include "ui/SettingsRedirect.h"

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
    return Text ? Text->text : std::string();
}

void SettingsRedirect::SetLabel(const std::string& label) {
    if (Text) Text->text = label;
}

void SettingsRedirect::Start() {
    if (ButtonNavigateTo) ButtonNavigateTo->TargetPage = TargetPage;
}

}  // namespace tw
