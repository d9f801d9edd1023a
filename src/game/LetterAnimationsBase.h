#pragma once
// The animation that writes out an animal's name after its first letter has faded in:
// the other letters pop in one after another, each over LetterAnimationDuration (0.5 s),
// the next starting 0.35 s (0.7 of a letter) after its predecessor, with the style's
// appearing sound "Effects/NameApearing/type" + AnimationIndex at every start. Six
// styles (LetterAnimation1 .. 6) are designer assets, "NameAnimations/LetterAnimationN";
// the game page picks one per letter (PickOne) and hands it to the word controller.
//
// A run: InitAnimation(letters, mutedSprite) while the word is laid out (letters 1 ..
// n - 1 are at scale 0), then StartAnimation(finish) once the first letter shows. The
// storyboard lives on the entry component's object (the letter sprite 0's object when
// there is no entry component) and completes (n - 2) x 0.35 + 0.5 s after the start
// plus a frame; `finish` is called then. Sounds come from a looping 0.35 s timer on the
// first letter's object (fixed-step resolution), the first at once: for n = 3, at 0 and
// about 0.35 s. The muted sprite's turn is silent. Stop cancels the storyboard without
// completion; the sound timer runs to its last letter or until the word goes away.
//
// A style asset is shared: one run at a time. Costs: per letter two or three value
// animations; the start allocates those and the timer.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Array.h"
#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/DesignerAsset.h"

namespace tw {

class DoubleAnimation;
class MediaPlayerBase;
class Random;
class SimpleAnimationBase;
class Storyboard;
class Transform;

class LetterAnimationsBase : public DesignerAsset {
    TW_OBJECT(LetterAnimationsBase, DesignerAsset)
public:
    static constexpr float LetterAnimationDuration = 0.5f;
    static constexpr float NextLetterAnimationStartCoef = 0.7f;

    // Run-time: the current run's storyboard (none once it completed or stopped).
    Ref<Storyboard> AnimatingStoryboard;
    // Run-time: the word's letters; 0 is the first letter (not animated here).
    Array<Ref<SpriteRenderer>> LetterSprites;
    // Designer-set: the style's number (1 .. 6), which picks its sound.
    int AnimationIndex = 1;

    // Prepares a run: keeps the letters and the muted sprite, adds a new storyboard.
    virtual void InitAnimation(const std::vector<Ref<SpriteRenderer>>& letterSprites,
                               Ref<SpriteRenderer> mutedSprite);
    // Animates letters 1 .. n - 1 and calls `finishAction` when the last has finished.
    void StartAnimation(Action<> finishAction);
    // Cancels the storyboard; `finishAction` is never called.
    void Stop();

    // One of `styles` drawn uniformly by `random`, none entries left out. An empty list
    // (or one of none only) logs an error and gives none: the word then shows without
    // animation.
    static Ref<LetterAnimationsBase> PickOne(const std::vector<Ref<LetterAnimationsBase>>& styles,
                                             Random& random);

protected:
    LetterAnimationsBase() = default;

    // Adds the animations of one letter, starting `beginTime` seconds into the run.
    // Standard: scale y 0.1 -> 1 and scale x 0.3 -> 1 (z 0), elastic ease-out.
    virtual void AnimationSequence(Transform* itemTransform, float beginTime, float duration);
    // A float animation from `from` to 1 over `duration` seconds with the elastic
    // ease-out, handing each value to `apply`.
    static std::shared_ptr<DoubleAnimation> ElasticGrowth(float from, float duration,
                                                          std::function<void(float)> apply);
    // Appends `animation` (starting `beginTime` into the run) to the storyboard.
    void Add(std::shared_ptr<SimpleAnimationBase> animation, float beginTime);
    // Gives every letter a sprite over the same texture rectangle with `pivot` and 100
    // pixels per unit, moving it so its centre stays where it was at its shown scale.
    void RepivotLetters(Vector2 pivot);
    // "Effects/NameApearing/type" + AnimationIndex, unless checkSprite is the muted one.
    void PlayLetterApearingSound(const Ref<SpriteRenderer>& checkSprite);

    Ref<SpriteRenderer> _mutedSprite;
    std::shared_ptr<MediaPlayerBase> _appMediaPlayer;

private:
    void StartSoundTimer();
    void PlayApearingSound(const Ref<SpriteRenderer>& checkSprite,
                           const Ref<SpriteRenderer>& mutedSprite);
};

}  // namespace tw
