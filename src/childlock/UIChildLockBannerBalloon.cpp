/*
 * Draws the balloon: places, scales and turns it for the button's quarter of the screen, swaps the
 * digit and word pictures, and fades it out. Init prepares the sprite map and the waiting timer;
 * DrawBanner and CreateHideAnimation are steps the base class runs on each Show. The hide
 * storyboard is built there but begins only when the waiting timer ticks, and its completion calls
 * Kill.
 */
#include "childlock/UIChildLockBannerBalloon.h"

#include <memory>
#include <string>

#include "animation/DispatcherTimer.h"
#include "animation/DoubleAnimation.h"
#include "animation/Storyboard.h"
#include "childlock/UIButtonLockableBase.h"
#include "platform/core/Log.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Screen.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/UIImage.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Transform.h"

namespace tw {

namespace {
constexpr double kFadeSeconds = 0.7;
}  // namespace

TW_REGISTER_TYPE(UIChildLockBannerBalloon) {
    type.Field("Seconds", &UIChildLockBannerBalloon::Seconds);
    type.Field("Suffix", &UIChildLockBannerBalloon::Suffix);
    type.Field("SingularSuffix", &UIChildLockBannerBalloon::SingularSuffix);
    type.Field("PluralSuffix", &UIChildLockBannerBalloon::PluralSuffix);
    type.Field("SecondImages", &UIChildLockBannerBalloon::SecondImages);
}

bool UIChildLockBannerBalloon::IsRaycastLocationValid(Vector2) const {
    return false;
}

float UIChildLockBannerBalloon::Alpha() const {
    const CanvasGroup* group = canvasGroup.Get();
    return group ? group->alpha : 1.0f;
}

void UIChildLockBannerBalloon::SetAlpha(float alpha) {
    if (CanvasGroup* group = canvasGroup.Get()) group->alpha = alpha;
}

void UIChildLockBannerBalloon::Init() {
    canvasGroup = GetComponent<CanvasGroup>();
    if (!canvasGroup) {
        tw::Log::Error("UIChildLockBannerBalloon on '" + GetName() +
                           "': no canvas group (CanvasGroup) is attached; add one to the "
                           "banner template. The banner cannot fade.",
                       this);
    }
    // Keys are the numbers shown, not indexes: element 2 is found under 3.
    secondsList.clear();
    for (size_t i = 0; i < SecondImages.size(); ++i)
        secondsList[static_cast<unsigned>(i + 1)] = SecondImages[i];
    SetAlpha(1);
    DispatcherTimer* timer = GetComponent<DispatcherTimer>();
    if (!timer) timer = GetEntity()->AddComponent<DispatcherTimer>();
    timer->Interval = TimeSpan::FromMilliseconds(MillisecondsBeforeHide);
    timer->DestroyOnDisable = false;
    timer->Tick.Add(this, [this](DispatcherTimer* t) {
        // _hideStoryboard is looked up at the tick, not captured, because each CreateHideAnimation
        // replaces it.
        if (Storyboard* hide = _hideStoryboard.Get()) hide->Begin();
        t->Stop();
    });
    _timerBeforeHide = timer;
}

void UIChildLockBannerBalloon::DrawBanner(UIButtonLockableBase* button) {
    Transform* self = GetTransform();
    Transform* target = button->GetTransform();
    self->SetParent(target, true);

    const float screenW = static_cast<float>(Screen::Width());
    const float screenH = static_cast<float>(Screen::Height());
    float buttonScale = target->GetLossyScale().x;
    if (buttonScale > -1e-6f && buttonScale < 1e-6f) buttonScale = 1;  // a flat button
    // Dividing by the button's scale cancels what the banner inherits as its child. With a screen
    // 1920 wide, DefaultScreenSize.x 960, DefaultLocalScale.x 0.7 and a button scale of 2, k is 2
    // * 0.7 / 2 = 0.7, the local scale 0.49 and the scale on screen 0.98.
    const float k = screenW / DefaultScreenSize.x * DefaultLocalScale.x / buttonScale;
    self->SetLocalScale({DefaultLocalScale.x * k, DefaultLocalScale.y * k, 1});

    self->SetAsFirstSibling();
    SetAlpha(1);

    // The quarter is chosen before placing because the Make methods set _getYPosition, which is
    // called below; calling it empty would throw. A button exactly on a middle line counts as
    // right or top.
    const Vector3 p = target->GetPosition();
    const bool right = p.x >= 0.5f * screenW;
    const bool top = p.y >= 0.5f * screenH;
    if (right && top) {
        MakeRightTop();
    } else if (right) {
        MakeRightBottom();
    } else if (top) {
        MakeLeftTop();
    } else {
        MakeLeftBottom();
    }

    RectTransform* rect = button->GetEntity()->GetRectTransform();
    if (!rect) {
        self->SetPosition({p.x, p.y, 0});
        return;
    }
    rect->GetWorldCorners(worldCorners);
    // With a left edge at 100, w 200 and shift.x 0.5 the banner's x is 100 + 100 + 100 = 300.
    // shift.y works likewise in button heights from the chosen edge, a negative value moving the
    // banner down.
    const float w = worldCorners[3].x - worldCorners[0].x;
    const float h = worldCorners[1].y - worldCorners[0].y;
    const Vector2 shift = button->ChildLockBannerShift;
    self->SetPosition(
        {worldCorners[0].x + 0.5f * w + shift.x * w, _getYPosition(rect) + shift.y * h, 0});
}

// Each angle is a half turn or none, so turning Text by the same angles inside the turned banner
// brings it upright again. The edge is only chosen here; its height is read when DrawBanner calls
// _getYPosition.
void UIChildLockBannerBalloon::Turn(Vector3 euler, bool atBottomEdge) {
    GetTransform()->SetLocalEulerAngles(euler);
    if (Transform* text = Text.Get()) text->SetLocalEulerAngles(euler);
    _getYPosition = [atBottomEdge](RectTransform* rect) {
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        return atBottomEdge ? corners[0].y : corners[1].y;
    };
}

void UIChildLockBannerBalloon::MakeLeftTop() {
    Turn({0, 0, 0}, true);
}
void UIChildLockBannerBalloon::MakeRightTop() {
    Turn({0, 180, 0}, true);
}
void UIChildLockBannerBalloon::MakeLeftBottom() {
    Turn({180, 0, 0}, false);
}
void UIChildLockBannerBalloon::MakeRightBottom() {
    Turn({0, 0, 180}, false);
}

void UIChildLockBannerBalloon::SetSeconds(unsigned seconds) {
    UIImage* image = Seconds.Get();
    if (!image) return;
    auto found = secondsList.find(seconds);
    // An element left unset in SecondImages is treated like a number beyond its end.
    if (found == secondsList.end() || !found->second) {
        tw::Log::Warning("UIChildLockBannerBalloon on '" + GetName() + "': no digit sprite for " +
                             std::to_string(seconds) + " in SecondImages.",
                         this);
        return;
    }
    image->SetSprite(found->second.Get());
    image->SetNativeSize();
}

void UIChildLockBannerBalloon::SetSuffix(unsigned seconds) {
    UIImage* image = Suffix.Get();
    if (!image) return;
    Sprite* word = seconds == 1 ? SingularSuffix.Get() : PluralSuffix.Get();
    if (!word) return;  // an image without a sprite would draw a plain block
    image->SetSprite(word);
    image->SetNativeSize();
}

// Also undoes a hide already under way: a press during the wait stops the timer, and one during
// the fade, at alpha 0.4 say, drops that storyboard and sets the banner back to 1.
void UIChildLockBannerBalloon::CreateHideAnimation() {
    if (Storyboard* old = _hideStoryboard.Get()) {
        old->IsDestroyOnStop = true;
        old->Stop();
    }
    _hideStoryboard = nullptr;
    SetAlpha(1);
    if (DispatcherTimer* timer = _timerBeforeHide.Get()) timer->Stop();

    auto fade = std::make_shared<DoubleAnimation>();
    fade->From = 1;
    fade->To = 0;
    fade->Duration = TimeSpan::FromSeconds(kFadeSeconds);
    fade->Tick.Add(this, [this](float v) { SetAlpha(v); });
    auto* sb = GetEntity()->AddComponent<Storyboard>();
    sb->Children.push_back(fade);
    sb->Completed.Add(this, [this](Storyboard*) { Kill(); });
    _hideStoryboard = sb;
}

}  // namespace tw
