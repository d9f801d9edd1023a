// The figures demo scene (tracewild --scene FiguresDemo): skeletal figures, a clip, an
// animator and a spring-held box, driven through the real input path.

#include <gtest/gtest.h>

#include <memory>

#include "demos/FiguresDemo.h"
#include "platform/clips/Animator.h"
#include "platform/core/Log.h"
#include "platform/display/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

// The shipped demo scene: its files load, the figure jumps and lands, the landing flashes
// the lamp, and the box can be dragged away and springs back.
class FiguresDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions o;
        o.assetsFolder = TW_ASSETS_DIR;
        o.randomSeed = 1;
        engine_ = std::make_unique<Engine>(o);
    }
    void TearDown() override { engine_.reset(); }

    template <class T>
    T* Find(const char* object) {
        for (Entity* root : engine_->Scenes().GetSceneByName("FiguresDemo")->GetRootObjects()) {
            if (root->GetName() == object) return root->GetComponent<T>();
        }
        return nullptr;
    }
    // A mouse event at a world point, in window pixels (top-left origin).
    InputEvent Mouse(InputEventType type, Vector2 world) {
        const Vector3 s = Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
        return InputEvent::Mouse(type,
                                 {s.x, static_cast<float>(engine_->Options().screenHeight) - s.y});
    }

    std::unique_ptr<Engine> engine_;
};

TEST_F(FiguresDemoTest, PlaysAndTheBoxCanBeDragged) {
    LogCapture log;
    ASSERT_EQ(engine_->Scenes().LoadSceneNow("FiguresDemo"), "");
    auto* demo = Find<FiguresDemo>("Demo");
    auto* lamp = Find<FiguresDemoLamp>("Lamp");
    auto* box = Find<Rigidbody2D>("Box");
    ASSERT_TRUE(demo && lamp && box);
    engine_->StepFrames(60 * 6);  // jumps by itself after 4 s
    EXPECT_EQ(demo->Jumps(), 1);
    EXPECT_EQ(demo->Landings(), 1);
    EXPECT_EQ(lamp->flashes, 1);
    EXPECT_EQ(lamp->GetComponent<Animator>()->GetCurrentStateName(), "Glow");
    const Vector2 rest = box->GetPosition();

    Input::Post(Mouse(InputEventType::MouseDown, rest));
    engine_->Step();
    EXPECT_TRUE(box->IsKinematic());
    for (int i = 1; i <= 20; ++i) {
        Input::Post(Mouse(InputEventType::MouseMove, rest + Vector2(-0.1f * i, 0)));
        engine_->Step();
    }
    EXPECT_NEAR(box->GetTransform()->GetPosition().x, rest.x - 2, 0.01f);
    Input::Post(Mouse(InputEventType::MouseUp, rest + Vector2(-2, 0)));
    engine_->StepFrames(2);
    EXPECT_FALSE(box->IsKinematic());
    EXPECT_LT(box->GetVelocity().x, 0);  // thrown the way it was dragged
    engine_->StepFrames(60 * 20);
    EXPECT_NEAR(box->GetPosition().x, rest.x, 0.15f);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace tw::test
