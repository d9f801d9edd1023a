/*
 * Adds the standard growth of one letter to the shared storyboard and begins it after each letter;
 * StartAnimation begins it once more after the last.
 */
#include "game/LetterAnimation2.h"

#include "animation/Storyboard.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(LetterAnimation2) {}

void LetterAnimation2::AnimationSequence(Transform* itemTransform, float beginTime,
                                         float duration) {
    if (!AnimatingStoryboard) return;
    AnimatingStoryboard->IsDestroyOnStop = true;
    LetterAnimationsBase::AnimationSequence(itemTransform, beginTime, duration);
    AnimatingStoryboard->Begin();
}

}  // namespace tw
