// The simple button's tap and the image button's pressed picture, through posted
// touches and mouse events.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "support/UIFixture.h"
#include "ui/UIButtonSimple.h"
#include "ui/UIImageButtonSimple.h"

namespace tw::test {
namespace {

using UIButtonSimpleTest = UITest;

// One tap must give one Click, counted over every way the button can be reached. The touches land
// on (140, 120), the middle of an 80 by 40 box with its corner at (100, 100).
TEST_F(UIButtonSimpleTest, ATapRaisesClickOnceWithTheButtonAsSender) {
    UIImage* image = AddImage("Play", 100, 100, 80, 40);
    auto* button = image->GetEntity()->AddComponent<UIButtonSimple>();
    Step();
    Tap({140, 120});  // no handler yet: nothing happens
    std::vector<Object*> senders;
    button->Click.Add([&senders](Object* sender) { senders.push_back(sender); });
    Tap({140, 120});
    EXPECT_EQ(senders, std::vector<Object*>{button});
    TouchDown(0, {140, 120});  // pressed and released off the button: no click
    Step();
    // The box ends at (180, 140), so the finger is well outside it when it lifts.
    TouchMove(0, {300, 250});
    Step();
    TouchUp(0, {300, 250});
    Step();
    // A direct call raises Click without any touch. The total of 2 is the first handled tap plus
    // this call; the tap before the handler and the release off the button add nothing.
    button->OnClick();
    EXPECT_EQ(senders.size(), 2u);
}

class UIImageButtonSimpleTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The two pictures differ in size from each other and from the 80 by 40 rect, so a size
        // read later tells which one set it.
        normal_ = SolidSprite(Color(0, 0, 1), 8, 8);
        pressed_ = SolidSprite(Color(1, 0, 0), 16, 12);
        image_ = AddImage("Sound", 100, 100, 80, 40);
        image_->SetSprite(normal_);
        button_ = image_->GetEntity()->AddComponent<UIImageButtonSimple>();
        button_->PressedSprite = pressed_;
        Step();
    }
    Sprite* Shown() const { return image_->GetSprite(); }

    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    UIImage* image_ = nullptr;
    UIImageButtonSimple* button_ = nullptr;
};

TEST_F(UIImageButtonSimpleTest, ShowsThePressedPictureWhileHeld) {
    // The fixture never sets TargetImage; the button found the image on its own entity.
    EXPECT_EQ(button_->TargetImage.Get(), image_);
    TouchDown(0, {140, 120});
    Step();
    EXPECT_EQ(Shown(), pressed_);
    // SetSourceSize is still off, so the swap to a 16 by 12 picture leaves the rect alone.
    EXPECT_EQ(image_->GetRectTransform()->GetSizeDelta(), (Vector2{80, 40}));
    TouchUp(0, {140, 120});
    Step();
    EXPECT_EQ(Shown(), normal_);

    button_->SetSourceSize = true;  // the picture's own size after each swap
    MouseDown({140, 120});
    Step();
    EXPECT_EQ(Shown(), pressed_);
    EXPECT_EQ(image_->GetRectTransform()->GetSizeDelta(), (Vector2{16, 12}));
    MouseUp({140, 120});
    Step();
    // The release applies the normal picture's 8 by 8 and does not bring back the 80 by 40 the
    // rect began with.
    EXPECT_EQ(image_->GetRectTransform()->GetSizeDelta(), (Vector2{8, 8}));
}

TEST_F(UIImageButtonSimpleTest, NeverStaysPressedAfterAPauseOrWhenDisabled) {
    // No finger is down here, so no release can end the press: only the Restored event can bring
    // the normal picture back.
    button_->OnPress(true);  // held when the application goes to the background
    Input::Post(InputEvent::Window(InputEventType::Minimised));
    Step();
    EXPECT_EQ(Shown(), pressed_);
    Input::Post(InputEvent::Window(InputEventType::Restored));
    Step();
    EXPECT_EQ(Shown(), normal_);
    EXPECT_FALSE(button_->IsPressed());

    TouchDown(0, {140, 120});
    Step();
    ASSERT_EQ(Shown(), pressed_);
    button_->SetEnabled(false);
    // There is no Step after SetEnabled, so the picture must change within that call.
    EXPECT_EQ(Shown(), normal_);
    TouchUp(0, {140, 120});
    Step();
}

TEST_F(UIImageButtonSimpleTest, WithoutAnImageItSaysSoAndStaysWithout) {
    Entity* bare = Place("Bare", 200, 200, 40, 40);
    // The capture has to exist before the component is added, or a message logged while it starts
    // would be missed.
    LogCapture log;
    auto* button = bare->AddComponent<UIImageButtonSimple>();
    Step();
    EXPECT_TRUE(log.ContainsFragment("cannot find its image"));
    EXPECT_EQ(button->TargetImage.Get(), nullptr);
    // Both calls run with a null TargetImage and must simply return.
    button->OnPress(true);
    button->OnPress(false);
}

}  // namespace
}  // namespace tw::test
