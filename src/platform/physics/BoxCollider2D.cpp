/*
 * Keeps one Box2D fixture in step with a component's box, material and place in the hierarchy.
 * Enabling only registers the collider with the current world; SyncBeforeStep later picks a body,
 * computes the corners in that body's space and rebuilds the fixture when something differs from
 * the last build. The body belongs to the attached Rigidbody2D or, without one, is a static body
 * owned by the collider. Disabling removes the fixture first and then that static body.
 * OverlapPoint and GetBounds read the transform directly and need no fixture.
 */
#include "platform/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(BoxCollider2D) {
    type.Field("size", &BoxCollider2D::size);
    type.Field("offset", &BoxCollider2D::offset);
    type.Field("isTrigger", &BoxCollider2D::isTrigger);
    type.Field("friction", &BoxCollider2D::friction);
    type.Field("bounciness", &BoxCollider2D::bounciness);
}

namespace {

// Position and rotation about z of a transform, without scale: the pose of a body.
Matrix4x4 BodyPose(const Transform* t) {
    const Vector3 p = t->GetPosition();
    // Scale stays 1 so the pose can be inverted even when the object is scaled to zero; the scale
    // then ends up in the fixture's corners.
    return Matrix4x4::TRS({p.x, p.y, 0}, Quaternion::Euler(0, 0, t->GetRotation().EulerAngles().z),
                          {1, 1, 1});
}

// Bodies resting on a shape that goes away must not sleep on in the air.
void WakeTouching(b2Body* body) {
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        if (edge->contact->IsTouching()) edge->other->SetAwake(true);
    }
}

}  // namespace

void BoxCollider2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(this);
}

void BoxCollider2D::OnDisable() {
    Release();
}

void BoxCollider2D::DropFixture() {
    if (fixture_) {
        // A collider's own static body is created without user data, so the pointer is null there
        // and no mass needs updating.
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(fixtureBody_->GetUserData().pointer))
            rb->massDirty_ = true;
        // Must come before DestroyFixture, which also destroys the contacts this walks through. It
        // covers the whole body's contacts, not just this fixture's.
        WakeTouching(fixtureBody_);
        fixtureBody_->DestroyFixture(fixture_);
    }
    ForgetFixture();
}

void BoxCollider2D::Release() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return;
    w->Remove(this);
    // Comes before the static body is destroyed, because the fixture may sit on that body and
    // DropFixture still uses it.
    DropFixture();
    if (ownBody_) w->World()->DestroyBody(ownBody_);
    ownBody_ = nullptr;
}

// Searches from the collider's own entity upwards and takes the first match. A Rigidbody2D that is
// disabled or has no body yet is passed over, so an ancestor further up can be chosen instead.
Rigidbody2D* BoxCollider2D::GetAttachedRigidbody() const {
    for (const Entity* e = GetEntity(); e; e = e->GetParent()) {
        for (Rigidbody2D* rb : e->GetComponents<Rigidbody2D>()) {
            if (rb->IsActiveAndEnabled() && rb->GetBody()) return rb;
        }
    }
    return nullptr;
}

bool BoxCollider2D::OverlapPoint(Vector2 point) const {
    const Transform* t = GetTransform();
    const Vector3 s = t->GetLossyScale();
    // A flattened box has no area, and its transform cannot be inverted to map the point back.
    if (s.x == 0 || s.y == 0) return false;
    // Using the transform's own z keeps the point in the object's plane. In local space the test
    // is a plain box: size.x 2 with offset.x 0.5 covers x from -0.5 to 1.5.
    const Vector3 local = t->InverseTransformPoint({point.x, point.y, t->GetPosition().z});
    return std::fabs(local.x - offset.x) <= std::fabs(size.x) * 0.5f &&
           std::fabs(local.y - offset.y) <= std::fabs(size.y) * 0.5f;
}

Bounds BoxCollider2D::GetBounds() const {
    const Matrix4x4 m = GetTransform()->LocalToWorldMatrix();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    Vector3 lo, hi;
    for (int i = 0; i < 4; ++i) {
        const Vector3 p =
            m.MultiplyPoint({offset.x + (i & 1 ? hx : -hx), offset.y + (i & 2 ? hy : -hy), 0});
        // The first corner seeds both limits; starting from the zero defaults would stretch the
        // bounds to the world origin. Bits 0 and 1 of i select the x and y side, so a unit box
        // turned 45 degrees is about 1.414 wide.
        lo = i == 0 ? p : Vector3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = i == 0 ? p : Vector3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return Bounds::MinMax({lo.x, lo.y, lo.z}, {hi.x, hi.y, lo.z});
}

void BoxCollider2D::SyncBeforeStep() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return;
    const Transform* t = GetTransform();
    Rigidbody2D* rb = GetAttachedRigidbody();
    b2Body* body = nullptr;
    Matrix4x4 pose;
    if (rb) {
        if (ownBody_) {
            // Destroying a body also destroys its fixtures, so the pointer is cleared to keep
            // DropFixture from touching freed memory.
            if (fixtureBody_ == ownBody_) fixture_ = nullptr;
            w->World()->DestroyBody(ownBody_);
            ownBody_ = nullptr;
        }
        body = rb->GetBody();
        pose = BodyPose(rb->GetTransform());
    } else {
        pose = BodyPose(t);
        const Vector3 p = t->GetPosition();
        const float angle = t->GetRotation().EulerAngles().z * Mathf::Deg2Rad;
        if (!ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = {p.x, p.y};
            def.angle = angle;
            ownBody_ = w->World()->CreateBody(&def);
        } else if (ownBody_->GetPosition().x != p.x || ownBody_->GetPosition().y != p.y ||
                   std::fabs(ownBody_->GetAngle() - angle) > 1e-6f) {
            ownBody_->SetTransform({p.x, p.y}, angle);
        }
        body = ownBody_;
    }
    // The box's corners in the body's space (scale and child placement included).
    const Matrix4x4 rel = pose.Inverse() * t->LocalToWorldMatrix();
    float corners[8];
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const float lx[4] = {-hx, hx, hx, -hx}, ly[4] = {-hy, -hy, hy, hy};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = rel.MultiplyPoint({offset.x + lx[i], offset.y + ly[i], 0});
        corners[2 * i] = p.x;
        corners[2 * i + 1] = p.y;
    }
    const float material[3] = {friction, bounciness, isTrigger ? 1.0f : 0.0f};
    bool same = fixture_ && fixtureBody_ == body;
    // Corners are compared with a small tolerance so that rounding in the matrix product does not
    // rebuild the fixture, which would discard its contacts.
    for (int i = 0; same && i < 8; ++i)
        same = std::fabs(corners[i] - shape_[i]) <= 1e-6f;
    for (int i = 0; same && i < 3; ++i)
        same = material[i] == material_[i];
    if (same) return;

    DropFixture();
    // Remembers the raw inputs of this build for the comparison above, including a negative
    // friction that is only raised to 0 in the fixture definition.
    std::copy(corners, corners + 8, shape_);
    std::copy(material, material + 3, material_);
    // Box2D merges corners closer than its slop; such a box has no shape to simulate
    // (it still answers OverlapPoint).
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const float dx = corners[2 * j] - corners[2 * i],
                    dy = corners[2 * j + 1] - corners[2 * i + 1];
        if (std::sqrt(dx * dx + dy * dy) < 4 * b2_linearSlop) return;
    }
    b2Vec2 points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = {corners[2 * i], corners[2 * i + 1]};
    b2PolygonShape shape;
    // Set computes a convex hull, so the reversed corner order of a mirrored object needs no
    // special handling.
    shape.Set(points, 4);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1;
    def.friction = std::max(friction, 0.0f);
    def.restitution = std::max(bounciness, 0.0f);
    def.isSensor = isTrigger;
    // Lets code that is handed the fixture find the collider it came from.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = body->CreateFixture(&def);
    fixtureBody_ = body;
    // The body gained a shape, so its mass must be worked out again; a static body needs no such
    // mark.
    if (rb) rb->massDirty_ = true;
}

}  // namespace tw
