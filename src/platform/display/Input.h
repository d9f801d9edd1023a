#pragma once
// Touches, the mouse and keys, as the game reads them frame by frame.
//
// Positions are screen pixels with the origin at the bottom-left corner (y up), the
// way the game's maths expects. Devices report top-left window coordinates; they are
// converted once, when the frame's events are read (phase 1 of the frame). The state
// then holds still for the whole frame.
//
// Every change comes from an InputEvent: the SDL window posts the events it reads, and
// tests or an autoplay driver post their own through Input::Post; both go through the
// same code. A press never begins and ends within one frame: an up (or a second down)
// that would end a press begun in the same frame waits, with the events after it, for
// the next frame, so every touch is seen in phase Began and every button press as held
// for at least one frame.

#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace tw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, bottom-left origin
    Vector2 deltaPosition;  // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Escape is the back key: the keyboard's Escape and the device back key (Android) both
// report it.
enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Delete,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class InputEventType {
    TouchDown,  // id: finger
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseDown,  // id: button (0 primary, 1 secondary, 2 middle)
    MouseUp,
    MouseMove,
    KeyDown,  // key
    KeyUp,
    FocusGained,  // the window got or lost the keyboard focus
    FocusLost,
    Minimised,  // hidden: minimised, or sent to the background
    Restored,
    Resized,    // position: the new size of the drawable area in pixels
    Quit,       // the window was closed
    TextInput,  // text: characters typed while text input is on (UTF-8)
    Exposed,    // the window's picture was lost (uncovered, renderer reset): draw it again
};

struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    int id = 0;
    KeyCode key = KeyCode::None;
    // Window pixels with the origin at the top-left corner, as devices report them.
    Vector2 position;
    std::string text;  // TextInput only

    static InputEvent Touch(InputEventType type, int finger, Vector2 windowPixel) {
        return {type, finger, KeyCode::None, windowPixel, {}};
    }
    static InputEvent Mouse(InputEventType type, Vector2 windowPixel, int button = 0) {
        return {type, button, KeyCode::None, windowPixel, {}};
    }
    static InputEvent Key(InputEventType type, KeyCode key) { return {type, 0, key, {}, {}}; }
    static InputEvent Resize(int width, int height) {
        return {InputEventType::Resized,
                0,
                KeyCode::None,
                {static_cast<float>(width), static_cast<float>(height)},
                {}};
    }
    static InputEvent Window(InputEventType type) { return {type, 0, KeyCode::None, {}, {}}; }
    static InputEvent Text(std::string utf8) {
        return {InputEventType::TextInput, 0, KeyCode::None, {}, std::move(utf8)};
    }
};

class Input {
public:
    // Touches in the order they began; ended and cancelled ones are gone a frame later.
    static int TouchCount();
    static Touch GetTouch(int index);  // index < TouchCount()
    static const std::vector<Touch>& Touches();

    // Held during this frame; went down this frame; went up this frame.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, bottom-left origin, z = 0.
    static Vector3 MousePosition();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The text typed this frame, in order: characters from text input (UTF-8; they come
    // only while text input is on, see ScreenKeyboard), '\b' for each Backspace and '\n'
    // for each Return pressed. Empty in most frames.
    static const std::string& InputString();

    // Queues an event for the start of the next frame (phase 1); events are applied in
    // the order posted. Without an engine it does nothing.
    static void Post(const InputEvent& event);
};

}  // namespace tw
