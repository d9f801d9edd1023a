#pragma once
// One piece of a writing pattern, laid on its stroke at parameter Progress. When the pen
// passes it going forward it grows ("patternin" on its skeleton, or its clip forwards);
// when the pen slides back over it, it shrinks ("patternout", or the clip backwards).
// Each start or reversal calls OnNeedToSoundAction (the letter task hangs the tracing
// sound on it).
//
// A skeleton part starts invisible (alpha 0, no animation) and becomes visible with its
// first "patternin". Whenever one of its animations completes the skeleton is put back
// to its setup pose; the pattern figures' setup pose is the grown piece, and a completed
// animation keeps holding its last frame, re-applied in the same frame's LateUpdate
// before anything is drawn: so a grown piece stays grown and a shrunk one stays shrunk.
// A part without a skeleton starts at scale (0, 0, 1) and plays the default clip of
// LogAnimation at speed +1 or -1; with neither it only asks for sounds.
//
// A request in the direction the part already took (a part on the boundary of two
// neighbouring pen steps is reported by both), or a slide back over a part that never
// grew, is neither a start nor a reversal: it changes nothing and asks for no sound.

#include <string>

#include "platform/core/Multicast.h"
#include "platform/scene/Component.h"

namespace tw {

class ClipAnimation;
class SkeletonAnimation;
class SpriteRenderer;

class PatternPart : public Component {
    TW_OBJECT(PatternPart, Component)
public:
    static inline const std::string AnimationInPrefix = "patternin";
    static inline const std::string AnimationOutPrefix = "patternout";

    // Designer-set.
    Ref<ClipAnimation> LogAnimation;  // used when there is no skeleton
    float Progress = 0;               // stroke parameter at which the part is reached
    std::string AnimationNameSuffix;  // appended to both names when not empty

    // Run-time.
    Action<> OnNeedToSoundAction;
    // Found on this object on creation; either may be none.
    Ref<tw::SpriteRenderer> SpriteRenderer;
    Ref<tw::SkeletonAnimation> SkeletonAnimation;

    void PlayForwardAnimation();
    void PlayBackAnimation();

    // +1 after a forward start, -1 after a backward one, 0 before any.
    int Direction() const { return direction_; }

protected:
    void OnCreate() override;

private:
    void Play(int direction);
    void StartSkeletonAnimation(const std::string& name);
    void StartClipAnimation(float speed);
    bool HasAnimation(const std::string& name) const;

    int direction_ = 0;
    // The two names with the suffix, made once per suffix: a piece starting mid-drag
    // would otherwise allocate them in a tracing frame.
    std::string suffixOfNames_, inName_, outName_;
    bool namesMade_ = false;
    bool missingIn_ = false;
    bool missingOut_ = false;
};

}  // namespace tw
