/*
 * Turns pointer positions into a value and the value into anchors. A down or a drag goes to
 * FollowPointer, which measures the pointer along the track as a fraction from 0 to 1;
 * SetNormalizedValue turns that into a value and Set clamps it, redraws and notifies. The grip
 * offset is taken at the down and added again at each drag step. What was last drawn is
 * remembered, so LateUpdate can catch fields written directly, and that path redraws without
 * notifying.
 */
#include "platform/gui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/gui/Canvas.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"

namespace tw {

TW_REGISTER_ENUM(SliderDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2},
                 {"TopToBottom", 3})

TW_REGISTER_TYPE(Slider) {
    type.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("onValueChanged", &Slider::onValueChanged);
}
TW_REGISTER_OPERATION(Slider, SetValue)

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft
               ? 0
               : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

// std::clamp needs the lower bound first, so bounds given the wrong way round are sorted here.
// With bounds 0 and 10 and wholeNumbers, 12.3 becomes 10 and 3.5 becomes 4.
float Slider::Clamp(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::GetNormalizedValue() const {
    // Equal bounds would divide by zero.
    if (maxValue == minValue) return 0;
    // Also holds for a falling range: with minValue 10, maxValue 0 and value 4 it is -6 / -10 =
    // 0.6.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
    const float clamped = Clamp(v);
    const bool changed = clamped != value;
    value = clamped;
    // Redrawn even when the value stays the same, since a moved bound shifts its place on the
    // track, and before the handlers run, so they see the new picture.
    UpdateVisuals();
    if (!changed || !notify) return;
    NotifyScope scope;
    ValueChanged.Raise(value);
    // The field is read again here, so if a ValueChanged listener set another value, these calls
    // get that newer one.
    InvokeCalls(onValueChanged, static_cast<double>(value));
}

void Slider::SetMinValue(float v) {
    minValue = v;
    // Passing the current value through Set applies the new bound: value 3 with a new minimum of 5
    // becomes 5 and notifies.
    Set(value, true);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    Set(value, true);
}

void Slider::UpdateVisuals() {
    shown_ = value;
    shownMin_ = minValue;
    shownMax_ = maxValue;
    const int axis = Axis();
    // Anchors run from the low edge of the track, so a reversed direction mirrors the fraction:
    // 0.25 with RightToLeft gives t = 0.75 and a fill from 0.75 to 1.
    const float t = Reversed() ? 1 - GetNormalizedValue() : GetNormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo = fill->GetAnchorMin(), hi = fill->GetAnchorMax();
        if (Reversed()) {
            lo[static_cast<size_t>(axis)] = t;
            hi[static_cast<size_t>(axis)] = 1;
        } else {
            lo[static_cast<size_t>(axis)] = 0;
            hi[static_cast<size_t>(axis)] = t;
        }
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo = handle->GetAnchorMin(), hi = handle->GetAnchorMax();
        lo[static_cast<size_t>(axis)] = t;
        hi[static_cast<size_t>(axis)] = t;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

RectTransform* Slider::Track() const {
    auto parentRect = [](RectTransform* r) -> RectTransform* {
        Entity* p = r && r->GetEntity() ? r->GetEntity()->GetParent() : nullptr;
        return p ? p->GetRectTransform() : nullptr;
    };
    if (RectTransform* t = parentRect(handleRect.Get())) return t;
    if (RectTransform* t = parentRect(fillRect.Get())) return t;
    return GetEntity() ? GetEntity()->GetRectTransform() : nullptr;
}

void Slider::FollowPointer(Vector2 screenPoint) {
    RectTransform* track = Track();
    if (!track) return;
    const int axis = Axis();
    const Rect r = track->GetRect();
    const float length = axis == 0 ? r.width : r.height;
    // A track without length cannot be divided by; the value stays as it is.
    if (length <= 0) return;
    // The screen point is used as a world position at the track's own depth.
    const Vector3 local = track->WorldToLocalMatrix().MultiplyPoint(
        {screenPoint.x, screenPoint.y, track->GetPosition().z});
    // Subtracting the rectangle's low edge gives the distance along the track. With r.x = -100,
    // width 200 and local.x = -50, that is 50, so t = 0.25.
    const float along =
        (axis == 0 ? local.x - r.x : local.y - r.y) + offset_[static_cast<size_t>(axis)];
    float t = std::clamp(along / length, 0.0f, 1.0f);
    if (Reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    UISelectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    // Cleared first, so a press beside the handle does not inherit the offset of an earlier grip.
    offset_ = {};
    RectTransform* handle = handleRect.Get();
    RectTransform* track = Track();
    if (handle && track && RectContainsScreenPoint(*handle, e.position)) {
        // Keep where on the handle it was taken.
        Vector3 corners[4];
        handle->GetWorldCorners(corners);
        // Corners 0 and 2 are taken as opposite ones, so their mean is the centre.
        const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        const Matrix4x4 toTrack = track->WorldToLocalMatrix();
        const Vector3 c = toTrack.MultiplyPoint(centre);
        const Vector3 p = toTrack.MultiplyPoint({e.position.x, e.position.y, centre.z});
        // Held in track units because FollowPointer adds it there. A centre at 60 taken at 64
        // gives -4, and 64 - 4 = 60 leaves the handle where it was.
        offset_ = {c.x - p.x, c.y - p.y};
    }
    FollowPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // The event system sets the flag again at each press, so it has to be cleared each time.
    e.useDragThreshold = false;
}

void Slider::OnDrag(const PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    FollowPointer(e.position);
}

void Slider::LateUpdate() {
    UISelectable::LateUpdate();
    if (value != shown_ || minValue != shownMin_ || maxValue != shownMax_) {
        value = Clamp(value);
        UpdateVisuals();
    }
}

void Slider::OnEnable() {
    UISelectable::OnEnable();
    // Values loaded into the fields may lie outside the bounds; they are corrected before the
    // first drawing, without notifying.
    value = Clamp(value);
    UpdateVisuals();
}

}  // namespace tw
