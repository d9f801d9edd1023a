#pragma once
// A rectangle of a texture drawn as a quad: the rectangle in texture pixels (origin at
// the texture's bottom-left corner), a pivot normalised to the rectangle ((0, 0) its
// bottom-left, (0.5, 0.5) its centre) and the pixels per world unit.
//
// Sprites are made at run time from those values (Create), or loaded from a picture:
// Load<Sprite>("Images/x") gives the whole picture with a centred pivot and 100 pixels
// per unit, its texture loaded (and counted) as Load<Texture> would. A sprite keeps
// its texture alive; unloading the sprite leaves the texture to the next release of
// unused assets.
//
// Sprite sheets: when the picture has a meta text with a sprite list beside it
// (Texture.h, SpriteMeta.h), Load<Sprite> gives the first sprite of the list (its
// rectangle, pixels per unit and name; a list without a complete sprite fails the load),
// and a picture without a list takes its pixels per unit from the meta text. The sheet's
// sprites by name: GetSubAsset on the sprite or its texture, or {"asset": path, "name":
// sprite} in scene files.

#include <string>

#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/render/Texture.h"

namespace tw {

class Sprite final : public Asset {
    TW_OBJECT(Sprite, Asset)
public:
    Sprite() = default;
    // Pixels per unit at or below 0 count as 100.
    Sprite(Ref<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit);

    // A run-time sprite owned by the asset store. An empty name takes the texture's.
    static Sprite* Create(Texture* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.0f, std::string name = "");

    Texture* GetTexture() const { return texture_.Get(); }
    Rect GetRect() const { return rect_; }
    Vector2 GetPivot() const { return pivot_; }
    float GetPixelsPerUnit() const { return pixelsPerUnit_; }
    // In world units (before any transform).
    Vector2 GetSize() const { return rect_.Size() / pixelsPerUnit_; }
    // The rectangle as a part of the texture, normalised (v up); the whole texture when
    // there is none or it is empty.
    Rect GetUV() const;
    // Local box around the pivot, in world units (z size 0).
    Bounds GetBounds() const;
    // The named sprite of the same sheet (see Texture::GetSubAsset).
    Asset* GetSubAsset(const std::string& name) const override;

private:
    Ref<Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace tw
