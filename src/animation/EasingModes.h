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

    // The same four for a callable the compiler can see through (eases call these with
    // their own curve: no calls through function pointers per value).
    template <class F>
    static float EaseIn(float t, F& f) {
        return f(t);
    }
    template <class F>
    static float EaseOut(float t, F& f) {
        return 1.0f - f(1.0f - t);
    }
    template <class F>
    static float EaseInOut(float t, F& f) {
        if (t < 0.5f) return 0.5f * EaseIn(t + t, f);
        return 0.5f + 0.5f * EaseOut((t - 0.5f) * 2.0f, f);
    }
    template <class F>
    static float EaseOutIn(float t, F& f) {
        if (t < 0.5f) return 0.5f * EaseOut(t + t, f);
        return 0.5f + 0.5f * EaseIn((t - 0.5f) * 2.0f, f);
    }
};

}  // namespace tw
