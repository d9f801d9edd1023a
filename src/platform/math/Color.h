/*
 * Holds a colour as four floats, with channel-by-channel arithmetic, fixed constants and
 * conversions to and from 8-bit channels. Alpha takes part in the arithmetic like the other
 * channels, and no operator here limits its result.
 */
#pragma once
// RGBA colour with float channels in [0, 1] (values outside are kept, not clamped).

#include <cstdint>

namespace tw {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    // Tinting multiplies alpha too: {1, 1, 1, 0.5} times {1, 0, 0, 0.5} gives {1, 0, 0, 0.25}.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Fades alpha along with the colour; WithAlpha can restore it, so (White() *
    // 0.5f).WithAlpha(1) is an opaque mid grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(const Color& x, const Color& y, float t);
    // 8-bit channels, rounded and clamped.
    static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    uint32_t ToRGBA32() const;  // 0xRRGGBBAA

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
};

}  // namespace tw
