#pragma once
// What pointer raycasts (UIEventSystem) look at.
//
// A raycast target is a component on a canvas that pointer events can hit: UI images
// and texts are, and so may other canvas graphics be (a figure drawn on a canvas).
// A raycast filter is any component on the hit object or one of its ancestors that may
// turn a hit down at a point (a banner that lets touches through, a round button).
// Both are interfaces a component adds beside its base class.

#include "platform/math/Vector.h"

namespace tw {

class IRaycastTarget {
public:
    virtual ~IRaycastTarget() = default;
    // Whether raycasts consider it at all (the designer's switch).
    virtual bool IsRaycastTarget() const = 0;
    // Whether a screen point (pixels, bottom-left origin) hits it.
    virtual bool HitTest(Vector2 screenPoint) const = 0;
};

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    // False: a hit at this point on this object or below it does not count; the raycast
    // goes on to what lies underneath.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

}  // namespace tw
