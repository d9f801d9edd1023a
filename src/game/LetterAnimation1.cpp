/*
 * The base call comes first because RepivotLetters works on the LetterSprites it stores; {0.5, 0}
 * is the bottom centre.
 */
#include "game/LetterAnimation1.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(LetterAnimation1) {}

void LetterAnimation1::InitAnimation(const std::vector<Ref<SpriteRenderer>>& letterSprites,
                                     Ref<SpriteRenderer> mutedSprite) {
    LetterAnimationsBase::InitAnimation(letterSprites, std::move(mutedSprite));
    RepivotLetters({0.5f, 0.0f});
}

}  // namespace tw
