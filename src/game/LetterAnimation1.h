#pragma once
// Name animation style 1 ("NameAnimations/LetterAnimation1", sound type1): the letters'
// pivots move to their bottom centre, so each letter grows from its bottom edge.

#include "game/LetterAnimationsBase.h"

namespace tw {

class LetterAnimation1 : public LetterAnimationsBase {
    TW_OBJECT(LetterAnimation1, LetterAnimationsBase)
public:
    LetterAnimation1() = default;
    // The base's preparation, then every letter re-pivoted in place.
    void InitAnimation(const std::vector<Ref<SpriteRenderer>>& letterSprites,
                       Ref<SpriteRenderer> mutedSprite) override;
};

}  // namespace tw
