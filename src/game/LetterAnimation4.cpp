/*
 * Builds three animations for each letter: one growth over the whole duration and two rotations
 * that share it, half each. All three go through Add into the storyboard that StartAnimation
 * begins.
 */
#include "game/LetterAnimation4.h"

#include "animation/DoubleAnimation.h"
#include "animation/Vector3Animation.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(LetterAnimation4) {}

void LetterAnimation4::AnimationSequence(Transform* itemTransform, float beginTime,
                                         float duration) {
    Ref<Transform> item = itemTransform;
    const float half = duration / 2;

    auto scale = ElasticGrowth(0.1f, duration, [item](float v) {
        if (item) item->SetLocalScale({v, v, 0});
    });

    // The letter's own rotation, so a letter under a turned parent tilts about itself.
    const Vector3 e = itemTransform->GetLocalEulerAngles();
    const Vector3 tilted = e + Vector3{0, 0, TiltDegrees};
    auto applyRotation = [item](Vector3 v) {
        if (item) item->SetLocalEulerAngles(v);
    };
    auto tilt = std::make_shared<Vector3Animation>();
    tilt->From = e;
    tilt->To = tilted;
    tilt->Duration = TimeSpan::FromSeconds(half);
    tilt->Tick += applyRotation;
    auto back = std::make_shared<Vector3Animation>();
    back->From = tilted;
    back->To = e;
    back->Duration = TimeSpan::FromSeconds(half);
    back->Tick += applyRotation;

    // With beginTime 0.35 and duration 0.5, the tilt runs from 0.35 to 0.60 s and the return from
    // 0.60 to 0.85 s, so the two never set the rotation at the same time.
    Add(scale, beginTime);
    Add(tilt, beginTime);
    Add(back, beginTime + half);
}

}  // namespace tw
