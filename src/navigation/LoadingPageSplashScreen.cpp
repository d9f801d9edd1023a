/*
 * Hides the loading screen at the start by deactivating its own scene object.
 */
#include "navigation/LoadingPageSplashScreen.h"

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"

namespace tw {

TW_REGISTER_TYPE(LoadingPageSplashScreen) {}

void LoadingPageSplashScreen::Init() {
    GetEntity()->SetActive(false);
}

}  // namespace tw
