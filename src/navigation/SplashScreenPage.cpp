/*
 * Ties the end of the splash display time to the start-page lock, so the fade begins only when
 * both are done.
 */
#include "navigation/SplashScreenPage.h"

#include <memory>

#include "app/EntryPointBase.h"
#include "navigation/NavigationController.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(SplashScreenPage) {
    type.Field("CanvasGroup", &SplashScreenPage::CanvasGroup);
}

SplashScreenPage::SplashScreenPage() {
    AnimationTick += [this](float opacity) {
        if (CanvasGroup) CanvasGroup->alpha = opacity;
    };
}

void SplashScreenPage::StartHide() {
    Ref<SplashScreenPage> self = this;
    // The timer and the fade may run much later, so each tests the reference before using the
    // page.
    StartDisplayTimer([self] {
        if (!self) return;
        Action<> fade = [self] {
            if (self) self->RunFade();
        };
        auto nav =
            std::dynamic_pointer_cast<NavigationController>(EntryPointBase::NavigationController);
        if (nav) {
            nav->StartPageLocker(true, fade);
        } else {
            // Other controllers have no lock, so the fade starts directly.
            fade.Invoke();
        }
    });
}

}  // namespace tw
