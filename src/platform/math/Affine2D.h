#pragma once
// A 2D affine placement, x' = a x + b y + tx, y' = c x + d y + ty: what a bone or an
// attachment of a skeletal figure does to the points of its children.

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector.h"

namespace tw {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Translation, rotation (degrees, counter-clockwise) and scale, scale applied first.
    static Affine2D FromTRS(float x, float y, float rotation, float scaleX, float scaleY) {
        const float r = rotation * Mathf::Deg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * scaleX, -sn * scaleY, sn * scaleX, cs * scaleY, x, y};
    }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // The same placement in the z = 0 plane.
    Matrix4x4 ToMatrix() const {
        Matrix4x4 m;
        m.m[0][0] = a;
        m.m[0][1] = c;
        m.m[1][0] = b;
        m.m[1][1] = d;
        m.m[3][0] = tx;
        m.m[3][1] = ty;
        return m;
    }
};

}  // namespace tw
