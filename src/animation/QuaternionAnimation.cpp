/*
 * Slerps between two rotations by eased progress until the run ends.
 */
#include "animation/QuaternionAnimation.h"

namespace tw {

void QuaternionAnimation::InitAnimation() {
    SimpleAnimationBase::InitAnimation();
    EnableUnlessPastEnd();
}

Quaternion QuaternionAnimation::InternalTick() {
    // Tested first so that a zero duration never reaches the division in EasedProgress.
    if (_timeStateSec >= _durationSec) return FinishRun();
    return Quaternion::SlerpUnclamped(From, To, EasedProgress());
}

}  // namespace tw
