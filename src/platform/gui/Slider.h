#pragma once
// A value between minValue and maxValue set by pressing or dragging along the control.
// The value follows the pointer from the moment it goes down (no drag threshold):
// pressing on the handle keeps the handle's offset from the pointer, pressing beside it
// jumps there. The track is the handle's parent (else the fill's parent, else the
// slider's own rectangle).
//
// Visuals follow the value: `fillRect` is anchored from the start of the track to the
// value, `handleRect` is anchored at the value (along the slider's direction; the
// other axis's anchors are kept).

#include <vector>

#include "platform/core/Multicast.h"
#include "platform/gui/UISelectable.h"
#include "platform/scene/Operations.h"

namespace tw {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
TW_DECLARE_ENUM(SliderDirection)

class Slider final : public UISelectable,
                     public IInitializePotentialDragHandler,
                     public IDragHandler {
    TW_OBJECT(Slider, UISelectable)
public:
    Slider() = default;

    // Designer-set.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;  // values are rounded to whole numbers
    float value = 0;
    std::vector<OperationCall> onValueChanged;  // called with the new value
    Event<float> ValueChanged;

    float GetValue() const { return value; }
    // Clamped (and rounded with wholeNumbers); notifies when it changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at minValue, 1 at maxValue.
    float GetNormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
    // Changing a bound keeps the value inside (which may notify).
    void SetMinValue(float v);
    void SetMaxValue(float v);

    void UpdateVisuals();

    void OnPointerDown(const PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

protected:
    void OnEnable() override;
    // A value (or bound) written straight into the fields shows from this frame on.
    void LateUpdate() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    RectTransform* Track() const;
    void FollowPointer(Vector2 screenPoint);
    int Axis() const;
    bool Reversed() const;

    Vector2 offset_;  // handle centre minus the pointer at the down, track units
    float shown_ = 0, shownMin_ = 0, shownMax_ = 1;
};

}  // namespace tw
