#pragma once
// Unit quaternions for rotations. Euler angles are in degrees, applied z, then x,
// then y (so a 2D rotation is simply Euler(0, 0, degrees)).

#include "platform/math/Vector.h"

namespace tw {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    Vector3 EulerAngles() const;  // each in [0, 360)

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;  // rotates v
    constexpr bool operator==(const Quaternion&) const = default;

    Quaternion Inverse() const;  // conjugate divided by the squared norm
    Quaternion Normalized() const;
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(const Quaternion& a, const Quaternion& b);  // degrees
    // Spherical interpolation without clamping t; takes the short way round.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
};

}  // namespace tw
