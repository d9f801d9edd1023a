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
    // What ModesMap does, with the curve called directly: 10,000 animations a frame
    // spent a tenth of their time in the table's and the thunk's indirect calls.
    auto function = [this](float t) { return Function(t); };
    switch (_easingMode) {
        case tw::EasingMode::EaseIn:
            return EasingModes::EaseIn(timeProgress, function);
        case tw::EasingMode::EaseOut:
            return EasingModes::EaseOut(timeProgress, function);
        case tw::EasingMode::EaseInOut:
            return EasingModes::EaseInOut(timeProgress, function);
        case tw::EasingMode::EaseOutIn:
            return EasingModes::EaseOutIn(timeProgress, function);
    }
    return EasingModes::EaseIn(timeProgress, function);
}

}  // namespace tw
