#pragma once
// Text input from the keyboard: while open, typed characters reach Input::InputString
// (desktop: the physical keyboard; phones: the on-screen keyboard appears). Input fields
// open it when they get the focus and close it when they lose it.
//
// Hiding the input line: some on-screen keyboards show their own line with the edited
// text above the keys; SetHideInput(true) asks keyboards opened from then on not to
// (the popups with an input field do). SDL's Android keyboard never shows such a line,
// so there it is always hidden; desktop input methods hide their composition window.

namespace tw {

class ScreenKeyboard {
public:
    static bool HideInput();
    static void SetHideInput(bool hide);

    // Opens text input; `hideInputLine` also hides the line for this opening.
    static void Open(bool hideInputLine = false);
    static void Close();
    static bool IsOpen();
};

}  // namespace tw
