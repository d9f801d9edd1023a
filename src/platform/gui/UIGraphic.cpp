/*
 * Gives canvas graphics their drawn colour, screen scale and default rectangle hit test, all
 * worked out on each call from the entity's current state.
 */
#include "platform/gui/UIGraphic.h"

#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"

namespace tw {

TW_REGISTER_TYPE(UIGraphic) {
    type.Field("color", &UIGraphic::color).Field("raycastTarget", &UIGraphic::raycastTarget);
}

Color UIGraphic::DrawColor() const {
    Color c = color * tint_;
    c.a *= CanvasGroup::GroupAlpha(GetEntity());
    return c;
}

RectTransform* UIGraphic::GetRectTransform() const {
    Entity* e = GetEntity();
    return e ? e->GetRectTransform() : nullptr;
}

float UIGraphic::PixelScale() const {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return 1;
    const Matrix4x4 m = rect->LocalToWorldMatrix();
    // The length of the local y axis on screen, so turning the graphic does not change it: scaled
    // by 2 and turned a quarter, (-2, 0) still gives 2.
    return std::hypot(m.m[1][0], m.m[1][1]);
}

bool UIGraphic::HitTest(Vector2 screenPoint) const {
    const RectTransform* rect = GetRectTransform();
    return rect && RectContainsScreenPoint(*rect, screenPoint);
}

}  // namespace tw
