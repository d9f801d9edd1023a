#pragma once
// How an ease's ease-in curve f is applied to the progress t (see EasingModes).

#include <cstdint>

#include "platform/core/TypeInfo.h"

namespace tw {

enum class EasingMode : int32_t {
    EaseIn = 0,     // f(t): slow at the start
    EaseOut = 1,    // 1 - f(1 - t): slow at the end
    EaseInOut = 2,  // ease-in on the first half, ease-out on the second
    EaseOutIn = 3,  // ease-out on the first half, ease-in on the second
};

TW_DECLARE_ENUM(EasingMode)

}  // namespace tw
