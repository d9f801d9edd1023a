#pragma once
// A headless engine with a Width x Height screen whose frames can be drawn by the
// software display and read back as pixels (Render), for the render and UI fixtures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/display/DisplayModule.h"
#include "platform/display/Image.h"
#include "platform/render/Texture.h"
#include "support/EngineTest.h"

namespace tw::test {

inline std::string Describe(Rgba8 p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
           ", " + std::to_string(p.a) + ")";
}

// Each colour channel within `tolerance` (alpha not compared).
inline ::testing::AssertionResult Near(Rgba8 got, Rgba8 want, int tolerance = 2) {
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b)) {
        return ::testing::AssertionFailure()
               << "pixel " << Describe(got) << ", expected " << Describe(want);
    }
    return ::testing::AssertionSuccess();
}

template <int Width, int Height>
class ScreenTest : public EngineTest {
protected:
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;

    EngineOptions MakeOptions() override {
        EngineOptions o = EngineTest::MakeOptions();
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        return o;
    }

    DisplayModule& Display() { return DisplayModule::Of(E()); }

    // Steps one frame and returns what it drew.
    tw::Image Render() {
        Display().CaptureNextFrame();
        Step();
        return Display().LastCapture();
    }

    // Screen coordinates: y counts up from the bottom row.
    static Rgba8 At(const tw::Image& img, int x, int y) { return img.At(x, img.height - 1 - y); }

    // A w x h texture of one colour, sampled without blending its pixels.
    static Texture* SolidTexture(Color color, int w, int h) {
        Texture* t = Texture::Create(w, h);
        t->SetFilterMode(FilterMode::Point);
        t->Fill(color);
        return t;
    }
};

}  // namespace tw::test
