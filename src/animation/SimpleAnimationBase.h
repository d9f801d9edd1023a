#pragma once
// A value animation: fed with elapsed time by its storyboard, it computes a value
// between From and To and hands it to its Tick handlers, which apply it. Animations
// never touch scene objects themselves.
//
// The clock is in single-precision seconds and starts at BeginTime (negative: a start
// delay). Values are reported only at the clock values that ticks reach, never the
// start value itself, and the last value of every run is exactly its end value. An
// animation without a Tick handler is not evaluated, so it never ends by itself.
//
// SimpleAnimation<T> adds the value type: From, To and a typed Tick event. The concrete
// classes (DoubleAnimation, Vector2/3/4Animation, QuaternionAnimation) only name T.

#include <memory>
#include <utility>

#include "animation/EasingFunctionBase.h"
#include "platform/core/Multicast.h"
#include "platform/core/TimeSpan.h"

namespace tw {

class SimpleAnimationBase {
public:
    SimpleAnimationBase();
    virtual ~SimpleAnimationBase();
    SimpleAnimationBase(const SimpleAnimationBase&) = delete;
    SimpleAnimationBase& operator=(const SimpleAnimationBase&) = delete;

    // At the end, run once more from To back to From (From and To end up exchanged).
    bool AutoReverse = false;
    // The clock's starting value; set it to -d for a delay of d. Default zero.
    TimeSpan BeginTime;
    // Length of one run. Zero: the first tick reports To and ends the run.
    TimeSpan Duration;
    // Running; set by InitAnimation, cleared when the animation ends.
    bool IsEnabled = false;
    // With AutoReverse: keep reversing until the storyboard stops. Alone: no effect.
    bool RepeatForever = false;

    // Never none: a new Linear ease by default. The animation owns its ease.
    EasingFunctionBase* EasingFunction() const { return _easingFunction.get(); }
    // Set it before the storyboard begins. None is refused with a warning (the current
    // ease stays).
    void SetEasingFunction(std::unique_ptr<EasingFunctionBase> easingFunction);

    // Prepares a run: clock = BeginTime, running unless the clock starts beyond the
    // duration. Called by Storyboard::Begin; callers do not call it.
    virtual void InitAnimation();

    // Advances the clock by timeDelta seconds; once the clock is not negative and a Tick
    // handler is attached, computes the value once and raises Tick with it.
    // Inline with EasedProgress: storyboards call it for every animation every frame.
    void OnTick(float timeDelta) {
        _timeStateSec += timeDelta;
        if (_timeStateSec < 0.0f) return;
        RaiseTickIfHandled();
    }

protected:
    // Evaluates the value once and raises Tick, if Tick has a handler.
    virtual void RaiseTickIfHandled() = 0;
    // The eased progress of the running clock (in [0, 1) before the end).
    float EasedProgress() const {
        return _easingFunction->FunctionAndMode(_timeStateSec / _durationSec);
    }
    // The last step of every InitAnimation: running unless the clock starts beyond the
    // duration.
    void EnableUnlessPastEnd() { IsEnabled = !(_durationSec < _timeStateSec); }

    float _durationSec = 0.0f;
    float _timeStateSec = 0.0f;

private:
    std::unique_ptr<EasingFunctionBase> _easingFunction;
};

template <class T>
class SimpleAnimation : public SimpleAnimationBase {
public:
    using ValueType = T;

    T From{};
    T To{};
    // Raised with the current value; every handler of one tick gets the same value.
    Event<T> Tick;

protected:
    // Computes the current value and handles the end of a run.
    virtual T InternalTick() = 0;

    // The end of a run: To is the value. With AutoReverse, From and To are exchanged
    // and the run restarts from BeginTime (a delay is waited again, overshoot is
    // dropped); AutoReverse is then cleared unless RepeatForever. Otherwise the clock
    // goes to 0 and the animation stops.
    T FinishRun() {
        T result = To;
        if (AutoReverse) {
            std::swap(From, To);
            InitAnimation();
            if (!RepeatForever) AutoReverse = false;
        } else {
            _timeStateSec = 0.0f;
            IsEnabled = false;
        }
        return result;
    }

private:
    void RaiseTickIfHandled() final {
        if (!Tick.IsSet()) return;
        Tick.PrefetchHandlers();
        Tick.Invoke(InternalTick());
    }
};

}  // namespace tw
