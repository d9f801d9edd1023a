/*
 * Forwards the type-erased forms, whose addresses ModesMap holds, to the header's templates, so
 * each formula exists once.
 */
#include "animation/EasingModes.h"

namespace tw {

float EasingModes::EaseIn(float timeProgress, FloatFunction function) {
    // The explicit template argument matters: without it, overload resolution picks this
    // non-template function again and recurses endlessly.
    return EaseIn<FloatFunction>(timeProgress, function);
}

float EasingModes::EaseOut(float timeProgress, FloatFunction function) {
    return EaseOut<FloatFunction>(timeProgress, function);
}

float EasingModes::EaseInOut(float timeProgress, FloatFunction function) {
    return EaseInOut<FloatFunction>(timeProgress, function);
}

float EasingModes::EaseOutIn(float timeProgress, FloatFunction function) {
    return EaseOutIn<FloatFunction>(timeProgress, function);
}

}  // namespace tw
