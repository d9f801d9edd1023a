/*
 * Runs the end of a splash screen: a wait, a fade and the removal of its scene object. StartHide
 * arms a timer component on that object, the timer's tick calls RunFade, and the storyboard's
 * completion leads to FinalizeSpalsh. The callbacks share a Ref to the splash and test it before
 * use, so a splash that is already gone gets no more calls.
 */
#include "navigation/SplashScreenPageBase.h"

#include <memory>

#include "animation/DispatcherTimer.h"
#include "animation/DoubleAnimation.h"
#include "animation/Storyboard.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace tw {

TW_REGISTER_TYPE(SplashScreenPageBase) {
    type.Field("TimeToShowSeconds", &SplashScreenPageBase::TimeToShowSeconds);
    type.Field("TimeToDissolutionSeconds", &SplashScreenPageBase::TimeToDissolutionSeconds);
}

void SplashScreenPageBase::StartHide() {
    Ref<SplashScreenPageBase> self = this;
    StartDisplayTimer([self] {
        if (self) self->RunFade();
    });
}

void SplashScreenPageBase::StartHide(float timeToShow) {
    // Overwrites the field, so a later StartHide without an argument uses this time too.
    TimeToShowSeconds = timeToShow;
    StartHide();
}

void SplashScreenPageBase::FinalizeSpalsh() {
    Destroy(GetEntity());
    // At the end of the frame, after the splash is freed: what only it showed (its title
    // in the interface language) goes now, not at the first page change.
    Engine::Current().Assets().UnloadUnusedAssets();
}

void SplashScreenPageBase::StartDisplayTimer(Action<> onTimeOver) {
    auto* timer = GetEntity()->AddComponent<DispatcherTimer>();
    timer->Interval = TimeSpan::FromSeconds(TimeToShowSeconds);
    timer->Tick += [onTimeOver](DispatcherTimer* t) {
        Destroy(t);
        onTimeOver.Invoke();
    };
    timer->Begin();
}

void SplashScreenPageBase::RunFade() {
    Ref<SplashScreenPageBase> self = this;
    auto fade = std::make_shared<DoubleAnimation>();
    fade->From = 1.0f;
    fade->To = 0.0f;
    fade->Duration = TimeSpan::FromSeconds(TimeToDissolutionSeconds);
    // The fade changes no picture itself: the opacity only reaches AnimationTick, whose handlers
    // have to apply it.
    fade->Tick += [self](float opacity) {
        if (self) self->AnimationTick.Invoke(opacity);
    };
    auto* storyboard = GetEntity()->AddComponent<Storyboard>();
    storyboard->Children.push_back(fade);
    storyboard->Completed += [self](Storyboard*) {
        if (!self) return;
        self->OnFinishHideEvent();
        // Tested a second time because a finish handler may have destroyed the splash itself.
        if (self) self->FinalizeSpalsh();
    };
    OnStartHideEvent();
    storyboard->Begin();
}

}  // namespace tw
