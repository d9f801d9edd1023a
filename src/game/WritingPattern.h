#pragma once
// The picture that grows along one stroke as the child traces it: the stroke's pattern
// parts, played forwards as the pen passes them and backwards as it slides back, and a
// cursor that sits at the pen's previous position and turns to face the pen.
//
// OnPositionChange(prevT, currentT, targetPos, prevPos) is called by the letter task
// after every pen move on this stroke:
//   - back (prevT > currentT): parts with Progress in [currentT, prevT] play backwards,
//     in list order; the cursor hides;
//   - forward (else, when currentT > 0): parts in [prevT, currentT] play forwards; with
//     a cursor parent the cursor shows, the parent moves to prevPos (world) and turns
//     towards targetPos (LookAt2D);
//   - otherwise (0 to 0) nothing.
// Both range ends are included, so a part on the boundary of two steps is reported
// twice; the part ignores the second request (PatternPart.h).
//
// A pattern without parts logs a warning naming its object at its first pen move.
//
// Cost: one pass over PatternParts per pen move.

#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

class PatternPart;
class SkeletonAnimation;
class Transform;

class WritingPattern : public Component {
    TW_OBJECT(WritingPattern, Component)
public:
    // Degrees per radian, as the turn is written.
    static constexpr float RadToDeg = 57.29578f;
    // The turn closes this share of the remaining angle per second of frame time
    // (clamped to a whole turn, so below 100 frames per second it is immediate).
    static constexpr float TurnRate = 100.0f;

    // Designer-set.
    std::vector<Ref<PatternPart>> PatternParts;
    Ref<SkeletonAnimation> CursorAnimation;  // may be none
    Ref<Transform> CursorAnimationParent;    // moved and turned; may be none

    void OnPositionChange(float prevT, float currentT, Vector3 targetPos, Vector3 prevPos);
    // Cursor alpha 0 (hide) or 1; nothing without a cursor.
    void SwitchCursorAnimation(bool hide);

    // Turns `current` about z so that its -x axis faces `targetPos`: angle
    // atan2(d.y, d.x) x 57.29578 - 180 degrees with d = targetPos - its position,
    // reached by spherical interpolation by 100 x frame time, clamped to [0, 1].
    static void LookAt2D(Transform* current, Vector3 targetPos);

private:
    bool warnedEmpty_ = false;
};

}  // namespace tw
