// Input: events (posted as a device would) become the touches, mouse and keys that
// components read, converted to the bottom-left origin; focus, pause, resize and quit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Input.h"
#include "platform/display/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/render/Camera.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"
#include "support/Recorder.h"

namespace tw::test {

// Reads the input in its every-frame step, as game components do.
class InputSampler final : public Component {
    TW_OBJECT(InputSampler, Component)
public:
    std::vector<std::vector<Touch>> touches;
    std::vector<std::string> mouse;  // "held down up @x,y" per frame

protected:
    void Update() override {
        touches.push_back(Input::Touches());
        Vector3 p = Input::MousePosition();
        mouse.push_back(std::string(Input::GetMouseButton(0) ? "held" : "-") +
                        (Input::GetMouseButtonDown(0) ? " down" : "") +
                        (Input::GetMouseButtonUp(0) ? " up" : "") + " @" +
                        std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
};

}  // namespace tw::test

namespace tw {
using test::InputSampler;
TW_REGISTER_TYPE(InputSampler) {}
}  // namespace tw

namespace tw::test {
namespace {

using ::testing::ElementsAre;

class InputTest : public EngineTest {
protected:
    EngineOptions MakeOptions() override {
        EngineOptions o = EngineTest::MakeOptions();
        o.screenWidth = 300;
        o.screenHeight = 200;
        return o;
    }
    void SetUp() override {
        EngineTest::SetUp();
        sampler_ = Entity::Create("Sampler")->AddComponent<InputSampler>();
    }
    static void Finger(InputEventType type, int id, float x, float y) {
        Input::Post(InputEvent::Touch(type, id, {x, y}));
    }
    static void Mouse(InputEventType type, float x, float y, int button = 0) {
        Input::Post(InputEvent::Mouse(type, {x, y}, button));
    }
    const Touch& Last(size_t i = 0) const { return sampler_->touches.back().at(i); }

    InputSampler* sampler_ = nullptr;
};

TEST_F(InputTest, TouchesFlipToTheBottomLeftAndCarryPhasesAndDeltasFrameByFrame) {
    Finger(InputEventType::TouchDown, 3, 10, 20);  // window y 20 from the top of 200
    Step();
    ASSERT_EQ(sampler_->touches.back().size(), 1u);
    EXPECT_EQ(Last().fingerId, 3);
    EXPECT_EQ(Last().phase, TouchPhase::Began);
    EXPECT_EQ(Last().position, Vector2(10, 180));
    EXPECT_EQ(Last().deltaPosition, Vector2(0, 0));

    // Two moves in one frame add up; y down on the window is y up on the screen.
    Finger(InputEventType::TouchMove, 3, 12, 25);
    Finger(InputEventType::TouchMove, 3, 15, 30);
    Step();
    EXPECT_EQ(Last().phase, TouchPhase::Moved);
    EXPECT_EQ(Last().position, Vector2(15, 170));
    EXPECT_EQ(Last().deltaPosition, Vector2(5, -10));

    Step();  // nothing happened: stationary, no delta
    EXPECT_EQ(Last().phase, TouchPhase::Stationary);
    EXPECT_EQ(Last().deltaPosition, Vector2(0, 0));
    EXPECT_EQ(Input::TouchCount(), 1);  // between frames the state holds

    Finger(InputEventType::TouchUp, 3, 16, 30);
    Step();
    EXPECT_EQ(Last().phase, TouchPhase::Ended);
    EXPECT_EQ(Last().deltaPosition, Vector2(1, 0));
    Step();
    EXPECT_TRUE(sampler_->touches.back().empty());
}

TEST_F(InputTest, APressWithinOneFrameIsSeenInTwo) {
    // A tap that begins and ends before one frame: the down shows in that frame, the up
    // in the next.
    Finger(InputEventType::TouchDown, 0, 50, 50);
    Finger(InputEventType::TouchUp, 0, 50, 50);
    Steps(3);
    ASSERT_EQ(sampler_->touches.size(), 3u);
    EXPECT_EQ(sampler_->touches[0].at(0).phase, TouchPhase::Began);
    EXPECT_EQ(sampler_->touches[1].at(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(sampler_->touches[2].empty());

    // The same for a click; what came after the up waits with it, in order.
    Mouse(InputEventType::MouseDown, 100, 150);
    Mouse(InputEventType::MouseUp, 101, 150);
    Mouse(InputEventType::MouseMove, 120, 100);
    Steps(3);
    EXPECT_THAT(sampler_->mouse, ElementsAre("- @0,0", "- @0,0", "- @0,0", "held down @100,50",
                                             "- up @120,100", "- @120,100"));
}

TEST_F(InputTest, FingersKeepTheirIdsAndOrder) {
    Finger(InputEventType::TouchDown, 0, 10, 10);
    Finger(InputEventType::TouchDown, 1, 20, 20);
    Step();
    Finger(InputEventType::TouchMove, 7, 0, 0);  // no such finger: ignored
    Finger(InputEventType::TouchCancel, 0, 0, 0);
    Finger(InputEventType::TouchMove, 1, 25, 20);
    Step();
    ASSERT_EQ(sampler_->touches.back().size(), 2u);
    EXPECT_EQ(Last(0).fingerId, 0);
    EXPECT_EQ(Last(0).phase, TouchPhase::Cancelled);
    EXPECT_EQ(Last(0).position, Vector2(10, 190));  // a cancel does not move
    EXPECT_EQ(Last(1).fingerId, 1);
    EXPECT_EQ(Last(1).phase, TouchPhase::Moved);
    Finger(InputEventType::TouchDown, 0, 30, 30);  // the id is free again
    Step();
    ASSERT_EQ(sampler_->touches.back().size(), 2u);
    EXPECT_EQ(Last(0).fingerId, 1);
    EXPECT_EQ(Last(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Last(1).fingerId, 0);
    EXPECT_EQ(Last(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, MouseButtonsAndKeysReportTheirFrame) {
    Mouse(InputEventType::MouseDown, 0, 0, 1);  // secondary button
    Mouse(InputEventType::MouseDown, 30, 40);
    Input::Post(InputEvent::Key(InputEventType::KeyDown, KeyCode::Escape));
    Step();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(30, 160, 0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));

    Input::Post(InputEvent::Key(InputEventType::KeyDown, KeyCode::Escape));  // a repeat
    Mouse(InputEventType::MouseMove, 35, 40);
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));

    Mouse(InputEventType::MouseUp, 35, 40);
    Input::Post(InputEvent::Key(InputEventType::KeyUp, KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetMouseButton(5));  // no such button
}

TEST_F(InputTest, FocusAndMinimiseReachTheComponentsOnce) {
    Trace().clear();
    Entity::Create("On")->AddComponent<Recorder>();
    Finger(InputEventType::TouchDown, 0, 10, 10);
    Step();
    Trace().clear();
    Input::Post(InputEvent::Window(InputEventType::FocusLost));
    Input::Post(InputEvent::Window(InputEventType::FocusLost));  // no change: nothing
    Input::Post(InputEvent::Window(InputEventType::Minimised));
    Step(0);  // no fixed step in the trace
    EXPECT_THAT(TraceOf("On"),
                ElementsAre("On.Focus(false)", "On.Pause(true)", "On.Update", "On.LateUpdate"));
    // A touch that was down when the window went away is cancelled.
    EXPECT_EQ(Last().phase, TouchPhase::Cancelled);

    Trace().clear();
    Input::Post(InputEvent::Window(InputEventType::Restored));
    Input::Post(InputEvent::Window(InputEventType::Restored));
    Input::Post(InputEvent::Window(InputEventType::FocusGained));
    Step(0);
    EXPECT_THAT(TraceOf("On"),
                ElementsAre("On.Pause(false)", "On.Focus(true)", "On.Update", "On.LateUpdate"));
    EXPECT_TRUE(sampler_->touches.back().empty());
}

TEST_F(InputTest, ResizesReachTheScreenCamerasAndCanvases) {
    Camera* camera = Entity::Create("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 1;
    Entity* canvasObject = Entity::Create("Canvas", nullptr, true);
    canvasObject->AddComponent<Canvas>();
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Screen::GetOrientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 1.5f);

    Input::Post(InputEvent::Resize(100, 400));
    Finger(InputEventType::TouchDown, 0, 10, 10);  // read against the new size
    Step();
    EXPECT_EQ(Screen::Width(), 100);
    EXPECT_EQ(Screen::Height(), 400);
    EXPECT_EQ(Screen::GetOrientation(), ScreenOrientation::Portrait);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 0.25f);
    EXPECT_EQ(Last().position, Vector2(10, 390));
    Vector3 corners[4];
    canvasObject->GetRectTransform()->GetWorldCorners(corners);
    EXPECT_EQ(corners[0], Vector3(0, 0, 0));
    EXPECT_EQ(corners[2], Vector3(100, 400, 0));
    // The top-right screen corner is the top-right of the camera's view.
    Vector3 world = camera->ScreenToWorldPoint({100, 400, 10});
    EXPECT_NEAR(world.x, 0.25f, 1e-5);
    EXPECT_NEAR(world.y, 1, 1e-5);
}

TEST_F(InputTest, AQuitEventEndsTheRun) {
    Input::Post(InputEvent::Window(InputEventType::Quit));
    EXPECT_EQ(E().Run(), 0);
    EXPECT_EQ(E().GetTime().frameCount, 1);
    EXPECT_TRUE(DisplayModule::Of(E()).QuitReceived());
}

}  // namespace
}  // namespace tw::test
