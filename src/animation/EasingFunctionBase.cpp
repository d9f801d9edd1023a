/*
 * Stores an ease's mode and evaluates its curve by handing it to the transform that the mode
 * selects in ModesMap.
 */
#include "animation/EasingFunctionBase.h"

#include <cassert>

namespace tw {

namespace {
bool IsKnownMode(tw::EasingMode mode) {
    // A negative value wraps to a huge size_t, so this one comparison rejects values below and
    // above the range.
    auto index = static_cast<size_t>(static_cast<int32_t>(mode));
    return index < EasingFunctionBase::ModesMap.size();
}
}  // namespace

void EasingFunctionBase::SetEasingMode(tw::EasingMode mode) {
    assert(IsKnownMode(mode) && "EasingMode outside EaseIn..EaseOutIn");
    _easingMode = IsKnownMode(mode) ? mode : tw::EasingMode::EaseIn;
}

float EasingFunctionBase::FunctionAndMode(float timeProgress) const {
    auto function = [this](float t) { return Function(t); };
    return ModesMap[static_cast<size_t>(_easingMode)](timeProgress, function);
}

}  // namespace tw
