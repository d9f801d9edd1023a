/*
 * Computes a rectangle and its local position from anchors, pivot, size delta and anchored
 * position. Nothing is cached here: GetRect asks the parent for its rectangle, which asks its own
 * parent, up to the first ancestor that is no RectTransform. The setters work backwards from a
 * wanted edge, size or position to the stored fields, then call Touch().
 */
#include "platform/scene/RectTransform.h"

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"

namespace tw {

TW_REGISTER_TYPE(RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin_);
    type.Field("anchorMax", &RectTransform::anchorMax_);
    type.Field("pivot", &RectTransform::pivot_);
    type.Field("sizeDelta", &RectTransform::sizeDelta_);
    type.Field("anchoredPosition", &RectTransform::anchoredPosition_);
}

Rect RectTransform::ParentRect() const {
    Transform* parent = GetParent();
    if (parent && parent->IsRect()) return static_cast<RectTransform*>(parent)->GetRect();
    return {};
}

// With a parent 800 wide, anchors 0.25 to 0.75 and a size delta of 100, the width is 400 + 100 =
// 500; a pivot of 0.5 puts the left edge at -250.
Rect RectTransform::GetRect() const {
    Rect parent = ParentRect();
    Vector2 size{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// With parent.x -400, width 800, anchors 0.25 to 0.75 and pivot 0, the reference is -400 + 200 =
// -200; an anchored position of 10 gives -190.
Vector3 RectTransform::ComputeLocalPosition() const {
    Rect parent = ParentRect();
    Vector2 ref{
        parent.x + parent.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
        parent.y + parent.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
    return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition_.z};
}

// Moves the anchored position by the difference, leaving anchors and size alone: going from -190
// to -150 turns 10 into 50.
void RectTransform::SetLocalPositionFromLayout(Vector3 p) {
    Vector3 current = ComputeLocalPosition();
    anchoredPosition_.x += p.x - current.x;
    anchoredPosition_.y += p.y - current.y;
    localPosition_.z = p.z;
    Touch();
}

Vector2 RectTransform::GetOffsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

// Keeps the opposite corner in place. With size delta 100, pivot 0.5 and anchored position 0,
// moving the minimum from -50 to -30 gives size delta 80 and position 10, so the maximum stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - GetOffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
    Touch();
}

Vector2 RectTransform::GetOffsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - GetOffsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Touch();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Rect parent = ParentRect();
    float parentSize = i == 0 ? parent.width : parent.height;
    // GetRect's size formula solved for the delta: 300 wide in an 800 wide parent with anchors 0
    // to 1 gives -500.
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    Touch();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = GetRect();
    Matrix4x4 m = LocalToWorldMatrix();
    corners[0] = m.MultiplyPoint({r.XMin(), r.YMin(), 0});
    corners[1] = m.MultiplyPoint({r.XMin(), r.YMax(), 0});
    corners[2] = m.MultiplyPoint({r.XMax(), r.YMax(), 0});
    corners[3] = m.MultiplyPoint({r.XMax(), r.YMin(), 0});
}

void RectTransform::StretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    Touch();
}

}  // namespace tw
