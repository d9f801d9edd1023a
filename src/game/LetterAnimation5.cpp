/*
 * The base call comes first because RepivotLetters works on the LetterSprites it stores; {0, 0} is
 * the bottom left corner.
 */
#include "game/LetterAnimation5.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(LetterAnimation5) {}

void LetterAnimation5::InitAnimation(const std::vector<Ref<SpriteRenderer>>& letterSprites,
                                     Ref<SpriteRenderer> mutedSprite) {
    LetterAnimationsBase::InitAnimation(letterSprites, std::move(mutedSprite));
    RepivotLetters({0.0f, 0.0f});
}

}  // namespace tw
