#pragma once
// Draw on change: what a frame asks of the frames after it.
//
// Whatever moves on screen asks for the next frame each frame it moves (a running
// storyboard, a playing figure or clip, a fade, a drag, a held finger); a looping idle
// show (a figure's looping animation, the hint dots) asks for an ambient frame, whose
// changes are drawn at a third of the frame rate (DisplayModule), which halves the
// drawing of a page at play; whatever is due
// later asks for a frame by then (a timer, a routine waiting for seconds, a caret's
// blink, the sound's next mix). The engine adds what it knows itself (components to
// start, pending destruction, scene and asset loads, routines). The real loop
// (Engine::Run) steps frames at the display's rate while the next one is asked for;
// otherwise it waits for a platform event, the earliest deadline or
// kMaxRestSeconds, whichever comes first, so the clock never loses time to the frame
// time clamp and a forgotten request costs at most a quarter second. Headless runs are
// stepped by their caller; the demand is only recorded (Engine::Demand).
//
// Deadlines are kept until they pass (a timer asks in a fixed step; the frames before
// its due time may have none). Requests are cheap (a flag, a min) and safe without an
// engine.

#include <limits>

namespace tw {

struct FrameDemand {
    static constexpr double Never = std::numeric_limits<double>::infinity();
    // The next frame should follow at the display's rate.
    bool nextFrame = false;
    // Only looping show moves (idle figures, hint dots): frames follow at the display's
    // rate, but their changes are presented at a third of it (DisplayModule).
    bool ambient = false;
    // The earliest real time (TimeState::realtime) by which a frame is due; Never.
    double wakeAt = Never;
};

// The longest the real loop rests without a frame (below the 1/3 s frame-time clamp).
inline constexpr double kMaxRestSeconds = 0.25;

// Requests to the current engine; nothing happens without one.
void RequestNextFrame();
// A looping show moves: the next frame, its changes presented at a third of the frame
// rate (unless something asks for the full rate).
void RequestAmbientFrame();
// A frame once `seconds` of unscaled (real) time from the current frame have passed.
void RequestFrameIn(double seconds);
// A frame once `seconds` of scaled time have passed (never while the time scale is 0).
void RequestFrameInScaled(double seconds);
// A frame by the time the `steps`-th fixed step from now is due (1: the next one).
void RequestFixedSteps(int steps);

}  // namespace tw
