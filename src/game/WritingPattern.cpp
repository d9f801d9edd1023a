/*
 * Turns each pen move along a stroke into a sweep over the pattern parts and a step of the cursor.
 * OnPositionChange compares the old and new progress, starts the parts whose Progress lies between
 * them, then hides the cursor or places and turns it. The one state kept between moves is the flag
 * for the missing-parts warning.
 */
#include "game/WritingPattern.h"

#include <algorithm>
#include <cmath>

#include "game/PatternPart.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace tw {

TW_REGISTER_TYPE(WritingPattern) {
    type.Field("PatternParts", &WritingPattern::PatternParts);
    type.Field("CursorAnimation", &WritingPattern::CursorAnimation);
    type.Field("CursorAnimationParent", &WritingPattern::CursorAnimationParent);
}

void WritingPattern::OnPositionChange(float prevT, float currentT, Vector3 targetPos,
                                      Vector3 prevPos) {
    // Told when the pen first moves on the stroke, once parts could have been laid.
    if (!warnedEmpty_ && std::none_of(PatternParts.begin(), PatternParts.end(),
                                      [](const auto& p) { return bool(p); })) {
        // Set before logging, so a pattern whose list is empty or holds only empty references
        // warns once, not at each move.
        warnedEmpty_ = true;
        Log::Warning("WritingPattern '" + GetName() +
                         "': no PatternParts are set; nothing grows along this stroke",
                     this);
    }
    // With a part at 0.5, a move from 0.4 to 0.6 plays it forwards and a slide from 0.6 to 0.5
    // plays it back.
    if (prevT > currentT) {
        for (auto& ref : PatternParts) {
            PatternPart* part = ref.Get();
            if (part && part->Progress >= currentT && part->Progress <= prevT)
                part->PlayBackAnimation();
        }
        SwitchCursorAnimation(true);
    } else if (currentT > 0) {
        for (auto& ref : PatternParts) {
            PatternPart* part = ref.Get();
            if (part && part->Progress >= prevT && part->Progress <= currentT)
                part->PlayForwardAnimation();
        }
        if (Transform* parent = CursorAnimationParent.Get()) {
            SwitchCursorAnimation(false);
            // The move comes first because LookAt2D measures the direction from the parent's
            // current position.
            parent->SetPosition(prevPos);
            LookAt2D(parent, targetPos);
        }
    }
}

void WritingPattern::SwitchCursorAnimation(bool hide) {
    if (SkeletonAnimation* cursor = CursorAnimation.Get()) cursor->SetAlpha(hide ? 0.0f : 1.0f);
}

void WritingPattern::LookAt2D(Transform* current, Vector3 targetPos) {
    const Vector3 d = targetPos - current->GetPosition();
    // A target straight to the left gives 180 - 180 = 0 degrees, so the unturned picture has to
    // face left.
    const float angle = std::atan2(d.y, d.x) * RadToDeg - 180.0f;
    const Quaternion target = Quaternion::AngleAxis(angle, {0, 0, 1});
    // At 200 frames per second the factor is 0.5, half the remaining turn; a zero frame time
    // leaves the rotation alone.
    const float factor = std::clamp(TurnRate * Time::DeltaTime(), 0.0f, 1.0f);
    current->SetRotation(Quaternion::Slerp(current->GetRotation(), target, factor));
}

}  // namespace tw
