/*
 * Recomputes a uniform local scale in each Update from the parent's scale, the rect's size and the
 * screen, and writes it when it differs.
 */
#include "ui/ReadableScale.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "ui/Stretch.h"

namespace tw {

TW_REGISTER_TYPE(ReadableScale) {
    type.Field("MinTextPixels", &ReadableScale::MinTextPixels);
    type.Field("SmallestFontSize", &ReadableScale::SmallestFontSize);
    type.Field("MaxScreenFraction", &ReadableScale::MaxScreenFraction);
}

float ReadableScale::WantedScale(float parentScale, Vector2 size, Vector2 screen) const {
    if (parentScale <= 0 || SmallestFontSize <= 0) return 1;
    // With a parent scale of 0.2 and the defaults, 12 / (30 x 0.2) asks for 2; a 900 unit high
    // rect on a 360 pixel high screen caps that at 324 / 180 = 1.8.
    float wanted = MinTextPixels / (SmallestFontSize * parentScale);
    // The screen's room caps it: a larger panel would leave the screen.
    if (size.x > 0)
        wanted = std::min(wanted, MaxScreenFraction * screen.x / (size.x * parentScale));
    if (size.y > 0)
        wanted = std::min(wanted, MaxScreenFraction * screen.y / (size.y * parentScale));
    // The floor comes last and so beats the cap: a rect already too large for the screen stays at
    // 1.
    return std::max(1.0f, wanted);
}

void ReadableScale::Update() {
    RectTransform* rect = GetEntity()->GetRectTransform();
    Entity* parent = GetEntity()->GetParent();
    if (!rect || !parent) return;
    // The parent's scale, not the rect's own, which would feed the scale set below back into the
    // next result.
    const float parentScale = parent->GetTransform()->GetLossyScale().y;
    const Rect r = rect->GetRect();
    const float s = WantedScale(parentScale, {r.width, r.height}, Stretch::ScreenSize());
    if (rect->GetLocalScale().y != s) rect->SetLocalScale({s, s, 1});
}

}  // namespace tw
