#pragma once
// Stacks the active children of its object from the top down, in sibling order, with
// `spacing` between them and `padding` inside its rectangle (lists, settings screens).
// Each child's height is its preferred height (LayoutUtility) when childControlHeight,
// else its own; its width fills the rectangle (minus the padding) when
// childForceExpandWidth, else is its preferred or own width placed by childAlignment.
// Children are re-anchored to the top-left corner. Done every frame after Update
// (LateUpdate), and at once with LayoutNow.

#include "platform/core/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/text/TextLayout.h"

namespace tw {

struct RectOffset {
    TW_RECORD(RectOffset)
public:
    float left = 0, right = 0, top = 0, bottom = 0;
};

class VerticalLayoutGroup final : public Component {
    TW_OBJECT(VerticalLayoutGroup, Component)
public:
    VerticalLayoutGroup() = default;

    // Designer-set.
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;  // horizontal placement
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;

    // The rows' total height with the padding and spacing, canvas units.
    float GetPreferredHeight() const;
    void LayoutNow();

protected:
    void LateUpdate() override;
};

}  // namespace tw
