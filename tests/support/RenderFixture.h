#pragma once
// Headless scenes rendered with the software display, read back as pixels.
// The screen is 400 x 200 pixels; the camera at the origin with orthographic size 1
// shows 100 pixels per world unit, world (0, 0) at screen pixel (200, 100).

#include <gtest/gtest.h>

#include <string>

#include "platform/display/DisplayModule.h"
#include "platform/display/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"
#include "support/ScreenTest.h"

namespace tw::test {

constexpr Rgba8 kBackground{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

class RenderFixture : public ScreenTest<400, 200> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Entity* e = Entity::Create("Camera");
        e->GetTransform()->SetPosition({0, 0, -10});
        camera_ = e->AddComponent<Camera>();
        camera_->orthographicSize = 1;
        camera_->backgroundColor = Color::Black();
    }

    // A texture of one colour; `ppu` pixels per unit and a centred pivot unless given.
    Sprite* SolidSprite(Color color, int w = 10, int h = 10, float ppu = 10,
                        Vector2 pivot = {0.5f, 0.5f}) {
        return Sprite::Create(SolidTexture(color, w, h), Rect(0, 0, float(w), float(h)), pivot,
                              ppu);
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

    Camera* camera_ = nullptr;
};

}  // namespace tw::test
