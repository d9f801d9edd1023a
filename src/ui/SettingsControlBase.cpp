/*
 * Gives the settings controls access to a label's text that tolerates a missing one: reads give an
 * empty string and writes do nothing.
 */
#include "ui/SettingsControlBase.h"

#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIText.h"

namespace tw {

TW_REGISTER_TYPE(SettingsControl) {}

std::string SettingsControl::TextOf(const UIText* text) {
    return text ? text->text : std::string();
}

void SettingsControl::SetTextOf(UIText* text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace tw
