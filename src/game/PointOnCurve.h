#pragma once
// A point bound to a curve parameter: T in [0, 1] and the curve's world position there.

#include "platform/scene/Component.h"
#include "platform/math/Vector.h"

namespace tw {

class BezierCurve;

class PointOnCurve : public Component {
    TW_OBJECT(PointOnCurve, Component)
public:
    Ref<BezierCurve> Curve;
    float T = 0;
    Vector3 PositionOnCurve;

    // Without a curve: nothing. Otherwise T = clamp(t, 0, 1) and PositionOnCurve the
    // curve's point there; no scene object moves.
    virtual void UpdatePosition(float t);
    void UpdatePosition() { UpdatePosition(T); }
};

// A point held at a fixed parameter offset ahead of the parameter it is given, and
// placed there in the scene.
class PossiblePointOnCurve : public PointOnCurve {
    TW_OBJECT(PossiblePointOnCurve, PointOnCurve)
public:
    float Offset = 0;

    using PointOnCurve::UpdatePosition;
    // Stores clamp(Offset + t, 0, 1) and moves its object there. The world point is
    // converted into the parent's frame, so the candidates may hang under any parent.
    void UpdatePosition(float t) override;
};

}  // namespace tw
