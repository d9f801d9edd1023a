#include "animation/DispatcherTimer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/Time.h"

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
    if (Interval.TotalMilliseconds() <= 0 && IntervalMilliseconds >= 1) {
        Interval = TimeSpan::FromMilliseconds(IntervalMilliseconds);
    }
    _currectTimerState = static_cast<float>(Interval.TotalSeconds());
    AskForDueStep();
}

void DispatcherTimer::AskForDueStep() const {
    // The tick comes on the step that takes the remainder below zero; asking a step early
    // (rounding) only wakes the loop once more, and the step asks again.
    const float step = Time::FixedDeltaTime();
    const int steps = step > 0 ? static_cast<int>(std::floor(_currectTimerState / step)) : 1;
    RequestFixedSteps(std::max(steps, 1));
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
        _currectTimerState = static_cast<float>(Interval.TotalSeconds());
        OnTick();
        if (!IsLooped) IsEnabled = false;
    }
    if (IsEnabled) AskForDueStep();
}

void DispatcherTimer::OnDisable() {
    if (StopOnDisable) IsEnabled = false;
    if (DestroyOnDisable && !IsDestroyRequested()) Destroy(this);
}

}  // namespace tw
