/*
 * Gives both enumerations' values the names used for registration.
 */
#include "ui/TextPopupType.h"

namespace tw {

TW_REGISTER_ENUM(TextPopupType, {"FullScreenPopup", 0}, {"CenteredPopup", 1})
TW_REGISTER_ENUM(TextAlignment, {"Left", 0}, {"Center", 1}, {"Right", 2})

}  // namespace tw
