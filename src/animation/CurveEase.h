#pragma once
// An ease given by a designer's keyframed curve: Function(t) is the curve's value at
// time t, unclamped (values below 0 or above 1 pass through) and regardless of the
// curve's own time range. The component that creates the animation copies its
// designer-set curve in. A curve without keys gives 0.

#include "animation/EasingFunctionBase.h"
#include "platform/math/KeyframeCurve.h"

namespace tw {

class CurveEase : public EasingFunctionBase {
public:
    KeyframeCurve Curve;

protected:
    float Function(float timeProgress) const override;
};

}  // namespace tw
