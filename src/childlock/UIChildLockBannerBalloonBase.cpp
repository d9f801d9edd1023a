/*
 * Runs the life of a balloon banner: Show attaches it to a button, starts the countdown and zooms
 * the button up, Finish zooms it back and starts the wait before the fade, and Kill destroys the
 * banner. The derived class supplies the drawing and the hide animation. The button's own scale is
 * saved when the banner comes to it and given back when the banner moves on or is destroyed.
 */
#include "childlock/UIChildLockBannerBalloonBase.h"

#include <memory>

#include "animation/DispatcherTimer.h"
#include "animation/DoubleAnimation.h"
#include "animation/Storyboard.h"
#include "childlock/UIButtonLockableBase.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace tw {

namespace {
constexpr float kZoomedScale = 1.15f;
constexpr double kZoomSeconds = 0.1;
// The steps do not depend on UnlockHoldMilliseconds: 3 shows at 0 ms, 2 at 700 and 1 from 1400 on,
// so a 2000 ms hold ends after 1 has shown for 600 ms.
constexpr double kCountdownMilliseconds = 700;
constexpr unsigned kCountdownFrom = 3;
}  // namespace

TW_REGISTER_TYPE(UIChildLockBannerBalloonBase) {
    type.Field("DefaultLocalScale", &UIChildLockBannerBalloonBase::DefaultLocalScale);
    type.Field("DefaultScreenSize", &UIChildLockBannerBalloonBase::DefaultScreenSize);
    type.Field("MillisecondsBeforeHide", &UIChildLockBannerBalloonBase::MillisecondsBeforeHide);
    type.Field("Text", &UIChildLockBannerBalloonBase::Text);
}

void UIChildLockBannerBalloonBase::OnCreate() {
    Init();
}

// Covers Kill as well as DestroyBanners, so the button is not left zoomed when the banner goes
// early.
void UIChildLockBannerBalloonBase::OnDestroy() {
    if (UIButtonLockableBase* button = _currentButton.Get())
        button->GetTransform()->SetLocalScale(_initScaleOfButton);
}

void UIChildLockBannerBalloonBase::Show(UIButtonLockableBase* button) {
    if (!button) return;
    UIButtonLockableBase* previous = _currentButton.Get();
    if (previous != button) {
        // Leaving a button: it gets its own scale back at once.
        if (previous) {
            // Stopped before the scale is restored, or the next tick of the zoom would overwrite
            // it.
            StopScaling();
            previous->GetTransform()->SetLocalScale(_initScaleOfButton);
        }
        _currentButton = button;
        _initScaleOfButton = button->GetTransform()->GetLocalScale();
    }
    // Pressed again on the same button, its scale may be half-way through a zoom: the
    // scale from before the banner came stays the one to return to.
    DrawBanner(button);
    StartCountdownSeconds();
    AnimateScaling(button->GetTransform(), true);
    CreateHideAnimation();
}

void UIChildLockBannerBalloonBase::Finish() {
    StopCountdownSeconds();
    if (UIButtonLockableBase* button = _currentButton.Get())
        AnimateScaling(button->GetTransform(), false);
    // The banner stays until this timer's tick starts the fade, so a press in the meantime can
    // reuse it.
    if (DispatcherTimer* timer = _timerBeforeHide.Get()) timer->Begin();
}

void UIChildLockBannerBalloonBase::StartCountdownSeconds() {
    if (DispatcherTimer* old = _countdownTimer.Get()) {
        old->Stop();
        Destroy(old);
    }
    _remaining = kCountdownFrom;
    SetSeconds(_remaining);
    SetSuffix(_remaining);
    auto* timer = GetEntity()->AddComponent<DispatcherTimer>();
    timer->Interval = TimeSpan::FromMilliseconds(kCountdownMilliseconds);
    timer->IsLooped = true;
    timer->Tick.Add(this, [this](DispatcherTimer* t) {
        // Ticks give 2, then 1, and the timer stops there; a longer hold keeps showing 1.
        if (_remaining > 1) --_remaining;
        SetSeconds(_remaining);
        SetSuffix(_remaining);
        if (_remaining == 1) t->Stop();
    });
    _countdownTimer = timer;
    timer->Begin();
}

void UIChildLockBannerBalloonBase::StopCountdownSeconds() {
    if (DispatcherTimer* timer = _countdownTimer.Get()) {
        timer->Stop();
        Destroy(timer);
    }
    _countdownTimer = nullptr;
    _remaining = kCountdownFrom;
    SetSeconds(kCountdownFrom);
    SetSuffix(kCountdownFrom);
}

void UIChildLockBannerBalloonBase::StopScaling() {
    if (Storyboard* sb = _scalingStoryboard.Get()) {
        // Set before Stop so that stopping also removes the component; AnimateScaling adds a new
        // Storyboard to the banner for every zoom.
        sb->IsDestroyOnStop = true;
        sb->Stop();
    }
    _scalingStoryboard = nullptr;
}

void UIChildLockBannerBalloonBase::AnimateScaling(Transform* ownerButton, bool zoomIn) {
    if (!ownerButton) return;
    // A zoom still running on the button would fight the new one.
    StopScaling();
    auto zoom = std::make_shared<DoubleAnimation>();
    zoom->From = zoomIn ? 1.0f : kZoomedScale;
    zoom->To = zoomIn ? kZoomedScale : 1.0f;
    zoom->Duration = TimeSpan::FromSeconds(kZoomSeconds);
    Ref<Transform> target = ownerButton;
    zoom->Tick += [target](float v) {
        // Looked up at each tick, as the button may be destroyed while the zoom runs.
        if (Transform* t = target.Get()) t->SetLocalScale({v, v, v});
    };
    auto* sb = GetEntity()->AddComponent<Storyboard>();
    sb->Children.push_back(zoom);
    _scalingStoryboard = sb;
    sb->Begin();
}

void UIChildLockBannerBalloonBase::Kill() {
    StopScaling();
    // DestroyBanners may already have asked for the destruction.
    if (Entity* e = GetEntity(); e && !e->IsDestroyRequested()) Destroy(e);
}

}  // namespace tw
