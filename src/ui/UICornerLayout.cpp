/*
 * Pins a rect transform to a corner of its parent and sizes a child image around it as the touch
 * area. OnCreate caches the transform, Start makes sure the child exists and then lets the base
 * run the first layout, and Redraw sets the anchors before ExtendCollider reads them back. Without
 * a RectTransform, Start and Redraw return early.
 */
#include "ui/UICornerLayout.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIImage.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"

namespace tw {

TW_REGISTER_TYPE(UICornerLayout) {
    type.Field("ForManipulations", &UICornerLayout::ForManipulations);
}

void UICornerLayout::OnCreate() {
    _widget = GetEntity()->GetRectTransform();
    if (!_widget.Get()) Log::Error("UICornerLayout: I can not find RectTransform", this);
}

void UICornerLayout::Start() {
    if (!_widget.Get()) return;
    // Must come before the base Start, whose Redraw already sizes this child.
    if (!ForManipulations.Get()) {
        Entity* area = Entity::Create("ForManipulations", GetEntity(), true);
        area->GetTransform()->SetLocalScale({1, 1, 1});
        UIImage* image = area->AddComponent<UIImage>();
        image->color = Color(0, 0, 0, 0);
        ForManipulations = image;
    }
    UICornerLayoutBase::Start();
}

void UICornerLayout::Redraw() {
    RectTransform* widget = _widget.Get();
    if (!widget) return;
    const Vector2 anchor = AnchorOf(PositionLayout);
    widget->SetAnchorMin(anchor);
    widget->SetAnchorMax(anchor);
    const Vector2 size = widget->GetSizeDelta();
    const Vector2 pivot = widget->GetPivot();
    const Vector2 m = DefaultMarginSize;
    // The first term offsets the pivot so that the element's own corner lands on the margin; the
    // second points the margin inward, 1 - 2 * 1 = -1 at the right edge.
    widget->SetAnchoredPosition(
        {(pivot.x - anchor.x) * size.x + m.x * (1 - 2 * anchor.x),
         (pivot.y - anchor.y) * size.y + m.y * (anchor.y == 1 ? -1.0f : 1.0f)});
    ExtendCollider(size, m);
}

void UICornerLayout::ExtendCollider(Vector2 size, Vector2 margin) {
    UIImage* image = ForManipulations.Get();
    RectTransform* area = image ? image->GetEntity()->GetRectTransform() : nullptr;
    if (!area) return;
    Vector2 anchor{0.5f, 0.5f};
    Vector2 position;
    Vector2 areaSize = size;
    switch (ColliderExtensionMode) {
        case BoxColliderExtension::None:
            break;
        case BoxColliderExtension::Equally:
            // With a part of 0.1, a width of 100 becomes 120, 10 more on each side.
            areaSize = size * (2 * BoxColliderExtensionPart + 1);
            break;
        case BoxColliderExtension::FillCorner: {
            const Vector2 own = _widget->GetAnchorMin();
            // The area hangs on the element's opposite corner and, with a centred pivot, grows
            // only towards the screen corner: at RightTop, 100 x 50 with margin 10 gives 110 x 60
            // at (55, 30) from the bottom left.
            areaSize = size + margin;
            anchor = {1 - own.x, 1 - own.y};
            position = {(0.5f - (1 - own.x)) * areaSize.x, (0.5f - (1 - own.y)) * areaSize.y};
            break;
        }
        case BoxColliderExtension::EquallyAndFillCorner:
            areaSize = size + margin * 2.0f;
            break;
    }
    area->SetAnchorMin(anchor);
    area->SetAnchorMax(anchor);
    area->SetAnchoredPosition(position);
    area->SetSizeDelta(areaSize);
}

}  // namespace tw
