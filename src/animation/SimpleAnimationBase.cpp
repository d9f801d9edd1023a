/*
 * Gives every animation a Linear ease from construction and loads its clock for each run.
 */
#include "animation/SimpleAnimationBase.h"

#include "animation/Eases.h"
#include "platform/core/Log.h"

namespace tw {

SimpleAnimationBase::SimpleAnimationBase() : _easingFunction(std::make_unique<Linear>()) {}

SimpleAnimationBase::~SimpleAnimationBase() = default;

void SimpleAnimationBase::SetEasingFunction(std::unique_ptr<EasingFunctionBase> easingFunction) {
    if (!easingFunction) {
        Log::Warning(
            "SetEasingFunction: an animation cannot run without an ease; pass one (the "
            "animation keeps its current ease)");
        return;
    }
    _easingFunction = std::move(easingFunction);
}

void SimpleAnimationBase::InitAnimation() {
    // Leaves IsEnabled alone: an override calls this first, then EnableUnlessPastEnd, which
    // compares these two values. FinishRun comes back through here for a reversed run.
    _durationSec = static_cast<float>(Duration.TotalSeconds());
    _timeStateSec = static_cast<float>(BeginTime.TotalSeconds());
}

}  // namespace tw
