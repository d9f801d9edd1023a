/*
 * The base call comes first because RepivotLetters works on the LetterSprites it stores; {0.5, 1}
 * is the top centre.
 */
#include "game/LetterAnimation3.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(LetterAnimation3) {}

void LetterAnimation3::InitAnimation(const std::vector<Ref<SpriteRenderer>>& letterSprites,
                                     Ref<SpriteRenderer> mutedSprite) {
    LetterAnimationsBase::InitAnimation(letterSprites, std::move(mutedSprite));
    RepivotLetters({0.5f, 1.0f});
}

}  // namespace tw
