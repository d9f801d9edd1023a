/*
 * Maps a corner to its anchor point, registers the layout's settings and decides whether the
 * layout repeats. The base's Start does the first Redraw; Update repeats it every frame unless
 * RunOnlyOnce is set, so only then are later changes to size or settings left for an explicit
 * Redraw.
 */
#include "ui/UICornerLayoutBase.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_ENUM(Position, {"LeftTop", 0}, {"RightTop", 1}, {"LeftBottom", 2}, {"RightBottom", 3},
                 {"LeftMiddle", 4}, {"RightMiddle", 5})
TW_REGISTER_ENUM(BoxColliderExtension, {"None", 0}, {"Equally", 1}, {"FillCorner", 2},
                 {"EquallyAndFillCorner", 3})
TW_REGISTER_TYPE(UICornerLayoutBase) {
    type.Field("PositionLayout", &UICornerLayoutBase::PositionLayout)
        .Field("DefaultMarginSize", &UICornerLayoutBase::DefaultMarginSize)
        .Field("ColliderExtensionMode", &UICornerLayoutBase::ColliderExtensionMode)
        .Field("BoxColliderExtensionPart", &UICornerLayoutBase::BoxColliderExtensionPart)
        .Field("RunOnlyOnce", &UICornerLayoutBase::RunOnlyOnce);
}

// x runs from left to right and y from bottom to top.
Vector2 UICornerLayoutBase::AnchorOf(Position position) {
    switch (position) {
        case Position::LeftTop:
            return {0, 1};
        case Position::LeftBottom:
            return {0, 0};
        case Position::RightBottom:
            return {1, 0};
        default:
            return {1, 1};  // RightTop, and the middles have no placement of their own
    }
}

void UICornerLayoutBase::Update() {
    if (!RunOnlyOnce) Redraw();
}

}  // namespace tw
