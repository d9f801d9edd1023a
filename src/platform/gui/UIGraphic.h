#pragma once
// The base of the toolkit's canvas graphics (UIImage, UIText): a colour, a raycast
// switch, and the tint that control transitions set (see UISelectable). The colour
// drawn is color x tint, with its alpha times the canvas groups' alpha.

#include "platform/gui/Canvas.h"
#include "platform/gui/RaycastTarget.h"
#include "platform/math/Color.h"

namespace tw {

class RectTransform;

class UIGraphic : public CanvasGraphic, public IRaycastTarget {
    TW_OBJECT(UIGraphic, CanvasGraphic)
public:
    // Designer-set.
    Color color = Color::White();
    bool raycastTarget = true;

    // Set by controls for their looks (colour tint transitions); white by default.
    Color GetTint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    // What is drawn now: color x tint, alpha times the canvas groups above.
    Color DrawColor() const;

    RectTransform* GetRectTransform() const;
    // Screen pixels per canvas unit on this graphic (the canvas scale times any scale
    // of its own and its parents'); 1 without a rect transform.
    float PixelScale() const;

    // Gives the rectangle the content's own size; nothing by default.
    virtual void SetNativeSize() {}

    bool IsRaycastTarget() const override { return raycastTarget; }
    // Inside its rectangle (rotation and scale count).
    bool HitTest(Vector2 screenPoint) const override;

protected:
    UIGraphic() = default;

private:
    Color tint_ = Color::White();
};

}  // namespace tw
