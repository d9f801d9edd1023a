/*
 * Computes world placement on demand by walking up the chain of parents; only local values and a
 * change stamp are stored. The parent link itself lives in the entity tree, so hierarchy calls go
 * to the Entity and come back through that entity's transform. World setters convert into the
 * parent's space and then use the local setters. For a rect transform, RectTransform works out and
 * sets the local position in place of the stored field.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

namespace tw {

TW_REGISTER_TYPE(Transform) {
    type.Field("localPosition", &Transform::localPosition_);
    type.Field("localRotation", &Transform::localRotation_);
    type.Field("localScale", &Transform::localScale_);
}

Vector3 Transform::GetLocalPosition() const {
    // The downcast relies on RectTransform being the class that passes true to the protected
    // constructor.
    if (isRect_) return static_cast<const RectTransform*>(this)->ComputeLocalPosition();
    return localPosition_;
}

void Transform::SetLocalPosition(Vector3 p) {
    if (isRect_) {
        static_cast<RectTransform*>(this)->SetLocalPositionFromLayout(p);
        return;
    }
    localPosition_ = p;
    // Without a new stamp, callers that cache by ChainStamp would go on using the old placement.
    Touch();
}

Matrix4x4 Transform::LocalMatrix() const {
    // Takes the getter, not the field, so a rect's computed position enters the matrix.
    return Matrix4x4::TRS(GetLocalPosition(), localRotation_, localScale_);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 m = LocalMatrix();
    // Parents multiply from the left: with parent P and grandparent G the result is G * P * local,
    // so a point passes through the local matrix first.
    for (Transform* p = GetParent(); p; p = p->GetParent())
        m = p->LocalMatrix() * m;
    return m;
}

Vector3 Transform::GetPosition() const {
    Transform* parent = GetParent();
    // The parent's whole matrix applies: under an unrotated parent at x = 10 with scale 2, local x
    // = 3 lies at world x = 16. SetPosition goes the other way, from 16 to 3.
    return parent ? parent->TransformPoint(GetLocalPosition()) : GetLocalPosition();
}

void Transform::SetPosition(Vector3 p) {
    Transform* parent = GetParent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::GetRotation() const {
    Quaternion q = localRotation_;
    for (Transform* p = GetParent(); p; p = p->GetParent())
        q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quaternion& q) {
    Transform* parent = GetParent();
    // World is parent * local, so local is the parent's inverse * world, in that order.
    SetLocalRotation(parent ? parent->GetRotation().Inverse() * q : q);
}

// The counter is shared and only rises, so a new stamp is larger than those before it: stamps 5
// and 9 in a chain give 9, and a later touch of either gives more.
uint64_t Transform::ChainStamp() const {
    uint64_t s = stamp_;
    for (Transform* p = GetParent(); p; p = p->GetParent())
        s = std::max(s, p->stamp_);
    return s;
}

Vector3 Transform::GetLossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = GetParent(); p; p = p->GetParent())
        s = Vector3::Scale(p->localScale_, s);
    return s;
}

Transform* Transform::GetParent() const {
    Entity* e = GetEntity();
    // Null for a root as well as for a transform without an entity.
    return e && e->GetParent() ? e->GetParent()->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Entity* e = GetEntity();
    if (!e) return;
    // Read before the move; afterwards these getters would answer through the new parent.
    Vector3 worldPos = GetPosition();
    Quaternion worldRot = GetRotation();
    Vector3 worldScale = GetLossyScale();
    Entity* parentEntity = parent ? parent->GetEntity() : nullptr;
    // A new parent brings its scene along; without one the entity stays in its own.
    Scene* scene = parentEntity ? parentEntity->GetScene() : e->GetScene();
    e->Reparent(parentEntity, scene);
    // Checks that the move took place, because the scale below is divided by that of the requested
    // parent.
    if (worldPositionStays && e->GetParent() == parentEntity) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent ? parent->GetLossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 becomes local 3. A parent scale of 0 can't be
        // divided out, so the world value is used as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
}

size_t Transform::ChildCount() const {
    return GetEntity() ? GetEntity()->ChildCount() : 0;
}

Transform* Transform::GetChild(size_t index) const {
    // Needs an entity and an index below ChildCount.
    return GetEntity()->GetChild(index)->GetTransform();
}

Transform* Transform::Find(std::string_view nameOrPath) const {
    Entity* e = GetEntity() ? GetEntity()->FindChild(nameOrPath) : nullptr;
    return e ? e->GetTransform() : nullptr;
}

// The walk starts at this transform, so it counts as a child of itself; a null ancestor gives
// false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->GetParent()) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::GetRoot() const {
    const Transform* t = this;
    while (Transform* p = t->GetParent())
        t = p;
    return const_cast<Transform*>(t);
}

size_t Transform::GetSiblingIndex() const {
    return GetEntity()->GetSiblingIndex();
}
void Transform::SetSiblingIndex(size_t index) {
    GetEntity()->SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    // Relies on Entity to take an index past the end as the last place.
    GetEntity()->SetSiblingIndex(SIZE_MAX);
}

void Transform::DetachChildren() {
    Entity* e = GetEntity();
    // Each detach shortens the list, so child 0 is taken every time; a rising index would skip
    // every second child.
    while (e && e->ChildCount() > 0)
        e->GetChild(0)->GetTransform()->SetParent(nullptr, true);
}

}  // namespace tw
