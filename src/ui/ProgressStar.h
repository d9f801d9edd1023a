#pragma once
// A star of the canvas progress bar: Foreground (the marked look) over Background (the
// unmarked look, LastUnmarkedStarSprite for the last star). A newly reached star plays
// its animator's "ZoomInOutAnimation" state and its audio source, both taken from its
// own object on creation (either may be missing; it then only shows the mark).

#include "platform/core/Ref.h"
#include "ui/ProgressItemBase.h"

namespace tw {

class Animator;
class AudioSource;
class Sprite;
class UIImage;

class ProgressStar : public ProgressItemBase {
    TW_OBJECT(ProgressStar, ProgressItemBase)
public:
    ProgressStar() = default;

    // Designer-set.
    Ref<UIImage> Background;
    Ref<UIImage> Foreground;
    Ref<Sprite> UnmarkedStarSprite;
    Ref<Sprite> LastUnmarkedStarSprite;

    void SetFill() override;
    void AnimateFill() override;
    void SetEmpty() override;
    // The background image's size, truncated.
    int GetWidth() const override;
    int GetHeight() const override;

    bool IsFilled() const;

protected:
    void OnCreate() override;

private:
    Ref<tw::Animator> _animator;
    Ref<AudioSource> _audio;
};

}  // namespace tw
