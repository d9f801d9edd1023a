#pragma once
// The corner layout of a rect transform element (see UICornerLayoutBase). The touch area
// is ForManipulations, a child image drawn fully transparent; one is made on the first
// frame when the designer gave none.
//
// Numbers, for an element w x h with pivot (px, py), corner anchor (ax, ay), margin
// (mx, my): anchored position ((px - ax) w + mx (1 - 2 ax), (py - ay) h + my (ay = 1 ? -1 : 1)).
// A 100 x 50 centred element at RightTop with margin 10 sits at (-60, -35).

#include "platform/core/Ref.h"
#include "ui/UICornerLayoutBase.h"

namespace tw {

class RectTransform;
class UIImage;

class UICornerLayout final : public UICornerLayoutBase {
    TW_OBJECT(UICornerLayout, UICornerLayoutBase)
public:
    UICornerLayout() = default;

    // Designer-set, or made on the first frame.
    Ref<UIImage> ForManipulations;

    void Redraw() override;

protected:
    void OnCreate() override;
    void Start() override;

private:
    void ExtendCollider(Vector2 size, Vector2 margin);

    Ref<RectTransform> _widget;
};

}  // namespace tw
