/*
 * Builds the four modes from one ease-in curve; the two mixed forms join half-size runs of the
 * plain ones.
 */
#include "animation/EasingModes.h"

namespace tw {

float EasingModes::EaseIn(float timeProgress, FloatFunction function) {
    return function(timeProgress);
}

float EasingModes::EaseOut(float timeProgress, FloatFunction function) {
    return 1.0f - function(1.0f - timeProgress);
}

float EasingModes::EaseInOut(float timeProgress, FloatFunction function) {
    if (timeProgress < 0.5f) return 0.5f * EaseIn(timeProgress + timeProgress, function);
    // With f = t^2 and t = 0.75, EaseOut gets 0.5 and returns 0.75, so the result is 0.875.
    return 0.5f + 0.5f * EaseOut((timeProgress - 0.5f) * 2.0f, function);
}

float EasingModes::EaseOutIn(float timeProgress, FloatFunction function) {
    if (timeProgress < 0.5f) return 0.5f * EaseOut(timeProgress + timeProgress, function);
    return 0.5f + 0.5f * EaseIn((timeProgress - 0.5f) * 2.0f, function);
}

}  // namespace tw
