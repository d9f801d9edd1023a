#pragma once
// Name animation style 3 ("NameAnimations/LetterAnimation3", sound type3): the letters'
// pivots move to their top centre, so each letter grows from its top edge.

#include "game/LetterAnimationsBase.h"

namespace tw {

class LetterAnimation3 : public LetterAnimationsBase {
    TW_OBJECT(LetterAnimation3, LetterAnimationsBase)
public:
    LetterAnimation3() = default;
    // The base's preparation, then every letter re-pivoted in place.
    void InitAnimation(const std::vector<Ref<SpriteRenderer>>& letterSprites,
                       Ref<SpriteRenderer> mutedSprite) override;
};

}  // namespace tw
