/*
 * Registers the four mode names under the enum's own numbers.
 */
#include "animation/EasingMode.h"

namespace tw {

TW_REGISTER_ENUM(EasingMode, {"EaseIn", 0}, {"EaseOut", 1}, {"EaseInOut", 2}, {"EaseOutIn", 3})

}  // namespace tw
