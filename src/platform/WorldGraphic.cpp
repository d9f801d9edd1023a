/*
 * Registers the sorting order field and turns a sprite into one screen quad for the draw list.
 * AddSpriteQuad returns false, queueing nothing, when the colour is fully transparent, the texture
 * is absent or empty, or the quad is off screen.
 */
#include "platform/WorldGraphic.h"

#include <algorithm>

#include "platform/DrawList.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(WorldGraphic) {
    type.Field("sortingOrder", &WorldGraphic::sortingOrder);
}

bool AddSpriteQuad(DrawList& list, const Sprite& sprite, const Matrix4x4& m, Vector2 size,
                   Color color, Vector2 screen) {
    if (color.a <= 0) return false;
    const Texture* texture = sprite.GetTexture();
    if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return false;
    const float tw = static_cast<float>(texture->GetWidth());
    const float th = static_cast<float>(texture->GetHeight());
    const Rect px = sprite.GetRect();
    const Vector2 pivot = sprite.GetPivot();
    // The pivot lands on the local origin: size 100 x 50 with pivot (0.5, 0.5) spans -50..50 and
    // -25..25.
    const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    const float x1 = x0 + size.x, y1 = y0 + size.y;
    // Top-left, top-right, bottom-right, bottom-left, as DrawList wants them.
    const float lx[4] = {x0, x1, x1, x0}, ly[4] = {y1, y1, y0, y0};
    float sx[4], sy[4];
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (int k = 0; k < 4; ++k) {
        // The first index of m is the column, so m[3] holds the translation; z is not used.
        sx[k] = m.m[0][0] * lx[k] + m.m[1][0] * ly[k] + m.m[3][0];
        sy[k] = m.m[0][1] * lx[k] + m.m[1][1] * ly[k] + m.m[3][1];
        minX = std::min(minX, sx[k]);
        maxX = std::max(maxX, sx[k]);
        minY = std::min(minY, sy[k]);
        maxY = std::max(maxY, sy[k]);
    }
    // Tests the bounding box, so a rotated quad near a corner may pass although nothing of it
    // shows.
    if (maxX < 0 || minX > screen.x || maxY < 0 || minY > screen.y) return false;
    // In a texture 256 wide, x = 64 and width = 32 give u from 0.25 to 0.375.
    const float u0 = px.x / tw, u1 = (px.x + px.width) / tw;
    // Texture v grows upwards; window rows grow downwards.
    const float vb = 1.0f - px.y / th, vt = 1.0f - (px.y + px.height) / th;
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {vt, vt, vb, vb};
    const float h = list.ScreenHeight();
    RenderVertex v[4];
    for (int k = 0; k < 4; ++k)
        v[k] = DrawList::MakeVertex(sx[k], h - sy[k], us[k], vs[k], color);
    list.AddQuad(texture, v);
    return true;
}

}  // namespace tw
