#pragma once
// Name animation style 4 ("NameAnimations/LetterAnimation4", sound type4): each letter
// grows uniformly (0.1 -> 1, elastic ease-out) while it tilts 15 degrees about the view
// axis over the first half of its turn and straightens over the second, ending at the
// rotation it had.

#include "game/LetterAnimationsBase.h"

namespace tw {

class LetterAnimation4 : public LetterAnimationsBase {
    TW_OBJECT(LetterAnimation4, LetterAnimationsBase)
public:
    static constexpr float TiltDegrees = 15.0f;

    LetterAnimation4() = default;

protected:
    void AnimationSequence(Transform* itemTransform, float beginTime, float duration) override;
};

}  // namespace tw
