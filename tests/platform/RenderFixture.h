#pragma once
// Headless scenes rendered with the software display, read back as pixels.
// The screen is 400 x 200 pixels; the camera at the origin with orthographic size 1
// shows 100 pixels per world unit, world (0, 0) at screen pixel (200, 100).

#include <gtest/gtest.h>

#include <string>

#include "platform/Camera.h"
#include "platform/DisplayModule.h"
#include "platform/Entity.h"
#include "platform/Image.h"
#include "platform/Material.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "support/EngineTest.h"

namespace tw::test {

inline std::string Describe(Rgba8 p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
           ", " + std::to_string(p.a) + ")";
}

inline ::testing::AssertionResult Near(Rgba8 got, Rgba8 want, int tolerance = 2) {
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b)) {
        return ::testing::AssertionFailure()
               << "pixel " << Describe(got) << ", expected " << Describe(want);
    }
    return ::testing::AssertionSuccess();
}

constexpr Rgba8 kBackground{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

class RenderFixture : public EngineTest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 200;

    EngineOptions MakeOptions() override {
        EngineOptions o = EngineTest::MakeOptions();
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        return o;
    }

    void SetUp() override {
        EngineTest::SetUp();
        Entity* e = Entity::Create("Camera");
        e->GetTransform()->SetPosition({0, 0, -10});
        camera_ = e->AddComponent<Camera>();
        camera_->orthographicSize = 1;
        camera_->backgroundColor = Color::Black();
    }

    DisplayModule& Display() { return DisplayModule::Of(E()); }

    // A texture of one colour; `ppu` pixels per unit and a centred pivot unless given.
    Sprite* SolidSprite(Color color, int w = 10, int h = 10, float ppu = 10,
                        Vector2 pivot = {0.5f, 0.5f}) {
        Texture* t = Texture::Create(w, h);
        t->SetFilterMode(FilterMode::Point);
        t->Fill(color);
        return Sprite::Create(t, Rect(0, 0, float(w), float(h)), pivot, ppu);
    }

    SpriteRenderer* Place(const std::string& name, Sprite* sprite, Vector3 position, int order = 0,
                          Entity* parent = nullptr) {
        Entity* e = Entity::Create(name, parent);
        e->GetTransform()->SetPosition(position);
        auto* r = e->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = order;
        return r;
    }

    // Steps one frame and returns what it drew.
    Image Render() {
        Display().CaptureNextFrame();
        Step();
        return Display().LastCapture();
    }

    // Screen coordinates: y counts up from the bottom row.
    static Rgba8 At(const Image& img, int x, int y) { return img.At(x, img.height - 1 - y); }

    Camera* camera_ = nullptr;
};

}  // namespace tw::test
