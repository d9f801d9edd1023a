// The child-lock scene (tracewild --scene ChildLockDemo), loaded from the game's assets
// and rendered headless at 1280 x 800: the guarded buttons open their addresses only
// after the hold, with the balloon drawn beside them; the simple and image buttons answer
// taps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "childlock/UIButtonLockable.h"
#include "childlock/UIChildLockBannerBalloon.h"
#include "demos/ChildLockDemo.h"
#include "demos/DemoSceneTest.h"
#include "platform/system/AppServices.h"
#include "support/Screenshots.h"
#include "ui/UIImageButtonSimple.h"

namespace tw::test {
namespace {

class ChildLockDemoTest : public DemoSceneTest {
protected:
    void SetUp() override {
        DemoSceneTest::SetUp();
        OpenScene("ChildLockDemo");
        demo_ = canvas_->GetComponent<ChildLockDemo>();
        ASSERT_NE(demo_, nullptr);
        E().App().SetRecordOpenedUrls(true);
    }
    using DemoSceneTest::Tap;
    void Tap(Vector2 p) { Tap(p.x, p.y); }
    static void Down(Vector2 p, int finger = 0) {
        Input::Post(InputEvent::Touch(InputEventType::TouchDown, finger, p));
    }
    static void Up(Vector2 p, int finger = 0) {
        Input::Post(InputEvent::Touch(InputEventType::TouchUp, finger, p));
    }
    void StepSeconds(double seconds) { Steps(static_cast<int>(seconds * 60 + 0.5)); }
    std::string Status() { return demo_->StatusLabel->text; }
    // Pixels of the balloon's dark outline and of the red digit inside a window.
    static int Count(const tw::Image& img, int x0, int y0, int x1, int y1, bool red) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgba8 p = Pixel(img, x, y);
                n += red ? (p.r > 200 && p.g < 140 && p.b < 140)
                         : (p.r < 110 && p.g < 90 && p.b < 90);
            }
        }
        return n;
    }
    ChildLockDemo* demo_ = nullptr;
};

constexpr Vector2 kWeb{260, 250};      // the "Parents' page" button, from the top-left
constexpr Vector2 kStore{1080, 580};   // the more-games button
constexpr Vector2 kTap{720, 620};      // the play button
constexpr Vector2 kPicture{640, 250};  // the sound button

TEST_F(ChildLockDemoTest, TheGuardedButtonsOpenOnlyAfterTheHoldWithTheBalloonBeside) {
    const tw::Image idle = Render();
    Keep(idle, "childlock-idle");
    EXPECT_EQ(Count(idle, 221, 330, 521, 490, true), 0);  // no balloon yet

    Tap(kWeb);
    StepSeconds(1);
    EXPECT_TRUE(E().App().OpenedUrls().empty());

    Down(kWeb);
    Step();
    StepSeconds(0.3);
    const tw::Image held = Render();
    Keep(held, "childlock-web-held");
    // The balloon below and right of the button (top-left quarter), its tail at the
    // middle of the button's bottom edge, with a red 3 in it.
    EXPECT_GT(Count(held, 221, 330, 540, 520, false), 400);
    EXPECT_GT(Count(held, 221, 330, 540, 520, true), 300);
    EXPECT_EQ(Count(held, 221, 560, 540, 700, true), 0);
    StepSeconds(1.8);
    EXPECT_EQ(E().App().OpenedUrls(), std::vector<std::string>{"https://www.example.org/parents"});
    EXPECT_EQ(Status(), "Opened the parents' page");
    Up(kWeb);
    Step();
    const tw::Image after = Render();
    EXPECT_EQ(Count(after, 221, 330, 540, 520, true), 0);  // gone with the unlock

    Down(kStore);
    StepSeconds(1.0);
    const tw::Image store = Render();
    Keep(store, "childlock-store-held");
    // Bottom-right quarter: above the button and to its left, turned half a turn.
    EXPECT_GT(Count(store, 800, 320, 1100, 510, true), 200);
    EXPECT_GT(Count(store, 800, 320, 1100, 510, false), 300);
    Up(kStore);
    StepSeconds(0.5);
    EXPECT_EQ(E().App().OpenedUrls().size(), 1u);
    StepSeconds(3);  // faded and gone
    const tw::Image faded = Render();
    EXPECT_EQ(Count(faded, 800, 320, 1100, 510, true), 0);
    EXPECT_EQ(UIButtonLockableBase::CurrentBanner(), nullptr);
}

TEST_F(ChildLockDemoTest, TheSimpleAndImageButtonsAnswerTaps) {
    Tap(kTap);
    Tap(kTap);
    EXPECT_EQ(Status(), "Taps: 2");
    EXPECT_EQ(demo_->Taps(), 2);

    auto* picture = canvas_->FindChild("PictureButton")->GetComponent<UIImageButtonSimple>();
    const tw::Image normal = Render();
    Down(kPicture);
    const tw::Image pressed = Render();
    Keep(pressed, "childlock-picture-pressed");
    EXPECT_TRUE(picture->IsPressed());
    EXPECT_EQ(picture->TargetImage->GetSprite()->GetName(), "sound_on_pressed");
    // The pressed picture differs where the button is drawn.
    int changed = 0;
    for (int x = 580; x < 700; x += 2)
        changed += Pixel(normal, x, 250).r != Pixel(pressed, x, 250).r;
    EXPECT_GT(changed, 5);
    Up(kPicture);
    Step();
    EXPECT_EQ(picture->TargetImage->GetSprite()->GetName(), "sound_on");
    EXPECT_EQ(Status(), "The picture button was tapped");
}

}  // namespace
}  // namespace tw::test
