#pragma once
// The loading screen the navigation controller shows while a page scene is replaced.
// The entry component makes it once, on its first frame, and calls Init().

#include "platform/scene/Component.h"

namespace tw {

class LoadingPageSplashScreenBase : public Component {
    TW_OBJECT(LoadingPageSplashScreenBase, Component)
public:
    // Puts the loading screen into its starting state.
    virtual void Init() = 0;

protected:
    LoadingPageSplashScreenBase() = default;
};

}  // namespace tw
