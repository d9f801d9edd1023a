#pragma once
// A subsystem that joins the frame loop at fixed points (input, physics, rendering,
// audio). Modules run in the order they were added.

namespace tw {

class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Phase 1: read platform events (input, window, focus, quit).
    virtual void PollEvents() {}
    // End of each fixed step, after FixedUpdate and fixed-step routines (physics).
    virtual void FixedStepEnd() {}
    // Phase 6: draw the frame. `headless` is true when no window exists.
    virtual void Render() {}
    // After the frame's deferred destruction.
    virtual void FrameEnd() {}

    // The real loop's pacing and rest (a window's display answers these).
    // Whether the frame just rendered was held to `period` seconds by the display (a
    // present that waited for a vertical sync of about that period).
    virtual bool HeldFrameTo(double period) const {
        (void)period;
        return false;
    }
    // Waits up to `seconds` for a platform event; false when this module cannot wait.
    virtual bool WaitForEvent(double seconds) {
        (void)seconds;
        return false;
    }
};

}  // namespace tw
