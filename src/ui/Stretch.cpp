#include "ui/Stretch.h"

#include <algorithm>
#include <limits>

#include "platform/display/Screen.h"

namespace tw {

namespace {

// A zero side would divide by zero; it sets no limit instead (and a zero size none at
// all), so callers never get an infinite or not-a-number scale.
float Ratio(float parent, float child, float none) {
    return child != 0 ? parent / child : none;
}

}  // namespace

Vector2 Stretch::ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Stretch::FindScaleCoefficientUniform(Vector2 parentSize, Vector2 childSize) {
    constexpr float none = std::numeric_limits<float>::max();
    const float c =
        std::min(Ratio(parentSize.y, childSize.y, none), Ratio(parentSize.x, childSize.x, none));
    return c == none ? 1.0f : c;
}

float Stretch::FindScaleCoefficientUniformToFill(Vector2 parentSize, Vector2 childSize) {
    constexpr float none = std::numeric_limits<float>::lowest();
    const float c =
        std::max(Ratio(parentSize.y, childSize.y, none), Ratio(parentSize.x, childSize.x, none));
    return c == none ? 1.0f : c;
}

float Stretch::FindLayoutScaleCoefficient(Vector2 layout) {
    return FindScaleCoefficientUniform(ScreenSize(), layout);
}

}  // namespace tw
