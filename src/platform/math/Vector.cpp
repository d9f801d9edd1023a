/*
 * Interpolates between two vectors without overshooting, by limiting t before calling
 * LerpUnclamped.
 */
#include "platform/math/Vector.h"

#include "platform/math/Mathf.h"

namespace tw {

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

}  // namespace tw
