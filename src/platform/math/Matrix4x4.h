#pragma once
// Column-major 4x4 float matrix for transform hierarchies.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace tw {

struct Matrix4x4 {
    // m[column][row]
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;  // general inverse; identity when singular
    Vector3 GetTranslation() const { return {m[3][0], m[3][1], m[3][2]}; }
};

}  // namespace tw
