// The hand hints demo with the shipped hands (templates, animators, clips and their
// events): the tap hand glides to its button and taps, the drag hand carries the box
// across and lets it slide back, the swipe hand swipes in the four directions in turn;
// every hand hidden until played and after Stop. TW_SCREENSHOTS=dir keeps the hands at
// work and each swipe direction.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "demos/DemoSceneTest.h"
#include "demos/HandsDemo.h"
#include "platform/clips/Animator.h"
#include "platform/scene/Transform.h"
#include "support/Screenshots.h"
#include "ui/DragHandHint.h"
#include "ui/HandHintFactory.h"
#include "ui/SwipeHandHint.h"
#include "ui/TapHandHint.h"

namespace tw::test {
namespace {

class HandsDemoTest : public DemoSceneTest {
protected:
    // Canvas units (2048 across, centred) in pixels on the 1280-wide screen.
    static constexpr float kScale = 1280.0f / 2048.0f;
    // Pixels of the hand's skin in a band of canvas x, [from, to).
    static int SkinPixels(const tw::Image& img, float from, float to) {
        int n = 0;
        for (int x = int(640 + from * kScale); x < int(640 + to * kScale); ++x) {
            for (int y = 0; y < 800; ++y) {
                const Rgba8 p = Pixel(img, x, y);
                n += std::abs(p.r - 255) <= 4 && std::abs(p.g - 224) <= 4 &&
                     std::abs(p.b - 194) <= 4;
            }
        }
        return n;
    }
    static Vector2 Local(const Transform* t) {
        const Vector3 p = t->GetLocalPosition();
        return {p.x, p.y};
    }
    HandsDemo* demo_ = nullptr;
};

TEST_F(HandsDemoTest, TheShippedHandsPlayTheirGesturesToTheirEvents) {
    OpenScene("HandsDemo");
    demo_ = canvas_->GetComponent<HandsDemo>();
    ASSERT_NE(demo_, nullptr);
    TapHandHint* tap = demo_->Tap();
    DragHandHint* drag = demo_->Drag();
    SwipeHandHint* swipe = demo_->Swipe();
    ASSERT_TRUE(tap && drag && swipe);
    // Made by the factory, under it.
    EXPECT_EQ(tap->Container()->GetParent(), demo_->Factory->GetTransform());
    int pressed = 0, unpressed = 0, stopped = 0;
    drag->Onpressed += [&] { ++pressed; };
    drag->Unpressed += [&] { ++unpressed; };
    drag->Stopped += [&] { ++stopped; };
    EXPECT_TRUE(tap->IsAnimating() && drag->IsAnimating() && swipe->IsAnimating());
    const tw::Image first = Render();
    for (float band : {-1024.0f, -350.0f, 350.0f})
        EXPECT_EQ(SkinPixels(first, band, band + 674), 0) << band;  // every clip starts unseen

    // 0.9 s in: the tap hand glides, the drag hand carries the box, the swipe hand slides.
    Steps(52);
    const tw::Image playing = Render();
    Keep(playing, "hands-playing");
    EXPECT_GT(SkinPixels(playing, -1024, -350), 500);
    EXPECT_GT(SkinPixels(playing, -350, 350), 500);
    EXPECT_GT(SkinPixels(playing, 350, 1024), 500);
    EXPECT_EQ(pressed, 1);  // the press clip's Taken started the carrying
    const float boxX = Local(demo_->DragObject.Get()).x;
    EXPECT_GT(boxX, demo_->DragFrom.x + 20);
    EXPECT_LT(boxX, demo_->DragTo.x - 20);
    EXPECT_NEAR(Local(drag->Container()).x, boxX, 0.01f);

    // The tap clip's Finished ends the tap on the button.
    ASSERT_TRUE(StepUntil([&] { return !tap->IsAnimating(); }, 120, "the tap's end"));
    const Vector2 target = Local(demo_->TapTarget.Get());
    EXPECT_NEAR(Local(tap->Container()).x, target.x, 0.01f);
    EXPECT_NEAR(Local(tap->Container()).y, target.y, 0.01f);
    // The release clip's VisualUnpressed and UnpressFinished end the drag at the far side;
    // then the box slides home.
    ASSERT_TRUE(StepUntil([&] { return !drag->IsAnimating(); }, 120, "the drag's end"));
    EXPECT_EQ(unpressed, 1);
    EXPECT_NEAR(Local(drag->Container()).x, demo_->DragTo.x, 0.01f);
    Steps(40);
    EXPECT_NEAR(Local(demo_->DragObject.Get()).x, demo_->DragFrom.x, 0.01f);

    // Four swipes, each turned for its direction, each ended by the clip's Finished.
    struct Turn {
        float scaleX, angle;
        const char* name;
    };
    const Turn turns[] = {{1, 0, "right"}, {-1, 0, "left"}, {1, 90, "up"}, {1, -90, "down"}};
    for (int i = 0; i < 4; ++i) {
        const int plays = demo_->Plays(2);
        ASSERT_TRUE(StepUntil([&] { return demo_->Plays(2) == plays + 1; }, 200, "the next swipe"));
        const Turn& turn = turns[plays % 4];
        SCOPED_TRACE(turn.name);
        EXPECT_FLOAT_EQ(swipe->GetTransform()->GetLocalScale().x, turn.scaleX);
        const float angle = std::remainder(swipe->GetTransform()->GetLocalEulerAngles().z, 360.0f);
        EXPECT_NEAR(angle, turn.angle, 0.01f);
        Steps(45);  // mid-swipe
        Keep(Render(), std::string("hands-swipe-") + turn.name);
        ASSERT_TRUE(StepUntil([&] { return !swipe->IsAnimating(); }, 120, "the swipe's end"));
    }
    EXPECT_GE(demo_->Plays(0), 3);  // the others went on meanwhile

    // Stop hides a hand mid-gesture: the drag hand's object switched off while it
    // carries the box raises Stopped, and the hand is gone.
    ASSERT_TRUE(StepUntil([&] { return drag->IsAnimating() && pressed == demo_->Plays(1); }, 200,
                          "a drag carrying the box"));
    Steps(10);
    EXPECT_GT(SkinPixels(Render(), -350, 350), 500);
    drag->GetEntity()->SetActive(false);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(drag->IsAnimating());
    drag->GetEntity()->SetActive(true);
    Step();
    EXPECT_EQ(drag->Animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(SkinPixels(Render(), -350, 350), 0);
}

}  // namespace
}  // namespace tw::test
