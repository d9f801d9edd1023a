#pragma once
// What the tap and drag hands share: a gesture towards a target, TargetObject's world
// position when set (taken at each Play, and every frame only when the object has been
// replaced), else TargetPosition, reached in MovingTimeSeconds.
#include "platform/core/Ref.h"
#include "ui/HandHintBase.h"

namespace tw {

class TargetedHandHint : public HandHintBase {
    TW_OBJECT(TargetedHandHint, HandHintBase)
public:
    // Designer-set.
    float MovingTimeSeconds = 0.5f;
    Ref<Entity> TargetObject;
    Vector2 TargetPosition;

protected:
    TargetedHandHint() = default;
    void UpdateTargetPosition();
    void RefreshReplacedObjects() override;

private:
    Ref<Entity> _targetObject;
};

}  // namespace tw
