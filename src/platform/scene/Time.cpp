/*
 * Reads and sets the time values of the current engine, looked up on each call, so nothing is
 * cached here when the engine changes.
 */
#include "platform/scene/Time.h"

#include "platform/scene/Engine.h"

namespace tw {

namespace {
const TimeState& T() {
    return Engine::Current().GetTime();
}
}  // namespace

float Time::DeltaTime() {
    const TimeState& t = T();
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(T().unscaledDeltaTime);
}
float Time::FixedDeltaTime() {
    return static_cast<float>(T().fixedDeltaTime);
}
void Time::SetFixedDeltaTime(float seconds) {
    Engine::Current().GetTime().fixedDeltaTime = seconds;
}
float Time::TimeSinceStart() {
    return static_cast<float>(T().time);
}
// For long runs: after 131072 s (about 36 hours) neighbouring float values lie 1/64 s apart, about
// the length of a frame.
double Time::TimeSinceStartDouble() {
    return T().time;
}
float Time::UnscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
double Time::RealtimeSinceStartup() {
    return T().realtime;
}
int64_t Time::FrameCount() {
    return T().frameCount;
}
float Time::TimeScale() {
    return static_cast<float>(T().timeScale);
}
void Time::SetTimeScale(float scale) {
    // A negative scale such as -0.5 is stored as 0, so it stops scaled time rather than reversing
    // it.
    Engine::Current().GetTime().timeScale = scale < 0 ? 0 : scale;
}
bool Time::InFixedStep() {
    return T().inFixedStep;
}

}  // namespace tw
