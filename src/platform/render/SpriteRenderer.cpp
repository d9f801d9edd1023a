/*
 * Gives the draw colour and the world box of a sprite placed by its transform. Both are computed
 * from the current fields at each call, so a change of sprite, material or transform needs no
 * notice here.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(SpriteRenderer) {
    type.Field("sprite", &SpriteRenderer::sprite);
    type.Field("color", &SpriteRenderer::color);
    type.Field("material", &SpriteRenderer::material);
    type.Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

Color SpriteRenderer::DrawColor() const {
    const Material* m = material.Get();
    return m ? color * m->color : color;
}

Bounds SpriteRenderer::GetBounds() const {
    const Transform* t = GetTransform();
    const Sprite* s = sprite.Get();
    if (!t) return {};
    if (!s) return {t->GetPosition(), {}};
    Bounds local = s->GetBounds();
    Vector3 lo = local.Min(), hi = local.Max();
    Matrix4x4 m = t->LocalToWorldMatrix();
    // All four corners are transformed because rotation moves the extremes: a 2 x 1 sprite turned
    // by 90 degrees needs a 1 x 2 box.
    Vector3 corners[4] = {m.MultiplyPoint({lo.x, lo.y, 0}), m.MultiplyPoint({hi.x, lo.y, 0}),
                          m.MultiplyPoint({hi.x, hi.y, 0}), m.MultiplyPoint({lo.x, hi.y, 0})};
    Vector3 mn = corners[0], mx = corners[0];
    for (const Vector3& c : corners) {
        mn = {std::min(mn.x, c.x), std::min(mn.y, c.y), std::min(mn.z, c.z)};
        mx = {std::max(mx.x, c.x), std::max(mx.y, c.y), std::max(mx.z, c.z)};
    }
    return Bounds::MinMax(mn, mx);
}

}  // namespace tw
