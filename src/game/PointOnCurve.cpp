#include "game/PointOnCurve.h"

#include "game/BezierCurve.h"
#include "platform/Mathf.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(PointOnCurve) {
    type.Field("Curve", &PointOnCurve::Curve);
    type.Field("T", &PointOnCurve::T);
}

TW_REGISTER_TYPE(PossiblePointOnCurve) { type.Field("Offset", &PossiblePointOnCurve::Offset); }

void PointOnCurve::UpdatePosition(float t) {
    if (!Curve) return;
    T = Mathf::Clamp01(t);
    PositionOnCurve = Curve->GetPointAt(T);
}

void PossiblePointOnCurve::UpdatePosition(float t) {
    PointOnCurve::UpdatePosition(Offset + t);
    Transform* self = GetTransform();
    if (!self || !Curve) return;
    Transform* parent = self->GetParent();
    self->SetLocalPosition(parent ? parent->InverseTransformPoint(PositionOnCurve) : PositionOnCurve);
}

}  // namespace tw
