#pragma once
// Name animation style 2 ("NameAnimations/LetterAnimation2", sound type2): the standard
// springy scale-in, the storyboard begun again as each letter is added (all before its
// first frame, so the letters keep the standard rhythm).

#include "game/LetterAnimationsBase.h"

namespace tw {

class LetterAnimation2 : public LetterAnimationsBase {
    TW_OBJECT(LetterAnimation2, LetterAnimationsBase)
public:
    LetterAnimation2() = default;

protected:
    void AnimationSequence(Transform* itemTransform, float beginTime, float duration) override;
};

}  // namespace tw
