/*
 * Switches a star between its marked and unmarked look by enabling one of two images. The look is
 * the only record of the state: IsFilled reads it back from Foreground. The bar spaces its stars
 * by the size reported here, which is taken from Background even while that image is disabled.
 */
#include "ui/ProgressStar.h"

#include "platform/audio/AudioSource.h"
#include "platform/clips/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIImage.h"
#include "platform/scene/RectTransform.h"

namespace tw {

TW_REGISTER_TYPE(ProgressStar) {
    type.Field("Background", &ProgressStar::Background);
    type.Field("Foreground", &ProgressStar::Foreground);
    type.Field("UnmarkedStarSprite", &ProgressStar::UnmarkedStarSprite);
    type.Field("LastUnmarkedStarSprite", &ProgressStar::LastUnmarkedStarSprite);
}

void ProgressStar::OnCreate() {
    _animator = GetComponent<tw::Animator>();
    _audio = GetComponent<AudioSource>();
}

void ProgressStar::SetFill() {
    if (Background) Background->SetEnabled(false);
    if (Foreground) Foreground->SetEnabled(true);
}

void ProgressStar::AnimateFill() {
    SetFill();
    if (_animator) _animator->Play("ZoomInOutAnimation");
    if (_audio) _audio->Play();
}

void ProgressStar::SetEmpty() {
    if (_isFirst) {
        SetFill();
        return;
    }
    if (Foreground) Foreground->SetEnabled(false);
    if (Background) {
        Background->SetEnabled(true);
        // The sprite is chosen on each SetEmpty, so a change made by SetIsLast shows only after
        // the next one.
        Background->SetSprite(_isLast ? LastUnmarkedStarSprite.Get() : UnmarkedStarSprite.Get());
    }
}

bool ProgressStar::IsFilled() const {
    return Foreground && Foreground->IsEnabled();
}

int ProgressStar::GetWidth() const {
    const RectTransform* r = Background ? Background->GetEntity()->GetRectTransform() : nullptr;
    // A width of 99.8 counts as 99. Without a Background the width is 0, and ProgressBar then has
    // no distance to put between the stars.
    return r ? static_cast<int>(r->GetRect().width) : 0;
}

int ProgressStar::GetHeight() const {
    const RectTransform* r = Background ? Background->GetEntity()->GetRectTransform() : nullptr;
    return r ? static_cast<int>(r->GetRect().height) : 0;
}

}  // namespace tw
