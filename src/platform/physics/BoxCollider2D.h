#pragma once
// A box-shaped 2D collider: `size` (world units before the object's scale) centred at
// `offset` in the object's space. It shapes the nearest enabled Rigidbody2D on its
// object or an ancestor; without one it is a static shape that follows its object.
// The collider exists for the physics while enabled and active; `isTrigger` boxes take
// no part in contacts. OverlapPoint answers from the transform at once, whatever the
// physics did last.

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

class b2Body;
class b2Fixture;

namespace tw {

class Rigidbody2D;

class BoxCollider2D final : public Component {
    TW_OBJECT(BoxCollider2D, Component)
public:
    BoxCollider2D() = default;

    // Designer-set.
    Vector2 size{1, 1};
    Vector2 offset;
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0;

    // The body this collider shapes now, or none (a static shape of its own).
    Rigidbody2D* GetAttachedRigidbody() const;
    // Whether the box contains `point` (world units; edges inside, rotation and scale
    // count).
    bool OverlapPoint(Vector2 point) const;
    // The world box around the collider (z size 0).
    Bounds GetBounds() const;

    // Engine internals.
    void SyncBeforeStep();
    void ForgetFixture() {
        fixture_ = nullptr;
        fixtureBody_ = nullptr;
    }
    void Release();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Takes the fixture off its body (its mass is worked out again, what touched it
    // wakes) and forgets it.
    void DropFixture();

    b2Fixture* fixture_ = nullptr;
    b2Body* fixtureBody_ = nullptr;
    b2Body* ownBody_ = nullptr;  // static body when no Rigidbody2D is attached
    float shape_[8] = {};        // corners in the body's space, as built
    float material_[3] = {};     // friction, bounciness, trigger
};

}  // namespace tw
