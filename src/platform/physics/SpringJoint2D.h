#pragma once
// A spring between a point of this object and a point of `connectedBody` (or a fixed
// point of the world when that is none). The point of this object is `anchor` in its
// space, carried by its Rigidbody2D when it has one (else fixed where the object is);
// the other is `connectedAnchor` in the connected body's object's space, or in world
// units without a connected body. The spring pulls the points towards `distance`
// (world units) apart.
//
// Stiffness comes from `frequency` (oscillations per second of the lighter side) and
// `dampingRatio` (0 swings on, 1 settles without overshoot), so it does not depend on
// the masses; a frequency of 0 makes a rigid link of length `distance`. The joint
// exists while the component is enabled and its object active and at least one end is
// a dynamic body; changes of any field take effect at the next step.

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"

class b2Joint;

namespace tw {

class SpringJoint2D final : public Component {
    TW_OBJECT(SpringJoint2D, Component)
public:
    SpringJoint2D() = default;

    // Designer-set.
    Ref<Rigidbody2D> connectedBody;
    Vector2 anchor;
    Vector2 connectedAnchor;
    float distance = 0;
    float frequency = 1;
    float dampingRatio = 0;

    // The spring's current stiffness (N/m) and damping (N s/m), 0 without a joint.
    float GetStiffness() const;
    float GetDamping() const;
    bool HasJoint() const { return joint_ != nullptr; }

    // Engine internals.
    void SyncBeforeStep();
    void ForgetJoint() { joint_ = nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DestroyJoint();
    b2Joint* joint_ = nullptr;
    float built_[7] = {};  // anchors in the bodies' spaces, distance, rigid, as built
    const void* builtBodies_[2] = {};
};

}  // namespace tw
