/*
 * Eases by evaluating the curve at the progress it is given.
 */
#include "animation/CurveEase.h"

namespace tw {

float CurveEase::Function(float timeProgress) const {
    return Curve.Evaluate(timeProgress);
}

}  // namespace tw
