/*
 * Counts an interval down in fixed steps and raises Tick when it runs out. Begin loads the
 * countdown, FixedUpdate lowers it, and Stop only clears IsEnabled, so a later Begin starts a full
 * interval.
 */
#include "animation/DispatcherTimer.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(DispatcherTimer) {
    type.Field("IntervalMilliseconds", &DispatcherTimer::IntervalMilliseconds)
        .Field("Interval", &DispatcherTimer::Interval)
        .Field("IsLooped", &DispatcherTimer::IsLooped)
        .Field("StopOnDisable", &DispatcherTimer::StopOnDisable)
        .Field("DestroyOnDisable", &DispatcherTimer::DestroyOnDisable);
}

DispatcherTimer::DispatcherTimer() = default;

DispatcherTimer::~DispatcherTimer() = default;

void DispatcherTimer::Begin() {
    IsEnabled = true;
    // A positive Interval wins; the milliseconds only fill in for an unset one.
    if (Interval.TotalMilliseconds() <= 0 && IntervalMilliseconds >= 1) {
        Interval = TimeSpan::FromMilliseconds(IntervalMilliseconds);
    }
    _currectTimerState = static_cast<float>(Interval.TotalSeconds());
}

void DispatcherTimer::Stop() {
    IsEnabled = false;
}

void DispatcherTimer::OnTick() {
    Tick.Invoke(this);
}

void DispatcherTimer::FixedUpdate() {
    if (!IsEnabled) return;
    // Inside a fixed step the frame time is the step length.
    _currectTimerState -= Time::DeltaTime();
    if (_currectTimerState < 0.0f) {
        // Reloads in full, dropping any overshoot. The test is strict: 0.5 s in steps of 0.25 s
        // ticks on the third step.
        _currectTimerState = static_cast<float>(Interval.TotalSeconds());
        OnTick();
        if (!IsLooped) IsEnabled = false;
    }
}

void DispatcherTimer::OnDisable() {
    if (StopOnDisable) IsEnabled = false;
    if (DestroyOnDisable && !IsDestroyRequested()) Destroy(this);
}

}  // namespace tw
