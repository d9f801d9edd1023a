#pragma once
// Name animation style 6 ("NameAnimations/LetterAnimation6", sound type6): at the start
// every letter jumps to world x = 15 (off the right of the game's screen) at full size,
// then slides to its place along Animation6Curve when its turn comes.
//
// Animation6Curve maps the slide's progress (0 .. 1) to its eased progress; a curve
// without keys would hold the letters off screen, so it is logged and the slide runs
// linearly.

#include "game/LetterAnimationsBase.h"
#include "platform/math/KeyframeCurve.h"

namespace tw {

class LetterAnimation6 : public LetterAnimationsBase {
    TW_OBJECT(LetterAnimation6, LetterAnimationsBase)
public:
    LetterAnimation6() = default;

    // Designer-set: the slide's ease.
    KeyframeCurve Animation6Curve;

    // The base's preparation, and the check of Animation6Curve.
    void InitAnimation(const std::vector<Ref<SpriteRenderer>>& letterSprites,
                       Ref<SpriteRenderer> mutedSprite) override;

protected:
    void AnimationSequence(Transform* itemTransform, float beginTime, float duration) override;

private:
    int _movingStartX = 15;
};

}  // namespace tw
