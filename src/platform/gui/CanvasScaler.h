#pragma once
// Sets the scale factor of the canvas on its object from the screen size, so a layout
// made for one screen fits others.
//
//   ConstantPixelSize: the factor is `scaleFactor` whatever the screen.
//   ScaleWithScreenSize: the layout is made for `referenceResolution`; the factor scales
//     it to the screen:
//       MatchWidthOrHeight: blends the width ratio and the height ratio by
//         `matchWidthOrHeight` (0 width, 1 height) on a logarithmic scale:
//         factor = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match), so a
//         half-way match of a screen twice as wide and half as high gives 1;
//       Expand: the smaller ratio (the whole reference area stays visible);
//       Shrink: the larger ratio (the reference area fills the screen).
//
// The factor is applied when the scaler is enabled and again whenever the screen size
// changes (at the start of the frame, before pointer events), and when a setting is
// changed through Refresh.

#include <vector>

#include "platform/core/TypeInfo.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
TW_DECLARE_ENUM(ScaleMode)
TW_DECLARE_ENUM(ScreenMatchMode)

class CanvasScaler final : public Component {
    TW_OBJECT(CanvasScaler, Component)
public:
    CanvasScaler() = default;

    // Designer-set.
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{2048, 1536};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0..1
    float scaleFactor = 1;         // ConstantPixelSize
    // Sprite pixels per canvas unit for sprites of 100 pixels per unit (UIImage).
    float referencePixelsPerUnit = 100;

    // The factor these settings give on a screen of `width` x `height` pixels.
    float ComputeScaleFactor(int width, int height) const;
    // Applies the factor for the current screen to the canvas now.
    void Refresh();

    // The frame's start: scalers of screens that changed size apply their factor.
    static void RefreshChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int appliedWidth_ = -1, appliedHeight_ = -1;
    static std::vector<CanvasScaler*>& Enabled();
};

}  // namespace tw
