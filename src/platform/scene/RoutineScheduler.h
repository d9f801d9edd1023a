#pragma once
// Runs the engine's routines (see Routine.h) at their wait points in the frame.

#include <memory>
#include <vector>

#include "platform/scene/Routine.h"

namespace tw {

class Component;
class Engine;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    ~RoutineScheduler();

    // Routine can only be moved, so a caller gives up its coroutine here and is left with just the
    // weak handle.
    RoutineHandle Start(Component* host, Routine routine);
    void Stop(const std::shared_ptr<detail::RoutineState>& state);
    void StopAllOf(const Component* host);
    void StopAll();

    // Frame points.
    void ResumeFixedStep();
    void ResumeAfterUpdate();
    void ResumeEndOfFrame();

    size_t RunningCount() const;
    // Asks the engine for the frames the waiting routines need (FrameDemand.h): the next
    // frame for frame, end-of-frame, condition and operation waits, a deadline for
    // seconds and fixed-step waits.
    void AddFrameDemand();

    // Used by the awaiters.
    Engine& GetEngine() { return engine_; }
    std::shared_ptr<detail::RoutineState> StartNested(
        const std::shared_ptr<detail::RoutineState>& parent, Routine routine);

private:
    void Resume(const std::shared_ptr<detail::RoutineState>& state);
    void Finish(const std::shared_ptr<detail::RoutineState>& state);
    void Compact();
    template <class Pred>
    void ResumeWhere(Pred&& ready);

    Engine& engine_;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    uint64_t nextOrder_ = 1;
    int iterating_ = 0;
    bool dirty_ = false;
};

}  // namespace tw
