#pragma once
// The base of every ease: a concrete ease writes its ease-in curve once (Function) and
// the easing mode turns it into the ease-out, in-out or out-in variant.
//
// Animations call FunctionAndMode once per value per frame; it allocates nothing.
// Each animation owns its own ease; set the mode before the animation starts.

#include <array>
#include <cstddef>
#include <memory>

#include "animation/EasingMode.h"
#include "animation/EasingModes.h"

namespace tw {

class EasingFunctionBase {
public:
    using ModeTransform = float (*)(float, FloatFunction);

    // The transform of each mode, indexed by the mode's value; built at compile time.
    static constexpr std::array<ModeTransform, 4> ModesMap = {
        &EasingModes::EaseIn, &EasingModes::EaseOut, &EasingModes::EaseInOut,
        &EasingModes::EaseOutIn};

    EasingFunctionBase() = default;
    virtual ~EasingFunctionBase() = default;
    EasingFunctionBase(const EasingFunctionBase&) = default;
    EasingFunctionBase& operator=(const EasingFunctionBase&) = default;

    // Default EaseIn.
    tw::EasingMode EasingMode() const { return _easingMode; }
    // A value outside the four modes is a programming error (asserts; EaseIn in release).
    void SetEasingMode(tw::EasingMode mode);

    // The eased progress for a linear progress (normally in [0, 1]) in the current mode.
    float FunctionAndMode(float timeProgress) const;

protected:
    // The ease-in curve of the concrete ease.
    virtual float Function(float timeProgress) const = 0;

private:
    tw::EasingMode _easingMode = tw::EasingMode::EaseIn;
};

// A new ease of type E in the given mode, ready for SetEasingFunction.
template <class E>
std::unique_ptr<E> MakeEase(tw::EasingMode mode = tw::EasingMode::EaseIn) {
    auto ease = std::make_unique<E>();
    ease->SetEasingMode(mode);
    return ease;
}

}  // namespace tw
