#pragma once
// Screen-space UI: a canvas is a scene object with a rect transform that covers the
// screen, drawn over the world. Its units are screen pixels divided by the scale factor
// (1 until a scaler sets it); its world space is screen pixels with the origin at the
// bottom-left corner, so the world corners of any rect transform under it are screen
// points. A canvas inside another canvas is laid out by its parent like any element.
//
// Canvases draw after the world, by `sortingOrder`, then in hierarchy order; inside a
// canvas its graphics draw in hierarchy order.

#include "platform/display/DisplayModule.h"
#include "platform/math/Vector.h"
#include "platform/render/ScreenLayer.h"

namespace tw {

class Camera;
class DrawList;
class RectTransform;

class Canvas final : public ScreenLayer, public ScreenSizeListener {
    TW_OBJECT(Canvas, ScreenLayer)
public:
    Canvas() = default;

    int sortingOrder = 0;  // designer-set
    int LayerOrder() const override { return sortingOrder; }
    void OnScreenSizeChanged() override { FitToScreen(); }

    // Screen pixels per canvas unit; values at or below 0 count as 1.
    float GetScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    // Not inside another enabled canvas.
    bool IsRootCanvas() const;
    // Places the rect transform over the screen (done on enable, on resize, when the
    // scale factor changes, and before drawing when code has moved a root canvas).
    void FitToScreen();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Puts back a root canvas that code moved after it was fitted (a template copy placed
    // under a parent with its transform reset): a few comparisons a frame.
    void LateUpdate() override;

private:
    float scaleFactor_ = 1.0f;
    bool warned_ = false;
    bool root_ = false;  // found a root canvas at its last fitting
};

// Whether a screen point (pixels, bottom-left origin) lies inside the rectangle of `rect`,
// edges included. Without a camera the rect is taken to be on a screen-space canvas
// (its world space is screen pixels); with one, the point is first turned into a world
// point by that camera. Rotation and scale of the rect count.
bool RectContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                             const Camera* camera = nullptr);

}  // namespace tw
