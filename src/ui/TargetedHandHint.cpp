/*
 * Keeps TargetPosition in step with an optional target object; with none set, the stored position
 * is left alone.
 */
#include "ui/TargetedHandHint.h"

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"

namespace tw {

TW_REGISTER_TYPE(TargetedHandHint) {
    type.Field("MovingTimeSeconds", &TargetedHandHint::MovingTimeSeconds)
        .Field("TargetObject", &TargetedHandHint::TargetObject)
        .Field("TargetPosition", &TargetedHandHint::TargetPosition);
}

void TargetedHandHint::UpdateTargetPosition() {
    if (Entity* target = TargetObject.Get()) {
        TargetPosition = WorldXY(target);
        // Remembered so that RefreshReplacedObjects can tell a replaced object from one whose
        // position was already taken.
        _targetObject = target;
    }
}

void TargetedHandHint::RefreshReplacedObjects() {
    HandHintBase::RefreshReplacedObjects();
    if (TargetObject && TargetObject != _targetObject) UpdateTargetPosition();
}

}  // namespace tw
