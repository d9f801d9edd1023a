#pragma once
// Pins a UI element to a screen corner with a margin, and sizes an invisible touch area
// around it (bigger than the element, for small fingers). Lays out on the first frame,
// and every frame unless RunOnlyOnce. Placement is by anchors, so a window resize keeps
// the element in its corner without a new layout.

#include "platform/core/TypeInfo.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

// The corner. LeftMiddle and RightMiddle are accepted but placed like RightTop.
enum class Position {
    LeftTop = 0,
    RightTop = 1,
    LeftBottom = 2,
    RightBottom = 3,
    LeftMiddle = 4,
    RightMiddle = 5,
};
TW_DECLARE_ENUM(Position)

// How far the touch area reaches beyond the element.
enum class BoxColliderExtension {
    None = 0,                  // the element's size
    Equally = 1,               // BoxColliderExtensionPart of the size added on each side
    FillCorner = 2,            // grown by the margins towards the corner
    EquallyAndFillCorner = 3,  // grown by the margins on every side
};
TW_DECLARE_ENUM(BoxColliderExtension)

class UICornerLayoutBase : public Component {
    TW_OBJECT(UICornerLayoutBase, Component)
public:
    // Designer-set.
    Position PositionLayout = Position::LeftBottom;
    // Distance of the element's outer corner from the screen edges, parent units.
    Vector2 DefaultMarginSize{10, 10};
    BoxColliderExtension ColliderExtensionMode = BoxColliderExtension::None;
    // For Equally: the fraction of the size added on each side.
    float BoxColliderExtensionPart = 0.1f;
    bool RunOnlyOnce = true;

    virtual void Redraw() = 0;

    // The anchor point of a corner: LeftTop (0, 1), RightTop (1, 1), LeftBottom (0, 0),
    // RightBottom (1, 0); the middle ones (1, 1).
    static Vector2 AnchorOf(Position position);

protected:
    UICornerLayoutBase() = default;
    void Start() override { Redraw(); }
    void Update() override;
};

}  // namespace tw
