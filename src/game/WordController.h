#pragma once
// The animal's name on a letter's pattern object: lays the name's letter sprites out in
// a row centred where the first letter stands, fades the first letter in over the traced
// pattern, hands the other letters to the name animation (LetterAnimationsBase) and
// slides the word away when the cartoon starts.
//
// Designer data: LetterSprites[0] is the first letter (it takes the traced letter's
// place, on this object's position); 1 .. n - 1 are the rest in reading order, children
// of MovingPart with LetterSprites[1] at MovingPart's origin. A space is a renderer
// without a sprite: zero width, one more 0.25 gap. The word's size is this object's
// scale (WordBuilder makes the catalogue's words at WordBuilder::WordScale).
//
// Timeline after StartAnimation(1.0, ...): 1 s wait, 0.8 s fade, then the name
// animation ((n - 2) x 0.35 + 0.5 s), then the finish action of InitWord. HideText slides
// the word to world y -12 over 1 s. Distances are world units.
//
// Bad data logs and carries on: fewer than two letters, an empty slot, no name
// animation (the letters then show at once when the fade ends and the finish action
// still runs). Destroying the word stops everything it started.

#include <vector>

#include "platform/core/Array.h"
#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"

namespace tw {

class LetterAnimationsBase;
class SkeletonAnimation;
class Storyboard;

class WordController : public Component {
    TW_OBJECT(WordController, Component)
public:
    static constexpr float FirstLetterApearingTime = 0.8f;
    static constexpr float TextHidingTime = 1.0f;
    static constexpr float MovingStartX = 20.0f;
    static constexpr float MovingStartY = -7.0f;
    static constexpr float SpaceWidth = 0.25f;
    // World y the word slides to in HideText.
    static constexpr float HiddenY = -12.0f;

    WordController() = default;

    // Designer-set.
    Ref<SpriteRenderer> MutedSprite;
    Array<Ref<SpriteRenderer>> LetterSprites;
    Ref<Transform> MovingPart;
    // The name animation; the game page sets one per letter (designer-set too).
    Ref<LetterAnimationsBase> LetterAnimation;

    // Lays the word out and prepares the name animation; returns the world centre of the
    // first letter (where the traced pattern's pieces fly to). `finishAction` runs when
    // the name animation has finished.
    Vector3 InitWord(Action<> finishAction);
    // Before InitWord (our addition): moves the word to a world y where its letters stand
    // clear of `letter` (the traced letter's bounds) inside the view from `viewBottom`
    // to `viewTop`: below the letter when there is room, else above, else as low as the
    // view allows. Returns that y.
    float PlaceClearOf(const Bounds& letter, float viewBottom, float viewTop);
    // The choice itself: the centre y for a word `height` tall, `margin` from the letter
    // and the view's edges.
    static float ClearY(float letterBottom, float letterTop, float viewBottom, float viewTop,
                        float height, float margin);
    // After `delay` seconds (scaled time) the first letter fades in over 0.8 s while
    // `patternsMaterial` (may be none) and every skeleton fade out; then the name
    // animation runs.
    void StartAnimation(float delay, Ref<Material> patternsMaterial,
                        std::vector<Ref<SkeletonAnimation>> skeletonAnimations);
    // Slides the word down to y -12 over 1 s (replacing the controller's own running
    // animation).
    void HideText();
    // Stops the pending start, the fade or slide and the name animation; the finish
    // action is never called.
    void StopAnimations();

    // Width of the laid-out word, from the first letter's left edge to the last one's
    // right edge (InitWord).
    float TotalWidth() const { return _totalWidth; }
    // Every skeleton figure under `root` (inactive ones too), for StartAnimation.
    static std::vector<Ref<SkeletonAnimation>> FindSkeletonAnimations(const Entity* root);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine DelayedStart(float delay, Ref<Material> patternsMaterial,
                         std::vector<Ref<SkeletonAnimation>> skeletonAnimations);
    void StartFirstLetterApearing(Ref<Material> patternsMaterial,
                                  std::vector<Ref<SkeletonAnimation>> skeletonAnimations);
    void StartNameAnimation();
    void CentrificateWord(float w0);
    float BoundsWidth(size_t index) const;
    // A new storyboard on this object in place of the one held (destroyed unfinished).
    Storyboard* ReplaceStoryboard();

    float _movingFinishX = 0.0f;
    float _movingFinishY = 0.0f;
    float _totalWidth = 0.0f;
    Ref<Storyboard> _animatingStoryboard;
    // This word's run of the name animation (the style asset is shared).
    Ref<Storyboard> _nameStoryboard;
    Action<> _finishAction;
    RoutineHandle _delayedStart;
};

}  // namespace tw
