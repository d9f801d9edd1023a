#pragma once
// Keeps a world sprite covering the main camera's view: its object's uniform scale is
// the larger of MinScale and the smallest scale at which the sprite covers the view
// (Stretch's fill coefficient), so on a very wide screen a page background reaches
// both edges instead of leaving bare bands, and on other screens it keeps its scene
// scale. Follows window resizes, the camera's size and a change of sprite (the next
// frame). Reads the sprite from the object's SpriteRenderer; without one, or without a
// main camera, it leaves the scale alone.
//
// Cost: a few multiplications a frame; the transform is written only when the scale
// changes.

#include "platform/scene/Component.h"

namespace tw {

class CoverCameraView final : public Component {
    TW_OBJECT(CoverCameraView, Component)
public:
    CoverCameraView() = default;

    // Designer-set: the scale kept where the sprite covers the view at it; 0 takes the
    // object's x scale when the component is made.
    float MinScale = 0;

    // The scale for the current camera and sprite (MinScale when nothing to cover).
    float CoverScale() const;

protected:
    void OnCreate() override;
    void Update() override;
};

}  // namespace tw
