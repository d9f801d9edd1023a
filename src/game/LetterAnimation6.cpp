/*
 * Slides each letter in horizontally instead of growing it. The start position is set while the
 * storyboard is being built, so later letters wait off to the side until their own slide begins,
 * and the curve shapes the slide only when it has keys.
 */
#include "game/LetterAnimation6.h"

#include "animation/CurveEase.h"
#include "animation/DoubleAnimation.h"
#include "animation/Storyboard.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(LetterAnimation6) {
    type.Field("Animation6Curve", &LetterAnimation6::Animation6Curve);
}

void LetterAnimation6::InitAnimation(const std::vector<Ref<SpriteRenderer>>& letterSprites,
                                     Ref<SpriteRenderer> mutedSprite) {
    LetterAnimationsBase::InitAnimation(letterSprites, std::move(mutedSprite));
    if (Animation6Curve.Length() == 0) {
        Log::Error(
            "LetterAnimation6: Animation6Curve has no keys; the letters slide in "
            "linearly (give the style asset its curve)",
            this);
    }
}

void LetterAnimation6::AnimationSequence(Transform* itemTransform, float beginTime,
                                         float duration) {
    if (!AnimatingStoryboard) return;
    Ref<Transform> item = itemTransform;
    // Read before the letter is moved, since this is where the slide must end.
    const Vector3 place = itemTransform->GetPosition();
    const float startX = static_cast<float>(_movingStartX);
    itemTransform->SetPosition({startX, place.y, 0});
    // This style animates no scale, so a letter hidden at scale 0 would stay invisible without
    // this.
    itemTransform->SetLocalScale({1, 1, 1});

    auto slide = std::make_shared<DoubleAnimation>();
    slide->From = startX;
    slide->To = place.x;
    slide->Duration = TimeSpan::FromSeconds(duration);
    if (Animation6Curve.Length() > 0) {
        auto ease = std::make_unique<CurveEase>();
        ease->Curve = Animation6Curve;
        slide->SetEasingFunction(std::move(ease));
    }
    slide->Tick += [item](float v) {
        if (!item) return;
        // Only x is driven; y is read again at each tick, so a vertical move made meanwhile is
        // kept.
        item->SetPosition({v, item->GetPosition().y, 0});
    };
    Add(slide, beginTime);
    AnimatingStoryboard->Begin();
}

}  // namespace tw
