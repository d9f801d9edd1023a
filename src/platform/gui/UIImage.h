#pragma once
// A sprite drawn in its rect transform's rectangle on a canvas (a plain colour block
// without a sprite).
//
//   Simple: the whole sprite stretched over the rectangle, or fitted inside it with its
//     proportions kept (preserveAspect), placed by the rectangle's pivot.
//   Sliced: nine parts: the corners keep their size, the edges stretch along, the
//     centre both ways (sliceBorder gives the borders in sprite pixels: left, bottom,
//     right, top). Corners shrink together when the rectangle is smaller than them.
//   Filled: only `fillAmount` (0..1) of the sprite, cut horizontally or vertically
//     from `fillOrigin` (0: left or bottom, 1: right or top); progress bars.
//
// Sizes: one sprite pixel is 1 / pixelsPerUnit canvas units, with pixelsPerUnit the
// sprite's pixels per unit divided by the canvas's reference pixels per unit
// (CanvasScaler, 100 by default) and multiplied by pixelsPerUnitMultiplier. So a sprite
// made at 100 pixels per unit has its native size in canvas units equal to its pixel
// size.

#include "platform/core/Ref.h"
#include "platform/gui/UIGraphic.h"
#include "platform/math/Vector.h"
#include "platform/render/Sprite.h"

namespace tw {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };
TW_DECLARE_ENUM(ImageType)
TW_DECLARE_ENUM(FillMethod)

class UIImage final : public UIGraphic {
    TW_OBJECT(UIImage, UIGraphic)
public:
    UIImage() = default;

    // Designer-set.
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;  // Simple and Filled
    Vector4 sliceBorder;          // Sliced: left, bottom, right, top, sprite pixels
    bool fillCenter = true;       // Sliced
    float pixelsPerUnitMultiplier = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    // Points where the sprite's alpha is below this do not hit (0: the whole rectangle
    // hits). Reads the texture's pixels.
    float alphaHitTestMinimumThreshold = 0;

    Sprite* GetSprite() const { return sprite.Get(); }
    void SetSprite(Sprite* s) { sprite = s; }
    // Shown instead of `sprite` while set (controls' sprite swaps); run time only.
    Sprite* GetOverrideSprite() const { return overrideSprite_.Get(); }
    void SetOverrideSprite(Sprite* s) { overrideSprite_ = s; }
    // The sprite drawn: the override, else `sprite`.
    Sprite* ActiveSprite() const;

    // Sprite pixels per canvas unit (see above).
    float PixelsPerUnit() const;
    // The rectangle becomes the drawn sprite's size in canvas units (anchors kept).
    void SetNativeSize() override;
    // The sprite's size in canvas units, or 0 without one.
    Vector2 PreferredSize() const;

    void Draw(DrawList& list) override;
    bool HitTest(Vector2 screenPoint) const override;

private:
    Ref<Sprite> overrideSprite_;
};

}  // namespace tw
