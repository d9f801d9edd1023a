// Cameras (conversions, the main camera), the screen-space canvas and the test of a
// screen point against a rect transform.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/render/Camera.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

class ScreenSpaceTest : public EngineTest {
protected:
    EngineOptions MakeOptions() override {
        EngineOptions o = EngineTest::MakeOptions();
        o.screenWidth = 800;
        o.screenHeight = 400;
        return o;
    }
    Camera* MakeCamera(const char* name, Vector3 position, float size) {
        Entity* e = Entity::Create(name);
        e->GetTransform()->SetPosition(position);
        Camera* c = e->AddComponent<Camera>();
        c->orthographicSize = size;
        return c;
    }
    static void ExpectNear(Vector3 got, Vector3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-3);
        EXPECT_NEAR(got.y, want.y, 1e-3);
        EXPECT_NEAR(got.z, want.z, 1e-3);
    }
};

TEST_F(ScreenSpaceTest, CamerasConvertBetweenWorldAndScreen) {
    Camera* c = MakeCamera("Cam", {10, 5, -10}, 2);  // 4 units high, 8 wide: 100 pixels a unit
    EXPECT_FLOAT_EQ(c->GetAspect(), 2.0f);
    ExpectNear(c->WorldToScreenPoint({10, 5, 0}), {400, 200, 10});
    ExpectNear(c->WorldToScreenPoint({6, 3, 0}), {0, 0, 10});
    ExpectNear(c->WorldToScreenPoint({14, 7, 0}), {800, 400, 10});
    ExpectNear(c->ScreenToWorldPoint({500, 250, 10}), {11, 5.5f, 0});
    ExpectNear(c->ScreenToWorldPoint({0, 400, 0}), {6, 7, -10});

    // A fixed aspect stretches the view; a turned camera turns the world the other way.
    c->SetAspect(1);
    ExpectNear(c->WorldToScreenPoint({12, 5, 0}), {800, 200, 10});
    c->ResetAspect();
    c->GetTransform()->SetEulerAngles({0, 0, 90});
    ExpectNear(c->WorldToScreenPoint({10, 6, 0}), {500, 200, 10});  // world up is screen right
    ExpectNear(c->ScreenToWorldPoint(c->WorldToScreenPoint({8, 4, 3})), {8, 4, 3});
}

TEST_F(ScreenSpaceTest, TheMainCameraIsTheEnabledOneWithTheHighestDepth) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* a = MakeCamera("A", {}, 1);
    Camera* b = MakeCamera("B", {}, 1);
    EXPECT_EQ(Camera::Main(), a);  // the earlier among equals
    b->depth = 1;
    EXPECT_EQ(Camera::Main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), a);
    a->GetEntity()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    b->SetEnabled(true);
    Destroy(b->GetEntity());
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(ScreenSpaceTest, ACanvasCoversTheScreenInItsScaledUnits) {
    Entity* root = Entity::Create("Canvas", nullptr, true);
    Canvas* canvas = root->AddComponent<Canvas>();
    Entity* corner = Entity::Create("TopRight", root, true);
    RectTransform* rect = corner->GetRectTransform();
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({1, 1});
    rect->SetSizeDelta({100, 50});

    Vector3 c[4];
    root->GetRectTransform()->GetWorldCorners(c);
    ExpectNear(c[0], {0, 0, 0});
    ExpectNear(c[2], {800, 400, 0});
    corner->GetRectTransform()->GetWorldCorners(c);
    ExpectNear(c[0], {700, 350, 0});
    ExpectNear(c[2], {800, 400, 0});

    // Scale 2: the canvas is 400 x 200 units, still over the whole screen.
    canvas->SetScaleFactor(2);
    EXPECT_EQ(root->GetRectTransform()->GetRect().Size(), Vector2(400, 200));
    corner->GetRectTransform()->GetWorldCorners(c);
    ExpectNear(c[0], {600, 300, 0});
    ExpectNear(c[2], {800, 400, 0});

    // A canvas under another canvas is laid out as an element.
    Entity* inner = Entity::Create("Inner", root, true);
    inner->GetRectTransform()->SetSizeDelta({10, 10});
    EXPECT_FALSE(inner->AddComponent<Canvas>()->IsRootCanvas());
    EXPECT_EQ(inner->GetRectTransform()->GetSizeDelta(), Vector2(10, 10));

    LogCapture log;
    Entity::Create("Plain")->AddComponent<Canvas>();
    EXPECT_TRUE(log.ContainsFragment("Canvas on 'Plain' needs a rect transform"));
}

// A copy of a screen template placed under a plain object with its transform reset (as
// the splash screen is) covers the screen again before its first frame draws.
TEST_F(ScreenSpaceTest, ARootCanvasMovedByCodeIsPutBackOverTheScreenBeforeDrawing) {
    Entity* parent = Entity::Create("Application");
    Entity* root = Entity::Create("Splash", nullptr, true);
    root->AddComponent<Canvas>()->SetScaleFactor(0.5f);
    root->GetTransform()->SetParent(parent->GetTransform(), false);
    root->GetTransform()->SetLocalPosition({0, 0, 0});
    root->GetTransform()->SetLocalScale({1, 1, 1});
    Step();
    Vector3 c[4];
    root->GetRectTransform()->GetWorldCorners(c);
    ExpectNear(c[0], {0, 0, 0});
    ExpectNear(c[2], {800, 400, 0});
    EXPECT_EQ(root->GetRectTransform()->GetRect().Size(), Vector2(1600, 800));
}

TEST_F(ScreenSpaceTest, ScreenPointsAgainstRectTransforms) {
    Entity* root = Entity::Create("Canvas", nullptr, true);
    root->AddComponent<Canvas>();
    Entity* panel = Entity::Create("Panel", root, true);
    RectTransform* rect = panel->GetRectTransform();
    rect->SetAnchoredPosition({-200, 0});  // centred at screen (200, 200)
    rect->SetSizeDelta({100, 60});         // x 150..250, y 170..230

    const struct {
        Vector2 point;
        bool inside;
    } flat[] = {{{200, 200}, true},  {{150, 170}, true},  {{250, 230}, true}, {{149, 200}, false},
                {{251, 200}, false}, {{200, 169}, false}, {{200, 231}, false}};
    for (const auto& c : flat) {
        EXPECT_EQ(RectContainsScreenPoint(*rect, c.point), c.inside)
            << c.point.x << ", " << c.point.y;
    }

    // Turned a quarter: 60 wide and 100 high on the screen.
    rect->SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(RectContainsScreenPoint(*rect, {200, 245}));
    EXPECT_FALSE(RectContainsScreenPoint(*rect, {240, 200}));

    // A rect in the world, seen through a camera: 1 x 1 unit at the origin.
    Camera* cam = MakeCamera("Cam", {0, 0, -10}, 2);
    Entity* world = Entity::Create("WorldRect", nullptr, true);
    world->GetRectTransform()->SetSizeDelta({1, 1});
    EXPECT_TRUE(RectContainsScreenPoint(*world->GetRectTransform(), {440, 240}, cam));
    EXPECT_FALSE(RectContainsScreenPoint(*world->GetRectTransform(), {460, 200}, cam));
}

}  // namespace
}  // namespace tw::test
