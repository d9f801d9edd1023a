#pragma once
// The concrete eases, each written in its ease-in form; the easing mode of the base
// makes the other forms. Single precision throughout; none allocates when evaluated.

#include "animation/EasingFunctionBase.h"

namespace tw {

// t.
class Linear : public EasingFunctionBase {
protected:
    float Function(float timeProgress) const override;
};

// t^2.
class QuadraticEase : public EasingFunctionBase {
protected:
    float Function(float timeProgress) const override;
};

// t^3.
class CubicEase : public EasingFunctionBase {
protected:
    float Function(float timeProgress) const override;
};

// t^4.
class QuarticEase : public EasingFunctionBase {
protected:
    float Function(float timeProgress) const override;
};

// t^5.
class QuinticEase : public EasingFunctionBase {
protected:
    float Function(float timeProgress) const override;
};

// t^Power. The default Power of 0 gives 1 for every t.
class PowerEase : public EasingFunctionBase {
public:
    float Power() const { return _power; }
    void SetPower(float power) { _power = power; }

protected:
    float Function(float timeProgress) const override;

private:
    float _power = 0.0f;
};

// 1 - cos(t * pi/2).
class SineEase : public EasingFunctionBase {
protected:
    float Function(float timeProgress) const override;
};

// 1 - sqrt(1 - t^2); not a number for |t| > 1.
class CircleEase : public EasingFunctionBase {
protected:
    float Function(float timeProgress) const override;
};

// 0 at t = 0 exactly, otherwise 2^(10(t - 1)) (about 0.001 just above 0).
class ExponentialEase : public EasingFunctionBase {
protected:
    float Function(float timeProgress) const override;
};

// t^2 ((Amplitude + 1) t - Amplitude): dips below 0 before rising to 1.
class BackEase : public EasingFunctionBase {
public:
    float Amplitude = 1.70158f;

protected:
    float Function(float timeProgress) const override;
};

// 1 at t = 1 exactly, otherwise a decaying sine with a period of 0.3. Not 0 at t = 0
// (about -0.00049), so the modes that use f(1 - t) do not end at exactly 1.
class ElasticEase : public EasingFunctionBase {
protected:
    float Function(float timeProgress) const override;
};

// 1 - bounce(1 - t) with the four-arc bounce: bounces near the start; EaseOut gives
// the bounce at the end.
class BounceEase : public EasingFunctionBase {
protected:
    float Function(float timeProgress) const override;
};

}  // namespace tw
