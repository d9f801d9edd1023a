#include "animation/Eases.h"

#include <cmath>

namespace tw {

float Linear::Function(float t) const {
    return t;
}

float QuadraticEase::Function(float t) const {
    return t * t;
}

float CubicEase::Function(float t) const {
    return t * t * t;
}

float QuarticEase::Function(float t) const {
    return t * t * t * t;
}

float QuinticEase::Function(float t) const {
    return t * t * t * t * t;
}

float PowerEase::Function(float t) const {
    return std::pow(t, _power);
}

float SineEase::Function(float t) const {
    // pi/2 rounded to single precision.
    return 1.0f - std::cos(t * 1.5707964f);
}

float CircleEase::Function(float t) const {
    return 1.0f - std::sqrt(1.0f - t * t);
}

float ExponentialEase::Function(float t) const {
    if (t == 0.0f) return 0.0f;
    return std::pow(2.0f, 10.0f * (t - 1.0f));
}

float BackEase::Function(float t) const {
    return t * t * ((Amplitude + 1.0f) * t - Amplitude);
}

float ElasticEase::Function(float t) const {
    if (t == 1.0f) return 1.0f;
    // Period 0.3, phase shifted by a quarter period (0.075); 6.2831855 is 2 pi in single
    // precision.
    float phase = ((t - 1.0f) - 0.075f) * 6.2831855f / 0.3f;
    return -(std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin(phase));
}

namespace {
float Bounce(float u) {
    constexpr float k = 7.5625f;
    if (u < 0.36363637f) return k * u * u;  // 1 / 2.75
    if (u < 0.72727275f) {                  // 2 / 2.75
        u -= 0.54545456f;
        return k * u * u + 0.75f;
    }
    // 2.5 / 2.75, compared in double precision: as a float it would round up and move
    // the arc boundary.
    if (static_cast<double>(u) < 0.9090909090909091) {
        u -= 0.8181818f;
        return k * u * u + 0.9375f;
    }
    u -= 0.95454544f;
    return k * u * u + 0.984375f;
}
}  // namespace

float BounceEase::Function(float t) const {
    return 1.0f - Bounce(1.0f - t);
}

}  // namespace tw
