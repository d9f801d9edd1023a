// The shipped tracing demo scene: dragging the mouse along each stroke of the A finishes
// it, logs it and starts the next; after the last comes the first.

#include <gtest/gtest.h>

#include "demos/TracingDemo.h"
#include "game/BezierCurve.h"
#include "platform/core/Log.h"
#include "platform/display/Input.h"
#include "platform/display/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace tw::test {
namespace {

class TracingDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions o;  // the shipped assets folder
        o.randomSeed = 1;
        engine = std::make_unique<Engine>(o);
        ASSERT_EQ(engine->Scenes().LoadSceneNow("TracingDemo"), "");
        engine->Step();
        demo = engine->Scenes()
                   .GetSceneByName("TracingDemo")
                   ->FindRoot("Demo")
                   ->GetComponent<TracingDemo>();
        ASSERT_NE(demo, nullptr);
    }
    void Mouse(InputEventType type, Vector3 world) {
        Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        Input::Post(InputEvent::Mouse(type, {s.x, static_cast<float>(Screen::Height()) - s.y}));
        engine->Step();
    }
    // Drags the mouse along the current stroke from its start to its end.
    void TraceCurrentStroke() {
        BezierCurve* stroke = demo->Strokes[static_cast<size_t>(demo->CurrentStroke())].Get();
        Mouse(InputEventType::MouseDown, stroke->GetPointAt(0));
        for (int i = 1; i <= 40; ++i)
            Mouse(InputEventType::MouseMove, stroke->GetPointAt(i / 40.0f));
        Mouse(InputEventType::MouseMove, stroke->GetPointAt(1.0f));
        Mouse(InputEventType::MouseUp, stroke->GetPointAt(1.0f));
        engine->StepFrames(2);
    }
    std::unique_ptr<Engine> engine;
    TracingDemo* demo = nullptr;
};

TEST_F(TracingDemoTest, EachTracedStrokeIsLoggedAndTheNextStarts) {
    LogCapture log;
    ASSERT_EQ(demo->Strokes.size(), 3u);
    for (int expected : {1, 2, 0}) {
        TraceCurrentStroke();
        EXPECT_EQ(demo->CurrentStroke(), expected);
    }
    EXPECT_EQ(demo->FinishedStrokes(), 3);
    EXPECT_TRUE(log.Contains("TracingDemo: stroke 1 of 3 finished", LogLevel::Info));
    EXPECT_TRUE(log.Contains("TracingDemo: stroke 3 of 3 finished", LogLevel::Info));

    // A drag that stops half way slides back and finishes nothing.
    BezierCurve* stroke = demo->Strokes[0].Get();
    Mouse(InputEventType::MouseDown, stroke->GetPointAt(0));
    for (int i = 1; i <= 20; ++i)
        Mouse(InputEventType::MouseMove, stroke->GetPointAt(i / 40.0f));
    Mouse(InputEventType::MouseUp, stroke->GetPointAt(0.5f));
    engine->StepFrames(120);
    EXPECT_EQ(demo->FinishedStrokes(), 3);
    EXPECT_EQ(demo->CurrentStroke(), 0);
}

}  // namespace
}  // namespace tw::test
