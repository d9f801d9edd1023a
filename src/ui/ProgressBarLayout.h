#pragma once
// Which screen edge a progress bar sits at.

#include "platform/core/TypeInfo.h"

namespace tw {

enum class ProgressBarLayout { TopOfScreen = 0, BottomOfScreen = 1 };
TW_DECLARE_ENUM(ProgressBarLayout)

}  // namespace tw
