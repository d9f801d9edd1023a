#pragma once
// The text popup's sizes and the horizontal alignment of its texts.

#include "platform/core/TypeInfo.h"

namespace tw {

// CenteredPopup: 75 % x 65 % of the fitted frame, message centred. FullScreenPopup:
// 94 % x 94 %, message on the left.
enum class TextPopupType { FullScreenPopup = 0, CenteredPopup = 1 };
TW_DECLARE_ENUM(TextPopupType)

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
TW_DECLARE_ENUM(TextAlignment)

}  // namespace tw
