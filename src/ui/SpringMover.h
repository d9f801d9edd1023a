#pragma once
// Moves its scene object's local position towards Target like a critically damped
// spring of the given Strength (per second), in unscaled time, and removes itself once
// it is there (within 0.01 units). One per object: a new move reuses the running one.

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

class Entity;

class SpringMover final : public Component {
    TW_OBJECT(SpringMover, Component)
public:
    SpringMover() = default;

    Vector3 Target;
    float Strength = 15;

    // Starts (or retargets) the move of `entity` to `target`.
    static SpringMover* Begin(Entity* entity, Vector3 target, float strength);

protected:
    void Update() override;

private:
    Vector3 _velocity;
};

}  // namespace tw
