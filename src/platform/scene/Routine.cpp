/*
 * Suspends coroutines at their waits and resumes them at three points of a frame. Each co_await
 * goes through an await_transform overload, which records in the shared RoutineState what is
 * waited for; the coroutine then suspends and control returns to Resume. The fixed-step,
 * after-update and end-of-frame passes scan routines_ and resume entries whose recorded wait is
 * over, while a wait for another routine ends when Finish runs for that routine. Finish also
 * destroys the coroutine frame, but its entry stays in routines_ until Compact may erase it.
 */
#include "platform/scene/Routine.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineInternal.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/RoutineScheduler.h"

namespace tw {

namespace {

using detail::RoutineState;
using detail::WaitKind;

// Stamps the wait with the current frame and fixed-step counts. The resume passes compare against
// these, so a wait begun in frame 10 is not looked at by ResumeAfterUpdate before frame 11, even
// for WaitSeconds{0}.
void BeginWait(RoutineState& s, WaitKind kind) {
    Engine& e = Engine::Current();
    s.wait = kind;
    s.waitFrame = e.GetTime().frameCount;
    s.waitFixed = e.GetTime().fixedStepCount;
}

}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

// A routine that was never started still owns its suspended frame. After Release the handle is
// empty and Finish destroys the frame instead.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitNextFrame) {
    BeginWait(*state, WaitKind::NextFrame);
    return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
    BeginWait(*state, WaitKind::Seconds);
    state->resumeAt = Engine::Current().GetTime().time + w.seconds;
    return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
    BeginWait(*state, WaitKind::RealSeconds);
    state->resumeAt = Engine::Current().GetTime().realtime + w.seconds;
    return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitEndOfFrame) {
    BeginWait(*state, WaitKind::EndOfFrame);
    return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitFixedStep) {
    BeginWait(*state, WaitKind::FixedStep);
    return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    BeginWait(*state, WaitKind::Condition);
    state->condition = std::move(w.condition);
    state->conditionValue = true;
    return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    BeginWait(*state, WaitKind::Condition);
    state->condition = std::move(w.condition);
    state->conditionValue = false;
    return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const AsyncOperationPtr& op) {
    // An operation that is absent or already done does not suspend: the second member of the
    // awaiter makes await_ready return true, and no wait is recorded.
    if (!op || op->IsDone()) return {this, true};
    BeginWait(*state, WaitKind::Async);
    state->operation = op;
    return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    // The nested routine runs to its first wait inside this call. If it ends there, the outer one
    // goes on without suspending; Finish could not have resumed it, because its wait is still None
    // and it is marked running.
    auto child = Engine::Current().Routines().StartNested(state, std::move(nested));
    if (!child || child->finished) return {this, true};
    BeginWait(*state, WaitKind::Routine);
    state->waitingOn = child;
    state->ownsWaitingOn = true;
    return {this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    auto target = other.State();
    if (!target || target->finished) return {this, true};
    BeginWait(*state, WaitKind::Routine);
    state->waitingOn = target;
    // Waiting by handle does not own the target: stopping this routine leaves the other one
    // running, unlike the nested case above.
    state->ownsWaitingOn = false;
    target->parent = state;
    return {this};
}

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    if (!routine.Valid()) return {};
    auto state = std::make_shared<RoutineState>();
    auto h = routine.Release();
    // The promise needs its state before the first resume, since the awaiters and
    // unhandled_exception dereference it. The entry and the host's count are also in place by
    // then, so a routine that finishes at once is counted down correctly.
    h.promise().state = state;
    state->handle = h;
    state->host = host;
    state->order = nextOrder_++;
    routines_.push_back(state);
    if (host) host->routineCount_++;
    Resume(state);
    return RoutineHandle(state);
}

std::shared_ptr<detail::RoutineState> RoutineScheduler::StartNested(
    const std::shared_ptr<detail::RoutineState>& parent, Routine routine) {
    if (!routine.Valid()) return nullptr;
    auto state = std::make_shared<RoutineState>();
    auto h = routine.Release();
    h.promise().state = state;
    state->handle = h;
    // The nested routine shares its owner's host, so StopAllOf on that host reaches both.
    state->host = parent->host;
    state->order = nextOrder_++;
    state->parent = parent;
    routines_.push_back(state);
    if (state->host) state->host->routineCount_++;
    Resume(state);
    return state;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    // Resuming a coroutine that is not suspended is undefined, so a routine that is already
    // running is left alone.
    if (state->finished || state->running) return;
    // The old wait is cleared before the body runs, because the next co_await writes its own wait
    // into the same fields.
    state->wait = WaitKind::None;
    state->condition = nullptr;
    state->operation.reset();
    state->waitingOn.reset();
    state->running = true;
    EngineInternal::CallbackEntered(engine_);
    state->handle.resume();
    state->running = false;
    // The coroutine has either reached its final suspend point, normally or through an exception,
    // or suspended at a wait after Stop was called while it ran. Both end here, when the frame is
    // suspended and may be destroyed.
    if (state->handle.done() || state->stopRequested) {
        if (state->error) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(state->error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            Log::Error("A routine stopped with an error: " + what, state->host);
        }
        Finish(state);
    }
    EngineInternal::CallbackLeft(engine_);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    if (state->finished) return;
    // Set before anything else, so calls back into Stop or Finish from the steps below return at
    // once.
    state->finished = true;
    dirty_ = true;
    if (state->host && state->host->routineCount_ > 0) state->host->routineCount_--;
    // A nested routine goes with its owner.
    if (state->ownsWaitingOn && state->waitingOn) Stop(state->waitingOn);
    state->waitingOn.reset();
    state->condition = nullptr;
    state->operation.reset();
    if (state->handle) {
        auto h = state->handle;
        // The handle is cleared before destroy, which runs the destructors of the coroutine's
        // locals.
        state->handle = {};
        h.destroy();
    }
    // Whoever waits for this one continues now, unless it was stopped itself.
    if (auto parent = state->parent.lock()) {
        if (!parent->finished && !parent->stopRequested && parent->wait == WaitKind::Routine &&
            parent->waitingOn == state) {
            Resume(parent);
        }
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) return;
    if (state->running) {
        // Destroying a running coroutine frame is undefined; end it at its next wait.
        state->stopRequested = true;
        return;
    }
    // Without the parent link, Finish finds no waiter to resume.
    state->parent.reset();
    Finish(state);
}

void RoutineScheduler::StopAllOf(const Component* host) {
    if (!host || host->routineCount_ == 0) return;
    // Copy: stopping can finish nested routines and touch the list.
    auto snapshot = routines_;
    for (auto& s : snapshot) {
        if (s->host == host && !s->finished) Stop(s);
    }
}

void RoutineScheduler::StopAll() {
    auto snapshot = routines_;
    for (auto& s : snapshot) {
        // Cut first, so that finishing one routine does not resume another that waits for it in
        // the middle of the shutdown.
        s->parent.reset();
        if (!s->finished && !s->running) Finish(s);
    }
    Compact();
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred&& ready) {
    // The count is taken up front: routines started during the pass are appended past n and wait
    // for a later pass. A raised iterating_ keeps Compact from erasing entries and shifting the
    // indices, and the local shared_ptr survives a reallocation of the vector.
    const size_t n = routines_.size();
    ++iterating_;
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->running || s->stopRequested) continue;
        if (ready(*s)) Resume(s);
    }
    --iterating_;
    Compact();
}

void RoutineScheduler::ResumeFixedStep() {
    const uint64_t step = engine_.GetTime().fixedStepCount;
    ResumeWhere([step](const RoutineState& s) {
        return s.wait == WaitKind::FixedStep && step > s.waitFixed;
    });
}

void RoutineScheduler::ResumeAfterUpdate() {
    const TimeState& t = engine_.GetTime();
    ResumeWhere([&t](RoutineState& s) {
        if (t.frameCount <= s.waitFrame) return false;
        switch (s.wait) {
            case WaitKind::NextFrame:
                return true;
            case WaitKind::Seconds:
                return t.time >= s.resumeAt;
            case WaitKind::RealSeconds:
                return t.realtime >= s.resumeAt;
            case WaitKind::Async:
                return !s.operation || s.operation->IsDone();
            case WaitKind::Condition: {
                bool v = false;
                try {
                    v = s.condition ? s.condition() : true;
                } catch (const std::exception& e) {
                    Log::Error(std::string("A routine's wait condition threw: ") + e.what(),
                               s.host);
                    // A predicate that throws counts as met, so the routine goes on instead of
                    // logging the same error every frame.
                    v = s.conditionValue;
                }
                return v == s.conditionValue;
            }
            default:
                // Fixed-step and end-of-frame waits have their own passes, and a Routine wait is
                // ended by Finish.
                return false;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    // There is no frame check here: a wait begun earlier in this frame ends at this frame's end.
    ResumeWhere([](const RoutineState& s) { return s.wait == WaitKind::EndOfFrame; });
}

void RoutineScheduler::Compact() {
    if (iterating_ > 0 || !dirty_) return;
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
    dirty_ = false;
}

void RoutineScheduler::AddFrameDemand() {
    const TimeState& t = engine_.GetTime();
    for (const auto& s : routines_) {
        if (s->finished || s->stopRequested) continue;
        switch (s->wait) {
            case WaitKind::Seconds:
                // The remaining time, not the deadline: with resumeAt 12.5 and time 12.0 a frame
                // is asked for in 0.5 scaled seconds.
                RequestFrameInScaled(s->resumeAt - t.time);
                break;
            case WaitKind::RealSeconds:
                engine_.RequestFrameIn(s->resumeAt - t.realtime);
                break;
            case WaitKind::FixedStep:
                RequestFixedSteps(1);
                break;
            case WaitKind::Routine:
                break;  // the routine waited for has a wait of its own
            default:
                engine_.RequestNextFrame();  // polled each frame
                break;
        }
    }
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    // Finished entries can linger until Compact runs, so the size of the list would count too
    // many.
    for (auto& s : routines_)
        n += s->finished ? 0 : 1;
    return n;
}

}  // namespace tw
