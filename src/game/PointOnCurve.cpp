/*
 * Places points on a Bezier curve by parameter and, for the offset kind, moves a scene object to
 * the result. The base call clamps and samples the curve; the override adds its offset, reuses
 * that call, then converts the world point for its parent through a one-entry matrix cache shared
 * by all instances.
 */
#include "game/PointOnCurve.h"

#include "game/BezierCurve.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"
#include "platform/core/TypeBuilder.h"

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

namespace {

// The candidates of one pen share a parent and move together: keep that parent's
// world-to-local matrix while its chain of transforms is unchanged.
Vector3 ToParentFrame(Transform* parent, Vector3 world) {
    static const Transform* cachedParent = nullptr;
    static uint64_t cachedStamp = 0;
    static Matrix4x4 inverse;
    uint64_t stamp = parent->ChainStamp();
    // A stamp of 0 never counts as a hit, so the matrix is then computed on every call.
    if (parent != cachedParent || stamp != cachedStamp || stamp == 0) {
        inverse = parent->WorldToLocalMatrix();
        cachedParent = parent;
        cachedStamp = stamp;
    }
    return inverse.MultiplyPoint(world);
}

}  // namespace

void PossiblePointOnCurve::UpdatePosition(float t) {
    // With Offset 0.1 and t 0.95 the sum 1.05 is clamped to T = 1.
    PointOnCurve::UpdatePosition(Offset + t);
    Transform* self = GetTransform();
    if (!self || !Curve) return;
    Transform* parent = self->GetParent();
    self->SetLocalPosition(parent ? ToParentFrame(parent, PositionOnCurve) : PositionOnCurve);
}

}  // namespace tw
