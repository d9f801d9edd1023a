#pragma once
// The four easing modes as operations on any ease-in function f and progress t.
// Single precision; they allocate nothing.

#include "animation/FloatFunction.h"

namespace tw {

class EasingModes {
public:
    EasingModes() = delete;

    // f(t).
    static float EaseIn(float timeProgress, FloatFunction function);
    // 1 - f(1 - t).
    static float EaseOut(float timeProgress, FloatFunction function);
    // t < 0.5: 0.5 * EaseIn(2t); otherwise 0.5 + 0.5 * EaseOut(2(t - 0.5)).
    static float EaseInOut(float timeProgress, FloatFunction function);
    // t < 0.5: 0.5 * EaseOut(2t); otherwise 0.5 + 0.5 * EaseIn(2(t - 0.5)).
    static float EaseOutIn(float timeProgress, FloatFunction function);
};

}  // namespace tw
