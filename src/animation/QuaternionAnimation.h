#pragma once
// Animates a rotation from From to To (identity by default) by unclamped spherical
// interpolation, both ends read on every tick, so eases that overshoot rotate past To.
// Tick handlers take a Quaternion.

#include "animation/SimpleAnimationBase.h"
#include "platform/math/Quaternion.h"

namespace tw {

class QuaternionAnimation : public SimpleAnimation<Quaternion> {
public:
    void InitAnimation() override;

protected:
    Quaternion InternalTick() override;
};

}  // namespace tw
