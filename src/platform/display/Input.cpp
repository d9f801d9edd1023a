/*
 * Answers the game's input queries from the state held by the current display module, keeping no
 * live input of its own. Without a module the queries see an empty state and posted events are
 * dropped. Post only queues an event, so queries made right after it still give the old state.
 */
#include "platform/display/Input.h"

#include <cassert>

#include "platform/display/DisplayModule.h"

namespace tw {

namespace {

const InputState& State() {
    // Static because references into it are handed out, also through Touches and InputString; a
    // local would leave them dangling.
    static const InputState none;
    DisplayModule* d = DisplayModule::Current();
    return d ? d->GetInputState() : none;
}

bool ValidButton(int b) {
    return b >= 0 && b < 3;
}
size_t KeyIndex(KeyCode k) {
    return static_cast<size_t>(k);
}
// Count is also the size of the key arrays, so letting it through would read one past the end.
bool ValidKey(KeyCode k) {
    return k > KeyCode::None && k < KeyCode::Count;
}

}  // namespace

int Input::TouchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    assert(index >= 0 && index < static_cast<int>(touches.size()) && "touch index out of range");
    // Where asserts are compiled out, a bad index gives a default Touch: finger 0, phase Began.
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    return State().touches;
}

bool Input::GetMouseButton(int b) {
    return ValidButton(b) && State().mouseHeld[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && State().mouseDown[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && State().mouseUp[static_cast<size_t>(b)];
}

Vector3 Input::MousePosition() {
    Vector2 p = State().mousePosition;
    return {p.x, p.y, 0};
}

bool Input::GetKey(KeyCode k) {
    return ValidKey(k) && State().keyHeld[KeyIndex(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return ValidKey(k) && State().keyDown[KeyIndex(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return ValidKey(k) && State().keyUp[KeyIndex(k)];
}

const std::string& Input::InputString() {
    return State().inputString;
}

void Input::Post(const InputEvent& event) {
    if (DisplayModule* d = DisplayModule::Current()) d->Post(event);
}

}  // namespace tw
