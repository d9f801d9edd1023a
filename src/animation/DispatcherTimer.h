#pragma once
// A component that raises Tick once after an interval, or every interval while
// IsLooped, counting down on the engine's fixed step (its resolution is that step).
//
// A period ends when the remaining time falls strictly below zero; the next period
// starts full (the overshoot is dropped). So with a 0.25 s step and a 1 s interval the
// first tick comes on the fifth step, and a looped timer ticks every fifth step. Counting
// starts with the first fixed step after Begin, also for a timer made and begun during a
// frame (the next frame's fixed steps reach it before its Start), so an interval that is
// a whole number of steps ticks exactly that long after that step. A
// one-shot timer stops after its handlers have run, so one that calls Begin from its own
// Tick still ends up stopped. An interval of zero ticks on every step.
//
// Disabling the component (or deactivating its object) stops it when StopOnDisable and
// then destroys it when DestroyOnDisable; enabling it again does not restart it. With
// StopOnDisable off it pauses while inactive and resumes where it was.

#include <cstdint>

#include "platform/core/Multicast.h"
#include "platform/core/TimeSpan.h"
#include "platform/scene/Component.h"

namespace tw {

class DispatcherTimer : public Component {
    TW_OBJECT(DispatcherTimer, Component)
public:
    DispatcherTimer();
    ~DispatcherTimer() override;

    // Designer-set interval in milliseconds; Begin uses it only when Interval is not
    // positive (and then copies it into Interval).
    int32_t IntervalMilliseconds = 0;
    // The period (designer-set, seconds in files). Default zero.
    TimeSpan Interval;
    // Counting.
    bool IsEnabled = false;
    // Keep ticking after the first tick (designer-set).
    bool IsLooped = false;
    // Stop when disabled (designer-set; default true).
    bool StopOnDisable = true;
    // Remove the component when disabled (designer-set).
    bool DestroyOnDisable = false;
    // Raised at the end of each period; the argument is this timer.
    Event<DispatcherTimer*> Tick;

    // (Re)starts the countdown with a full interval.
    void Begin();
    // Stops counting; raises nothing. The remaining time stays until Begin reloads it.
    void Stop();

    // Seconds left in the current period.
    float RemainingSeconds() const { return _currectTimerState; }

protected:
    // Raises Tick.
    virtual void OnTick();
    void FixedUpdate() override;
    void OnDisable() override;

private:
    // Draw on change: a frame by the fixed step this timer ticks on.
    void AskForDueStep() const;

    float _currectTimerState = 0.0f;
};

}  // namespace tw
