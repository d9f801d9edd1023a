#include "platform/scene/FrameDemand.h"

#include "platform/scene/Engine.h"

namespace tw {

void RequestNextFrame() {
    if (Engine* e = Engine::CurrentOrNull()) e->RequestNextFrame();
}

void RequestFrameIn(double seconds) {
    if (Engine* e = Engine::CurrentOrNull()) e->RequestFrameIn(seconds);
}

void RequestFrameInScaled(double seconds) {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    const double scale = e->GetTime().timeScale;
    if (scale > 0) e->RequestFrameIn(seconds / scale);
}

void RequestFixedSteps(int steps) {
    Engine* e = Engine::CurrentOrNull();
    if (!e || steps < 1) return;
    const TimeState& t = e->GetTime();
    // The accumulator holds the scaled time already gathered towards the next step.
    const double scaled = steps * t.fixedDeltaTime - t.fixedAccumulator;
    RequestFrameInScaled(scaled > 0 ? scaled : 0);
}

}  // namespace tw
