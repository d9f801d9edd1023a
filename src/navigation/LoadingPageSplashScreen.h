#pragma once
// The game's loading screen: Init() hides it (deactivates its scene object) until the
// navigation controller shows it.

#include "navigation/LoadingPageSplashScreenBase.h"

namespace tw {

class LoadingPageSplashScreen : public LoadingPageSplashScreenBase {
    TW_OBJECT(LoadingPageSplashScreen, LoadingPageSplashScreenBase)
public:
    LoadingPageSplashScreen() = default;

    void Init() override;
};

}  // namespace tw
