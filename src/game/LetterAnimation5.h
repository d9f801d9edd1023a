#pragma once
// Name animation style 5 ("NameAnimations/LetterAnimation5", sound type5): the letters'
// pivots move to their bottom left corner, so each letter grows from its bottom left corner.

#include "game/LetterAnimationsBase.h"

namespace tw {

class LetterAnimation5 : public LetterAnimationsBase {
    TW_OBJECT(LetterAnimation5, LetterAnimationsBase)
public:
    LetterAnimation5() = default;
    // The base's preparation, then every letter re-pivoted in place.
    void InitAnimation(const std::vector<Ref<SpriteRenderer>>& letterSprites,
                       Ref<SpriteRenderer> mutedSprite) override;
};

}  // namespace tw
