// A page background covering the camera's view on every screen shape: its scene scale
// where that covers, enlarged on very wide screens, after a resize and a new sprite.

#include <gtest/gtest.h>

#include "platform/display/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "support/ScreenTest.h"
#include "ui/CoverCameraView.h"

namespace tw::test {
namespace {

class CoverCameraViewTest : public ScreenTest<844, 390> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        auto* camera = Entity::Create("Camera", nullptr, true)->AddComponent<Camera>();
        camera->backgroundColor = Color(0, 0, 1, 1);
        Entity* background = Entity::Create("Background", nullptr, true);
        background->GetTransform()->SetLocalScale({0.8f, 0.8f, 1});
        renderer_ = background->AddComponent<SpriteRenderer>();
        renderer_->sprite = Square(50);  // 25 x 25 units
        cover_ = background->AddComponent<CoverCameraView>();
    }
    // A red square of `pixels` at 2 pixels a unit.
    Sprite* Square(int pixels) {
        return Sprite::Create(SolidTexture(Color(1, 0, 0, 1), pixels, pixels),
                              Rect(0, 0, float(pixels), float(pixels)), {0.5f, 0.5f}, 2.0f);
    }
    float Scale() const { return cover_->GetTransform()->GetLocalScale().x; }
    void Resize(int w, int h) {
        Input::Post(InputEvent::Resize(w, h));
        Step();
        Step();
    }

    SpriteRenderer* renderer_ = nullptr;
    CoverCameraView* cover_ = nullptr;
};

TEST_F(CoverCameraViewTest, EnlargesOnlyWhereTheSceneScaleLeavesBareEdges) {
    EXPECT_FLOAT_EQ(cover_->MinScale, 0.8f) << "taken from the scene";
    // The view is 10 units high; at 844 x 390 it is 21.6 wide, more than 25 x 0.8.
    const tw::Image wide = Render();
    EXPECT_NEAR(Scale(), 10 * 844.0f / 390 / 25, 1e-4);
    for (int x : {0, kWidth - 1})
        for (int y : {0, kHeight - 1})
            EXPECT_TRUE(Near(At(wide, x, y), Rgba8{255, 0, 0, 255})) << x << ", " << y;

    struct Case {
        int w, h;
        float scale;
    };
    for (const Case& c : {Case{1024, 768, 0.8f}, Case{2400, 400, 2.4f}, Case{1280, 800, 0.8f}}) {
        Resize(c.w, c.h);
        EXPECT_NEAR(Scale(), c.scale, 1e-4) << c.w << " x " << c.h;
    }

    // A smaller picture needs more.
    renderer_->sprite = Square(20);  // 10 x 10 units, at 1280 x 800: 16 x 10 to cover
    Step();
    EXPECT_NEAR(Scale(), 1.6f, 1e-4);
}

}  // namespace
}  // namespace tw::test
