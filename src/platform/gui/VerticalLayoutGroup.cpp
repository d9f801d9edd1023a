/*
 * Measures and places an object's children as a column of rows. ForEachRow picks the children for
 * both GetPreferredHeight and LayoutNow, so the measured height and the placement count the same
 * rows. LayoutNow walks down from the top padding, and LateUpdate repeats it each frame,
 * overwriting the rows' anchors, sizes and positions.
 */
#include "platform/gui/VerticalLayoutGroup.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"
#include "platform/gui/LayoutElement.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"

namespace tw {

TW_REGISTER_TYPE(RectOffset) {
    type.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

TW_REGISTER_TYPE(VerticalLayoutGroup) {
    type.Field("padding", &VerticalLayoutGroup::padding)
        .Field("spacing", &VerticalLayoutGroup::spacing)
        .Field("childAlignment", &VerticalLayoutGroup::childAlignment)
        .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth);
}

namespace {

template <class F>
void ForEachRow(const Entity* e, F&& f) {
    if (!e) return;
    for (size_t i = 0; i < e->ChildCount(); ++i) {
        Entity* child = e->GetChild(i);
        RectTransform* rect = child->GetRectTransform();
        if (!child->ActiveSelf() || !rect || LayoutUtility::IgnoresLayout(*rect)) continue;
        f(*rect);
    }
}

}  // namespace

float VerticalLayoutGroup::GetPreferredHeight() const {
    float total = padding.top + padding.bottom;
    int rows = 0;
    ForEachRow(GetEntity(), [&](RectTransform& r) {
        total += childControlHeight ? LayoutUtility::GetPreferredHeight(r) : r.GetRect().height;
        ++rows;
    });
    // Spacing goes between rows only: three rows of 30 with spacing 5 and padding 10 above and
    // below give 120. Without rows just the padding remains.
    return total + spacing * static_cast<float>(std::max(rows - 1, 0));
}

void VerticalLayoutGroup::LayoutNow() {
    Entity* e = GetEntity();
    RectTransform* self = e ? e->GetRectTransform() : nullptr;
    if (!self) return;
    const float inner = self->GetRect().width - padding.left - padding.right;
    const int column = static_cast<int>(childAlignment) % 3;
    float y = padding.top;
    ForEachRow(e, [&](RectTransform& r) {
        // Height and width are read before the anchors change below, since moving the anchors of a
        // stretched child would change its rectangle.
        const float h =
            childControlHeight ? LayoutUtility::GetPreferredHeight(r) : r.GetRect().height;
        float w = r.GetRect().width;
        if (childForceExpandWidth) {
            w = inner;
        } else if (childControlWidth) {
            w = std::min(LayoutUtility::GetPreferredWidth(r), inner);
        }
        // With padding 10, inner 180 and a centred row 100 wide, x is 10 + 80 * 0.5 = 50.
        const float x = padding.left + (inner - w) * (column == 0   ? 0.0f
                                                      : column == 1 ? 0.5f
                                                                    : 1.0f);
        const Vector2 pivot = r.GetPivot();
        r.SetAnchorMin({0, 1});
        r.SetAnchorMax({0, 1});
        r.SetSizeDelta({w, h});
        // Positions the pivot, with y negative below the top edge: y 10, height 30 and pivot 0.5
        // give -25.
        r.SetAnchoredPosition({x + w * pivot.x, -y - h * (1 - pivot.y)});
        y += h + spacing;
    });
}

void VerticalLayoutGroup::LateUpdate() {
    LayoutNow();
}

}  // namespace tw
