/*
 * Gives the hand hints their shared parts: finding the animator, moving a target in local or world
 * space, and taking the start position from a scene object. _initObject remembers which object was
 * last read, so Update can tell a replacement from a mere movement.
 */
#include "ui/HandHintBase.h"

#include "platform/clips/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(HandHintBase) {
    type.Field("InitObject", &HandHintBase::InitObject)
        .Field("InitPosition", &HandHintBase::InitPosition)
        .Field("IsLocalPosition", &HandHintBase::IsLocalPosition);
}

void HandHintBase::OnCreate() {
    Animator = GetEntity()->GetComponentInChildren<tw::Animator>(true);
}

void HandHintBase::Update() {
    RefreshReplacedObjects();
}

void HandHintBase::OnDisable() {
    Stop();
}

Transform* HandHintBase::Container() const {
    Transform* parent = GetTransform()->GetParent();
    return parent ? parent : GetTransform();
}

void HandHintBase::UpdatePosition(Transform* target, Vector2 value) const {
    if (!target) return;
    if (IsLocalPosition) {
        // z is always written as 0, so a target loses any depth it had.
        target->SetLocalPosition({value.x, value.y, 0});
    } else {
        target->SetPosition({value.x, value.y, 0});
    }
}

Vector2 HandHintBase::WorldXY(const Entity* object) {
    const Vector3 p = object->GetTransform()->GetPosition();
    return {p.x, p.y};
}

void HandHintBase::UpdateInitPosition() {
    if (Entity* init = InitObject.Get()) {
        InitPosition = WorldXY(init);
        _initObject = init;
    }
}

void HandHintBase::RefreshReplacedObjects() {
    // Clearing InitObject changes nothing: the last InitPosition stays in use.
    if (InitObject && InitObject != _initObject) UpdateInitPosition();
}

}  // namespace tw
