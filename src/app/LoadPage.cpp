/*
 * Registers LoadPage's names; their numbers must match the enum's values.
 */
#include "app/LoadPage.h"

namespace tw {

TW_REGISTER_ENUM(LoadPage, {"Scrolling", 0}, {"LoadingPage", 1})

}  // namespace tw
