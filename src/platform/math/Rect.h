/*
 * Describes a rectangle by corner and size and derives its other edges on demand, so moving x or y
 * moves the whole rectangle. Sizes are stored as given, and the tests expect them not to be
 * negative.
 */
#pragma once
// Axis-aligned rectangle given by its minimum corner and size (y up).

#include "platform/math/Vector.h"

namespace tw {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Position() const { return {x, y}; }
    // Edges count as inside.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax();
    }
    // Unlike Contains, the comparisons are strict, so rectangles that only share an edge do not
    // overlap: {0, 0, 1, 1} and {1, 0, 1, 1} give false.
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > x && o.x < XMax() && o.YMax() > y && o.y < YMax();
    }
    constexpr bool operator==(const Rect&) const = default;
    // Converts corners to the stored form: MinMax(1, 2, 4, 6) is {1, 2, 3, 4}. The corners are not
    // reordered.
    static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
};

}  // namespace tw
