#pragma once
// The game's splash screen on a canvas: the fade sets CanvasGroup's alpha, and the fade
// waits for the start page. When the display time is over the fade is handed to the
// navigation controller's start-page lock, which runs it at once when the start page
// is ready and otherwise as soon as it reports itself loaded. So the splash stays fully
// opaque until both are over; StartHideEvent marks the start of the app.
//
// Without a scene-based navigation controller (nothing to wait for) the fade runs when
// the display time is over.

#include "navigation/SplashScreenPageBase.h"
#include "platform/core/Ref.h"
#include "platform/gui/CanvasGroup.h"

namespace tw {

class SplashScreenPage : public SplashScreenPageBase {
    TW_OBJECT(SplashScreenPage, SplashScreenPageBase)
public:
    SplashScreenPage();

    // The splash's canvas group; designer-set.
    Ref<tw::CanvasGroup> CanvasGroup;

    void StartHide() override;
    using SplashScreenPageBase::StartHide;
};

}  // namespace tw
