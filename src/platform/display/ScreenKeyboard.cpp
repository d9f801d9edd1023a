/*
 * Switches text input on and off through the current DisplayModule, and does nothing without one.
 * The hide flag lives here, so it outlasts single openings and can be set before a module exists.
 */
#include "platform/display/ScreenKeyboard.h"

#include "platform/display/DisplayModule.h"

namespace tw {

namespace {
bool hideInput = false;
}  // namespace

bool ScreenKeyboard::HideInput() {
    return hideInput;
}

void ScreenKeyboard::SetHideInput(bool hide) {
    hideInput = hide;
}

void ScreenKeyboard::Open(bool hideInputLine) {
    // Either source can hide the line; passing false does not override the flag.
    if (DisplayModule* d = DisplayModule::Current())
        d->SetTextInput(true, hideInputLine || hideInput);
}

void ScreenKeyboard::Close() {
    if (DisplayModule* d = DisplayModule::Current()) d->SetTextInput(false, hideInput);
}

bool ScreenKeyboard::IsOpen() {
    DisplayModule* d = DisplayModule::Current();
    return d && d->IsTextInputActive();
}

}  // namespace tw
