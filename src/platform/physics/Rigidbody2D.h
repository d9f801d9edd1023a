#pragma once
// A 2D physics body on a scene object (see PhysicsWorld.h for the step). The body
// exists while the component is enabled and its object active; it starts where the
// transform is. Colliders on the object and on its children shape it.
//
// Body types: a dynamic body moves under gravity, forces, springs and contacts; a
// kinematic body moves only by its velocity or its transform and pushes dynamic bodies
// without being pushed; a static body never moves by itself.
//
// The settings below are plain fields, taken by the physics at every step.

#include "platform/core/TypeInfo.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

class b2Body;

namespace tw {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
TW_DECLARE_ENUM(RigidbodyType2D)

class Rigidbody2D final : public Component {
    TW_OBJECT(Rigidbody2D, Component)
public:
    Rigidbody2D() = default;

    // Designer-set.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;  // kilograms, dynamic bodies only; at least 0.0001
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    // Kinematic, or back to dynamic; takes effect at once (the body wakes up).
    void SetIsKinematic(bool kinematic);

    // World units per second; degrees per second. Zero without a body.
    Vector2 GetVelocity() const;
    void SetVelocity(Vector2 velocity);
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // A force (newtons) at the centre of mass until the next step, or an impulse
    // (newton seconds) at once.
    void AddForce(Vector2 force);
    void AddImpulse(Vector2 impulse);
    // Where the body is (its origin, world units) and its rotation about z (degrees).
    Vector2 GetPosition() const;
    float GetRotation() const;
    bool IsAwake() const;
    void WakeUp();

    // Engine internals: the Box2D body while it exists, and the step's steps.
    b2Body* GetBody() const { return body_; }
    void SyncBeforeStep();
    void UpdateMass();
    void SyncAfterStep();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Teleport();
    b2Body* body_ = nullptr;
    RigidbodyType2D appliedType_ = RigidbodyType2D::Dynamic;
    uint64_t writtenStamp_ = 0;
    float appliedMass_ = -1;
    bool massDirty_ = true;

    friend class BoxCollider2D;
};

}  // namespace tw
