/*
 * Keeps a Box2D distance joint matching the component's fields. Enabling only registers the
 * component; SyncBeforeStep finds the two bodies, turns the anchors into their local spaces and
 * builds the joint, or rebuilds it when bodies, anchors, length or rigidity changed. Stiffness and
 * damping are set again on each sync that keeps a joint, so they follow the masses without a
 * rebuild.
 */
#include "platform/physics/SpringJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(SpringJoint2D) {
    type.Field("connectedBody", &SpringJoint2D::connectedBody);
    type.Field("anchor", &SpringJoint2D::anchor);
    type.Field("connectedAnchor", &SpringJoint2D::connectedAnchor);
    type.Field("distance", &SpringJoint2D::distance);
    type.Field("frequency", &SpringJoint2D::frequency);
    type.Field("dampingRatio", &SpringJoint2D::dampingRatio);
}

void SpringJoint2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(this);
}

void SpringJoint2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Remove(this);
    DestroyJoint();
}

void SpringJoint2D::DestroyJoint() {
    PhysicsWorld* w = PhysicsWorld::Current();
    // When a body took the joint with it, ForgetJoint has already cleared joint_, so nothing is
    // destroyed twice.
    if (joint_ && w) w->World()->DestroyJoint(joint_);
    joint_ = nullptr;
}

float SpringJoint2D::GetStiffness() const {
    return joint_ ? static_cast<const b2DistanceJoint*>(joint_)->GetStiffness() : 0;
}

float SpringJoint2D::GetDamping() const {
    return joint_ ? static_cast<const b2DistanceJoint*>(joint_)->GetDamping() : 0;
}

void SpringJoint2D::SyncBeforeStep() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return;
    // This end: the object's own body, or the world where the object is.
    b2Body* a = w->Ground();
    for (Rigidbody2D* rb : GetEntity()->GetComponents<Rigidbody2D>()) {
        if (rb->IsActiveAndEnabled() && rb->GetBody()) {
            a = rb->GetBody();
            break;
        }
    }
    // Goes through world space because the end may be a body or the ground. For an unrotated,
    // unscaled object at (3, 2) and anchor (1, 0), the world point is (4, 2): local (1, 0) on a
    // body at (3, 2), but (4, 2) on the ground.
    const Vector3 worldA = GetTransform()->TransformPoint({anchor.x, anchor.y, 0});
    const b2Vec2 localA = a->GetLocalPoint({worldA.x, worldA.y});
    // The other end: the connected body, or a point of the world.
    b2Body* b = w->Ground();
    b2Vec2 localB{connectedAnchor.x, connectedAnchor.y};
    if (Rigidbody2D* other = connectedBody.Get()) {
        if (!other->IsActiveAndEnabled() || !other->GetBody()) {
            DestroyJoint();  // nothing to hold on to until that body is back
            return;
        }
        b = other->GetBody();
        const Vector3 worldB =
            other->GetTransform()->TransformPoint({connectedAnchor.x, connectedAnchor.y, 0});
        localB = b->GetLocalPoint({worldB.x, worldB.y});
    }
    // Between two ends that cannot move there is nothing to pull (and Box2D's solver
    // divides by their zero mass).
    if (a == b || (a->GetType() != b2_dynamicBody && b->GetType() != b2_dynamicBody)) {
        DestroyJoint();
        return;
    }
    // Written as a negation so that NaN counts as rigid too.
    const bool rigid = !(frequency > 0);
    const float length = std::max(distance, 0.0f);
    const float key[7] = {localA.x, localA.y, localB.x, localB.y, length, rigid ? 1.0f : 0.0f, 0};
    // Body addresses count only while joint_ is set, so a new body that reuses an old address
    // cannot pass for the old one.
    bool same = joint_ && builtBodies_[0] == a && builtBodies_[1] == b;
    for (int i = 0; same && i < 6; ++i)
        same = std::fabs(key[i] - built_[i]) <= 1e-5f;
    if (!same) {
        DestroyJoint();
        b2DistanceJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        def.localAnchorA = localA;
        def.localAnchorB = localB;
        def.length = length;
        // With distance 2, a rigid link has both limits at 2, while a spring may range from 0
        // upwards and is held by its stiffness alone.
        def.minLength = rigid ? length : 0.0f;
        def.maxLength = rigid ? length : FLT_MAX;
        def.collideConnected = false;
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        joint_ = w->World()->CreateJoint(&def);
        std::copy(key, key + 7, built_);
        builtBodies_[0] = a;
        builtBodies_[1] = b;
        // Creating a joint does not wake its bodies, and sleeping ones would not respond to it.
        a->SetAwake(true);
        b->SetAwake(true);
    }
    auto* spring = static_cast<b2DistanceJoint*>(joint_);
    float stiffness = 0, damping = 0;
    // A 1 kg body on the ground at frequency 1 gets (2 * pi)^2, about 39.5 N/m; a damping ratio of
    // 1 adds about 12.6 N s/m.
    if (!rigid)
        b2LinearStiffness(stiffness, damping, frequency, std::max(dampingRatio, 0.0f), a, b);
    spring->SetStiffness(stiffness);
    spring->SetDamping(damping);
}

}  // namespace tw
