#pragma once
// The transform of UI objects: a rectangle placed by anchors inside the parent's
// rectangle. Anchors and pivot are normalised (0..1); sizes and positions are in the
// parent's local units (canvas units for UI).
//
// The anchored position is the pivot's offset from the anchor reference point
// (the anchor rectangle interpolated by the pivot); the local position follows from it,
// so when a parent's rectangle changes, children keep their anchored positions.

#include "platform/math/Rect.h"
#include "platform/scene/Transform.h"

namespace tw {

class RectTransform final : public Transform {
    TW_OBJECT(RectTransform, Transform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() : Transform(true) {}

    Vector2 GetAnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) {
        anchorMin_ = v;
        Touch();
    }
    Vector2 GetAnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) {
        anchorMax_ = v;
        Touch();
    }
    Vector2 GetPivot() const { return pivot_; }
    void SetPivot(Vector2 v) {
        pivot_ = v;
        Touch();
    }
    Vector2 GetSizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) {
        sizeDelta_ = v;
        Touch();
    }
    Vector2 GetAnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v) {
        anchoredPosition_ = v;
        Touch();
    }
    Vector2 GetOffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 GetOffsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space (its pivot at the origin).
    Rect GetRect() const;
    // Makes the rectangle `size` wide (or high) with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    void GetWorldCorners(Vector3 corners[4]) const;
    // Stretch over the whole parent (anchors 0..1, no offsets).
    void StretchToParent();

    // The local position derived from the anchors (z kept separately).
    Vector3 ComputeLocalPosition() const;
    void SetLocalPositionFromLayout(Vector3 p);

private:
    Rect ParentRect() const;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_;
};

}  // namespace tw
