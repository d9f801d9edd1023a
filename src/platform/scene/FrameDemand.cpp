/*
 * Passes each free request on to the current engine, or drops it when there is none.
 */
#include "platform/scene/FrameDemand.h"

#include "platform/scene/Engine.h"

namespace tw {

void RequestNextFrame() {
    if (Engine* e = Engine::CurrentOrNull()) e->RequestNextFrame();
}

void RequestAmbientFrame() {
    if (Engine* e = Engine::CurrentOrNull()) e->RequestAmbientFrame();
}

void RequestFrameIn(double seconds) {
    if (Engine* e = Engine::CurrentOrNull()) e->RequestFrameIn(seconds);
}

void RequestFrameInScaled(double seconds) {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    const double scale = e->GetTime().timeScale;
    // At scale 0.5, 2 scaled seconds become 4 real ones; a later scale change does not move this
    // deadline.
    if (scale > 0) e->RequestFrameIn(seconds / scale);
}

void RequestFixedSteps(int steps) {
    if (Engine* e = Engine::CurrentOrNull()) e->RequestFixedSteps(steps);
}

}  // namespace tw
