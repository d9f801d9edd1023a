#pragma once
// Stepped routines: C++20 coroutines hosted by a component.
//
//     Routine Blink(Ref<Entity> e) {
//         while (true) {
//             e->SetActive(!e->ActiveSelf());
//             co_await WaitSeconds{0.5f};
//         }
//     }
//     RoutineHandle h = component->StartRoutine(Blink(entity));
//
// A started routine runs synchronously until its first wait. It stops when its host
// component is destroyed or the host's scene object is deactivated (not when only the
// component is disabled), when stopped by handle, or by StopAllRoutines on the host.
// Waits:
//   co_await WaitNextFrame{}          resumes after the Update steps of the next frame
//   co_await WaitSeconds{s}           scaled time; resumes after Update once s have passed
//                                     (never in the same frame)
//   co_await WaitRealSeconds{s}       the same in unscaled real time
//   co_await WaitEndOfFrame{}         after rendering of the current frame
//   co_await WaitFixedStep{}          after the FixedUpdate steps of the next fixed step
//   co_await WaitUntil{predicate}     checked after Update each frame from the next one
//   co_await WaitWhile{predicate}     the same, until the predicate is false
//   co_await operation                an AsyncOperationPtr; resumes after Update once done
//   co_await Other()                  a nested routine on the same host; stopping the
//                                     outer routine stops it too
//   co_await handle                   another running routine, until it ends
// An exception escaping a routine is logged as an error and ends that routine.
// Routine parameters outlive the call: take them by value, never by reference.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/scene/AsyncOperation.h"

namespace tw {

class Component;
class Routine;

namespace detail {

enum class WaitKind {
    None,
    NextFrame,
    Seconds,
    RealSeconds,
    EndOfFrame,
    FixedStep,
    Condition,
    Async,
    Routine
};

struct RoutineState {
    std::coroutine_handle<> handle;
    Component* host = nullptr;
    uint64_t order = 0;

    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;   // frame in which the wait began
    uint64_t waitFixed = 0;  // fixed step count when the wait began
    double resumeAt = 0;     // Seconds / RealSeconds
    std::function<bool()> condition;
    bool conditionValue = true;  // resume when condition() == conditionValue
    AsyncOperationPtr operation;
    std::shared_ptr<RoutineState> waitingOn;  // Routine wait
    bool ownsWaitingOn = false;               // nested routine: stop it with this one
    std::weak_ptr<RoutineState> parent;       // a routine waiting for this one

    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    std::exception_ptr error;
};

}  // namespace detail

struct WaitNextFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct WaitEndOfFrame {};
struct WaitFixedStep {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// A reference to a started routine; empty when starting failed.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->finished;
    }
    std::shared_ptr<detail::RoutineState> State() const { return state_.lock(); }
    bool operator==(const RoutineHandle& o) const {
        return !state_.owner_before(o.state_) && !o.state_.owner_before(state_);
    }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type* promise;
        bool ready = false;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::shared_ptr<detail::RoutineState> state;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { state->error = std::current_exception(); }

        WaitAwaiter await_transform(WaitNextFrame);
        WaitAwaiter await_transform(WaitSeconds w);
        WaitAwaiter await_transform(WaitRealSeconds w);
        WaitAwaiter await_transform(WaitEndOfFrame);
        WaitAwaiter await_transform(WaitFixedStep);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);
        WaitAwaiter await_transform(const AsyncOperationPtr& op);
        WaitAwaiter await_transform(Routine&& nested);
        WaitAwaiter await_transform(const RoutineHandle& other);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to whoever runs it.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace tw
