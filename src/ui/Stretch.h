#pragma once
// Fit and fill scale factors for laying a child size into a parent size, and the
// screen size the layout code measures against.

#include "platform/math/Vector.h"

namespace tw {

class Stretch {
public:
    // (screen width, screen height) in pixels. Read from the screen on each call, so a
    // window resize is seen at once (the screen changes at the start of the next frame).
    static Vector2 ScreenSize();

    // Fit: the largest uniform scale that keeps the child inside the parent,
    // min(parent.y / child.y, parent.x / child.x). A zero child side counts as no limit
    // on that axis; a zero child gives 1.
    static float FindScaleCoefficientUniform(Vector2 parentSize, Vector2 childSize);
    // Fill (cover): the smallest uniform scale that covers the parent,
    // max(parent.y / child.y, parent.x / child.x). A zero child gives 1.
    static float FindScaleCoefficientUniformToFill(Vector2 parentSize, Vector2 childSize);
    // The fit coefficient of ScreenSize() against a layout of the given size.
    static float FindLayoutScaleCoefficient(Vector2 layout);
};

}  // namespace tw
