/*
 * Ties a Box2D body to its component and transform in both directions. Before a step the settings,
 * and a transform moved from outside, go into the body; after it the body's pose goes into the
 * transform. writtenStamp_ holds the transform's ChainStamp from when the two last agreed, which
 * is how an outside move is told from the physics' own write. Mass is handled apart, through
 * massDirty_, because it depends on fixtures that are synced after the bodies.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_ENUM(RigidbodyType2D, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2})

TW_REGISTER_TYPE(Rigidbody2D) {
    type.Field("bodyType", &Rigidbody2D::bodyType);
    type.Field("mass", &Rigidbody2D::mass);
    type.Field("gravityScale", &Rigidbody2D::gravityScale);
    type.Field("linearDrag", &Rigidbody2D::linearDrag);
    type.Field("angularDrag", &Rigidbody2D::angularDrag);
    type.Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

namespace {

// A value outside the enum falls through to dynamic.
b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

float RotationZRadians(const Transform* t) {
    return t->GetRotation().EulerAngles().z * Mathf::Deg2Rad;
}

}  // namespace

void Rigidbody2D::OnEnable() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || body_) return;
    const Transform* t = GetTransform();
    const Vector3 p = t->GetPosition();
    b2BodyDef def;
    def.type = ToBox2D(bodyType);
    def.position = {p.x, p.y};
    def.angle = RotationZRadians(t);
    def.gravityScale = gravityScale;
    // Negative drag is raised to 0, since negative damping would speed the body up.
    def.linearDamping = std::max(linearDrag, 0.0f);
    def.angularDamping = std::max(angularDrag, 0.0f);
    def.fixedRotation = freezeRotation;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = w->World()->CreateBody(&def);
    appliedType_ = bodyType;
    // The body starts at the transform's pose, so recording the stamp here keeps the first sync
    // from teleporting it.
    writtenStamp_ = t->ChainStamp();
    // The body has no fixtures yet; UpdateMass sets its mass once the colliders have been synced.
    massDirty_ = true;
    w->Add(this);
}

void Rigidbody2D::OnDisable() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return;
    w->Remove(this);
    if (body_) w->World()->DestroyBody(body_);  // its fixtures and joints go with it
    body_ = nullptr;
}

// Without a body only the field changes, and OnEnable applies it later. Passing false makes a
// static body dynamic too.
void Rigidbody2D::SetIsKinematic(bool kinematic) {
    bodyType = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
    if (!body_ || bodyType == appliedType_) return;
    body_->SetType(ToBox2D(bodyType));
    appliedType_ = bodyType;
    // Box2D's SetType recomputes the mass from the fixtures, so the mass set on the component has
    // to be applied again.
    massDirty_ = true;
    if (kinematic) {
        // Physics stops moving it: no drift from the speed it had.
        body_->SetLinearVelocity({0, 0});
        body_->SetAngularVelocity(0);
    }
    body_->SetAwake(true);
}

Vector2 Rigidbody2D::GetVelocity() const {
    if (!body_) return {};
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::GetAngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::AddForce(Vector2 force) {
    // The true wakes a sleeping body, which would otherwise ignore the force. Box2D applies forces
    // and impulses to dynamic bodies only.
    if (body_) body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddImpulse(Vector2 impulse) {
    if (body_) body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

Vector2 Rigidbody2D::GetPosition() const {
    if (!body_) return GetTransform()->GetPosition().XY();
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::GetRotation() const {
    // Box2D does not wrap its angle: after two full turns from 0 the body reads 720.
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : GetTransform()->GetEulerAngles().z;
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

// Needs a body; SyncBeforeStep checks for one before calling.
void Rigidbody2D::Teleport() {
    const Transform* t = GetTransform();
    const Vector3 p = t->GetPosition();
    body_->SetTransform({p.x, p.y}, RotationZRadians(t));
    if (bodyType != RigidbodyType2D::Static) body_->SetAwake(true);
    writtenStamp_ = t->ChainStamp();
}

void Rigidbody2D::SyncBeforeStep() {
    if (!body_) return;
    // The field was written directly. Static is applied here because SetIsKinematic can only
    // choose between kinematic and dynamic.
    if (bodyType != appliedType_) {
        if (bodyType == RigidbodyType2D::Static) {
            body_->SetType(b2_staticBody);
            appliedType_ = bodyType;
            massDirty_ = true;
        } else {
            SetIsKinematic(bodyType == RigidbodyType2D::Kinematic);
        }
    }
    if (body_->GetGravityScale() != gravityScale) body_->SetGravityScale(gravityScale);
    body_->SetLinearDamping(std::max(linearDrag, 0.0f));
    body_->SetAngularDamping(std::max(angularDrag, 0.0f));
    if (body_->IsFixedRotation() != freezeRotation) body_->SetFixedRotation(freezeRotation);
    if (mass != appliedMass_) massDirty_ = true;
    // A stamp other than the recorded one means that something besides SyncAfterStep moved the
    // transform or its parents.
    if (GetTransform()->ChainStamp() != writtenStamp_) Teleport();
}

void Rigidbody2D::UpdateMass() {
    if (!body_ || !massDirty_) return;
    massDirty_ = false;
    appliedMass_ = mass;
    // Only dynamic bodies have a mass in Box2D. The flag may be cleared here because a later
    // change to dynamic sets it again.
    if (body_->GetType() != b2_dynamicBody) return;
    const bool fixedRotation = body_->IsFixedRotation();
    // Goes back to the fixtures' own values first, so that the scaling below starts from the
    // current shapes and not from the mass set last time.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    const float m = std::max(mass, 0.0001f);
    if (md.mass > 0) {
        // Inertia grows in proportion to mass: if the fixtures give 2 kg and an inertia of 0.8, a
        // mass of 6 gives 0.8 * 6 / 2 = 2.4. The centre of mass stays where the shapes put it.
        md.I *= m / md.mass;
    } else {
        // Without mass from fixtures the body is a point mass at its origin; with zero inertia,
        // torque does not turn it.
        md.center = {0, 0};
        md.I = 0;
    }
    md.mass = m;
    body_->SetMassData(&md);
    if (fixedRotation) body_->SetFixedRotation(true);
}

void Rigidbody2D::SyncAfterStep() {
    if (!body_ || body_->GetType() == b2_staticBody) return;
    Transform* t = GetTransform();
    const b2Vec2 p = body_->GetPosition();
    const Vector3 now = t->GetPosition();
    const float angle = body_->GetAngle() * Mathf::Rad2Deg;
    bool moved = false;
    // A body at rest compares equal and writes nothing, so its transform's stamp stays as it was.
    // z comes from the transform, as the physics has none.
    if (now.x != p.x || now.y != p.y) {
        t->SetPosition({p.x, p.y, now.z});
        moved = true;
    }
    if (!freezeRotation) {
        const float current = t->GetEulerAngles().z;
        // Compares angles modulo a full turn: 350 in the transform and -10 in the body differ by
        // 360, whose remainder is 0, so nothing is written. The tolerance absorbs rounding from
        // the quaternion conversion.
        const float diff = std::remainder(current - angle, 360.0f);
        if (std::fabs(diff) > 1e-4f) {
            // The new rotation is about z alone; a tilt about x or y is replaced by 0.
            t->SetRotation(Quaternion::Euler(0, 0, angle));
            moved = true;
        }
    }
    // Records the physics' own write, which would otherwise look like an outside move and cause a
    // teleport at the next step.
    if (moved) writtenStamp_ = t->ChainStamp();
}

}  // namespace tw
