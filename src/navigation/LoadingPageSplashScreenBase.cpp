/*
 * Registers the abstract loading screen type, which adds no designer fields.
 */
#include "navigation/LoadingPageSplashScreenBase.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(LoadingPageSplashScreenBase) {}

}  // namespace tw
