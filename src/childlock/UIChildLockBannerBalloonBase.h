#pragma once
// The balloon banner's behaviour: shown beside the held button, it counts down 3, 2, 1
// (a new digit every 700 ms; the unlock itself is the button's own timer) and makes the
// button grow to 1.15 times in 0.1 s. When the button is let go the countdown resets
// to 3, the button shrinks back in 0.1 s, and after MillisecondsBeforeHide the banner
// fades out over 0.7 s and destroys itself. Showing it again meanwhile (the same or
// another button) makes it opaque at once and counts from 3 again. When it is destroyed
// the button gets back the scale it had before the banner was shown for it.
//
// The concrete banner (UIChildLockBannerBalloon) draws it: placement, digits, words
// and the fade.

#include <functional>

#include "childlock/UIChildLockBannerBase.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace tw {

class DispatcherTimer;
class Storyboard;
class Transform;

class UIChildLockBannerBalloonBase : public UIChildLockBannerBase {
    TW_OBJECT(UIChildLockBannerBalloonBase, UIChildLockBannerBase)
public:
    // Designer-set.
    // The banner's scale on a screen of DefaultScreenSize pixels.
    Vector2 DefaultLocalScale{0.7f, 0.7f};
    Vector2 DefaultScreenSize{960, 540};
    // How long the released banner stays before it fades.
    int MillisecondsBeforeHide = 2000;
    // The balloon's text part (digit and word); turned with the balloon so it reads.
    Ref<Transform> Text;

    void Show(UIButtonLockableBase* button) override;
    void Reattach(UIButtonLockableBase* button) override { Show(button); }
    void Restart(UIButtonLockableBase* button) override { Show(button); }
    void Finish() override;

    UIButtonLockableBase* CurrentButton() const { return _currentButton.Get(); }

protected:
    UIChildLockBannerBalloonBase() = default;

    virtual void Init() = 0;
    virtual void DrawBanner(UIButtonLockableBase* button) = 0;
    virtual void SetSeconds(unsigned seconds) = 0;
    virtual void SetSuffix(unsigned seconds) = 0;
    virtual void MakeRightBottom() = 0;
    virtual void MakeLeftBottom() = 0;
    virtual void MakeLeftTop() = 0;
    virtual void MakeRightTop() = 0;
    // Prepares (does not start) the fade-out, and makes the banner opaque again.
    virtual void CreateHideAnimation() = 0;

    void StartCountdownSeconds();
    void StopCountdownSeconds();
    // 1 to 1.15 (zoomIn) or back, 0.1 s, linear, on the owner's local scale.
    void AnimateScaling(Transform* ownerButton, bool zoomIn);
    // Stops the scaling and destroys the banner's scene object.
    void Kill();

    void OnCreate() override;
    void OnDestroy() override;

    Ref<Storyboard> _hideStoryboard;
    Ref<Storyboard> _scalingStoryboard;
    Ref<DispatcherTimer> _timerBeforeHide;
    Ref<UIButtonLockableBase> _currentButton;
    Vector3 _initScaleOfButton{1, 1, 1};
    Ref<DispatcherTimer> _countdownTimer;

private:
    void StopScaling();
    unsigned _remaining = 3;
};

}  // namespace tw
