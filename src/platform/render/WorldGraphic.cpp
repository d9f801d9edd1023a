/*
 * Registers the sorting order as a field of WorldGraphic and turns a sprite into one quad.
 * AddSpriteQuad rejects transparent colours and missing or empty textures itself, then returns
 * whatever AddPlacedQuad answers for the rest.
 */
#include "platform/render/WorldGraphic.h"

#include "platform/core/TypeBuilder.h"
#include "platform/display/DrawList.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace tw {

TW_REGISTER_TYPE(WorldGraphic) {
    type.Field("sortingOrder", &WorldGraphic::sortingOrder);
}

bool AddSpriteQuad(DrawList& list, const Sprite& sprite, const Matrix4x4& m, Vector2 size,
                   Color color, Vector2 screen) {
    if (color.a <= 0) return false;
    const Texture* texture = sprite.GetTexture();
    if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return false;
    return list.AddPlacedQuad(texture, sprite.GetUV(), m, size, sprite.GetPivot(), color, screen);
}

}  // namespace tw
