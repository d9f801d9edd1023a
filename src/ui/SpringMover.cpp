/*
 * Glides an object to a point with a damped spring: Begin stores the goal on a component of that
 * object, and Update advances it each frame until it removes itself.
 */
#include "ui/SpringMover.h"

#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(SpringMover) {
    type.Field("Target", &SpringMover::Target).Field("Strength", &SpringMover::Strength);
}

SpringMover* SpringMover::Begin(Entity* entity, Vector3 target, float strength) {
    SpringMover* mover = entity->GetComponent<SpringMover>();
    // A reused mover keeps its _velocity, so retargeting in mid-move does not jerk.
    if (!mover) mover = entity->AddComponent<SpringMover>();
    mover->Target = target;
    mover->Strength = strength;
    return mover;
}

void SpringMover::Update() {
    RequestNextFrame();
    Transform* t = GetTransform();
    const float dt = static_cast<float>(Time::UnscaledDeltaTime());
    // Critically damped: x'' = -k^2 (x - target) - 2 k x', integrated exactly enough
    // for frame steps by the closed form of one step.
    const float k = Strength;
    const Vector3 offset = t->GetLocalPosition() - Target;
    const float e = std::exp(-k * dt);
    // With k 15, offset 1, no velocity and dt 0.1, temp is 1.5, e about 0.223, and the new offset
    // about 0.56.
    const Vector3 temp = (_velocity + offset * k) * dt;
    const Vector3 next = (offset + temp) * e;
    _velocity = (_velocity - temp * k) * e;
    t->SetLocalPosition(Target + next);
    // Position alone is not enough: a fast mover may be crossing the target.
    if (next.Magnitude() < 0.01f && _velocity.Magnitude() < 0.01f) {
        t->SetLocalPosition(Target);
        Destroy(this);
    }
}

}  // namespace tw
