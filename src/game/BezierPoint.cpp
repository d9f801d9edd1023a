/*
 * Keeps an anchor's two handles consistent and tells its curve when something moved. The handle
 * setters all end in MarkCurveDirty, while Update watches the anchor's world position, which can
 * change without passing through this class. Handles are stored in local space, so they follow the
 * object's rotation and scale when read through the global getters.
 */
#include "game/BezierPoint.h"

#include "game/BezierCurve.h"
#include "platform/scene/Transform.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_ENUM(HandleStyle, {"Connected", 0}, {"Broken", 1}, {"None", 2})

TW_REGISTER_TYPE(BezierPoint) {
    type.Field("curve", &BezierPoint::curve);
    type.Field("handleStyle", &BezierPoint::handleStyle);
    type.Field("handle1", &BezierPoint::handle1_);
    type.Field("handle2", &BezierPoint::handle2_);
}

Vector3 BezierPoint::position() const {
    Transform* t = GetTransform();
    return t ? t->GetPosition() : Vector3{};
}

void BezierPoint::Setposition(Vector3 world) {
    if (Transform* t = GetTransform()) t->SetPosition(world);
}

// Two signals for two caches: the revision invalidates the anchors that GetPointAt keeps, and the
// dirty flag invalidates the curve's length. Dropping either would leave one of them stale after a
// handle edit.
void BezierPoint::MarkCurveDirty() {
    ++revision_;
    if (curve) curve->SetDirty();
}

void BezierPoint::Sethandle1(Vector3 value) {
    if (!VectorsDiffer(handle1_, value)) return;
    handle1_ = value;
    // Connected keeps the handles opposite and equally long: setting (1, 0, 0) here makes the
    // other (-1, 0, 0). From None the other handle is left as it was.
    if (handleStyle == HandleStyle::Connected) {
        handle2_ = -value;
    } else if (handleStyle == HandleStyle::None) {
        handleStyle = HandleStyle::Broken;
    }
    MarkCurveDirty();
}

void BezierPoint::Sethandle2(Vector3 value) {
    if (!VectorsDiffer(handle2_, value)) return;
    handle2_ = value;
    if (handleStyle == HandleStyle::Connected) {
        handle1_ = -value;
    } else if (handleStyle == HandleStyle::None) {
        handleStyle = HandleStyle::Broken;
    }
    MarkCurveDirty();
}

Vector3 BezierPoint::globalHandle1() const {
    Transform* t = GetTransform();
    return t ? t->TransformPoint(handle1_) : handle1_;
}

Vector3 BezierPoint::globalHandle2() const {
    Transform* t = GetTransform();
    return t ? t->TransformPoint(handle2_) : handle2_;
}

// Converts to the local frame first, then goes through Sethandle1 so that mirroring, the style
// change and the dirty mark apply here too.
void BezierPoint::SetglobalHandle1(Vector3 world) {
    Transform* t = GetTransform();
    Sethandle1(t ? t->InverseTransformPoint(world) : world);
}

void BezierPoint::SetglobalHandle2(Vector3 world) {
    Transform* t = GetTransform();
    Sethandle2(t ? t->InverseTransformPoint(world) : world);
}

void BezierPoint::Update() {
    // An anchor moved by anything (animation, layout) makes its curve re-measure.
    if (!curve || curve->dirty()) return;
    Vector3 now = position();
    // While the curve is already dirty, lastPosition_ is not brought up to date. A move made in
    // that time is therefore noticed after the next measurement and causes one more.
    if (VectorsDiffer(now, lastPosition_)) {
        curve->SetDirty();
        lastPosition_ = now;
    }
}

}  // namespace tw
