/*
 * Blends colours and converts their float channels from and to bytes.
 */
#include "platform/math/Color.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace tw {

Color Color::Lerp(const Color& x, const Color& y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

Color Color::FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

uint32_t Color::ToRGBA32() const {
    auto byte = [](float v) {
        // Clamping keeps a channel from spilling into its neighbour's bits; rounding turns 0.5
        // into 128. Opaque red packs to 0xFF0000FF.
        return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
    };
    return (byte(r) << 24) | (byte(g) << 16) | (byte(b) << 8) | byte(a);
}

}  // namespace tw
