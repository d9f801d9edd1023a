/*
 * Gives access to a heading's text through the shared label helpers, so a title without a text
 * reads as empty.
 */
#include "ui/SettingsTitle.h"

#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIText.h"

namespace tw {

TW_REGISTER_TYPE(SettingsTitle) {
    type.Field("Text", &SettingsTitle::Text);
}

std::string SettingsTitle::Label() const {
    return TextOf(Text.Get());
}

void SettingsTitle::SetLabel(const std::string& label) {
    SetTextOf(Text.Get(), label);
}

}  // namespace tw
