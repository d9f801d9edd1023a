// Hold-to-unlock buttons through the real input path: posted touches and mouse events,
// stepped frames.

#include <gtest/gtest.h>

#include "app/ApplicationBase.h"
#include "childlock/LockFixture.h"

namespace tw::test {
namespace {

using UIButtonLockableTest = LockTest;

TEST_F(UIButtonLockableTest, WithTheLockOffATapClicksAtOnce) {
    // The last argument turns UseChildLock off; the click then comes with the release, not with
    // the press.
    UIButtonLockable* b = AddLockable("Open", 100, 100, 80, 40, false);
    Step();
    TouchDown(0, Centre(b));
    Step();
    EXPECT_EQ(Clicks("Open"), 0);
    EXPECT_EQ(UIButtonLockableBase::PressedButton(), nullptr);  // a down does nothing else
    TouchUp(0, Centre(b));
    Step();
    EXPECT_EQ(Clicks("Open"), 1);
    EXPECT_EQ(BannersUnder(b), 0);
}

// How long a finger (or a mouse button) stays down, and how many clicks that makes.
struct HoldCase {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    double seconds;
    int mouseButton;  // -1: a finger
    int clicks;
};

// LockTest is already a gtest fixture, so only the parameter interface is added to it.
class HoldTimes : public LockTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTimes, OnlyAFullHoldActsAndOnlyOnce) {
    const HoldCase& c = GetParam();
    UIButtonLockable* b = AddLockable("Open", 100, 100);
    Step();
    const Vector2 p = Centre(b);
    c.mouseButton < 0 ? TouchDown(0, p) : MouseDown(p, c.mouseButton);
    Step();
    const int64_t pressFrame = Time::FrameCount();
    // The frame stepped above counts as part of the hold: 5.0 s is 300 frames, one there and 299
    // here. For Tap this leaves 0 more.
    Steps(static_cast<int>(c.seconds * kFps) - 1);
    c.mouseButton < 0 ? TouchUp(0, p) : MouseUp(p, c.mouseButton);
    // Runs well past the 2 s mark after the release, so a timer that survived a short hold would
    // show up as a click.
    StepSeconds(3);
    EXPECT_EQ(Clicks("Open"), c.clicks);
    if (c.clicks == 1) {
        // The hold timer counts on the fixed step: the click comes within one step (and
        // the frame it falls in) after 2 s.
        const double at = double(clickFrame_["Open"] - pressFrame) / kFps;
        // At 60 frames a second the two bounds allow a click 120 to 122 frames after the press;
        // the tiny margin only absorbs rounding.
        EXPECT_GE(at, 2.0 - 1e-9);
        EXPECT_LE(at, 2.0 + 0.02 + 1.0 / kFps);
    }
    EXPECT_EQ(UIButtonLockableBase::PressedButton(), nullptr);
}

// Short and Full lie on either side of the 2 s limit, for a finger and for mouse button 0. Button
// 1 is held as long as MouseFull and must still not click, and Long shows that holding on doesn't
// click again.
INSTANTIATE_TEST_SUITE_P(
    Holds, HoldTimes,
    ::testing::Values(HoldCase{"Tap", 1.0 / 60, -1, 0}, HoldCase{"Short", 1.9, -1, 0},
                      HoldCase{"Full", 2.05, -1, 1}, HoldCase{"Long", 5.0, -1, 1},
                      HoldCase{"MouseShort", 1.9, 0, 0}, HoldCase{"MouseFull", 2.05, 0, 1},
                      HoldCase{"RightButton", 2.05, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIButtonLockableTest, PressingAgainStartsAFreshFullHold) {
    UIButtonLockable* b = AddLockable("Open", 100, 100);
    Step();
    TouchDown(0, Centre(b));
    StepSeconds(1.5);
    TouchUp(0, Centre(b));
    StepSeconds(0.5);
    TouchDown(0, Centre(b));
    StepSeconds(1.5);  // 3.5 s of holding in all, but never 2 s in one go
    EXPECT_EQ(Clicks("Open"), 0);
    // The second hold alone now reaches 1.5 + 0.6 = 2.1 s.
    StepSeconds(0.6);
    EXPECT_EQ(Clicks("Open"), 1);
}

TEST_F(UIButtonLockableTest, SlidingOffTheButtonCancelsTheHold) {
    UIButtonLockable* b = AddLockable("Open", 100, 100);
    Step();
    TouchDown(0, Centre(b));
    StepSeconds(1.5);
    TouchMove(0, {300, 250});  // off the button, the finger still down
    Step();
    EXPECT_EQ(UIButtonLockableBase::PressedButton(), nullptr);
    // The finger has now been down for more than 3.5 s, so a hold that was only hidden and not
    // cancelled would have clicked.
    StepSeconds(2);
    EXPECT_EQ(Clicks("Open"), 0);
    TouchUp(0, {300, 250});
    StepSeconds(1);
    EXPECT_EQ(Clicks("Open"), 0);

    // A finger that wobbles on the button (a drag that stays on it) keeps holding.
    TouchDown(0, Centre(b));
    Step();
    // The button spans 100 to 180 by 100 to 140 and its centre is (140, 120), so the finger moves
    // to (165, 128), still inside.
    TouchMove(0, Centre(b) + Vector2{25, 8});
    StepSeconds(2.1);
    EXPECT_EQ(Clicks("Open"), 1);
    TouchUp(0, Centre(b));
    Step();
}

TEST_F(UIButtonLockableTest, OnlyTheFirstOfTwoButtonsPressedAtOnceCounts) {
    UIButtonLockable* a = AddLockable("A", 40, 100);
    UIButtonLockable* b = AddLockable("B", 260, 100);
    Step();
    TouchDown(0, Centre(a));
    StepSeconds(0.5);
    TouchDown(1, Centre(b));
    StepSeconds(0.5);
    EXPECT_EQ(UIButtonLockableBase::PressedButton(), a->GetEntity());
    TouchUp(1, Centre(b));  // lifting the ignored finger changes nothing
    // A's finger has been down for 0.5 + 0.5 + 1.1 = 2.1 s without a break, so its click is due in
    // spite of the second touch.
    StepSeconds(1.1);
    EXPECT_EQ(Clicks("A"), 1);
    EXPECT_EQ(Clicks("B"), 0);
    EXPECT_EQ(BannersUnder(b), 0);
    TouchUp(0, Centre(a));
    Step();
}

TEST_F(UIButtonLockableTest, ASecondFingerOnTheHeldButtonCancelsItsHold) {
    // Larger than the default so that both fingers fit: the centre is (180, 130) and the second
    // touch, at x 220, is well inside the right edge at 260.
    UIButtonLockable* b = AddLockable("Open", 100, 100, 160, 60);
    Step();
    TouchDown(0, Centre(b));
    StepSeconds(0.8);
    TouchDown(1, Centre(b) + Vector2{40, 0});
    StepSeconds(0.2);
    TouchUp(1, Centre(b) + Vector2{40, 0});
    // The first finger never leaves and is down for 3 s in all. Lifting the second one neither
    // resumes the cancelled hold nor starts a new one.
    StepSeconds(2);
    EXPECT_EQ(Clicks("Open"), 0);
    EXPECT_EQ(UIButtonLockableBase::PressedButton(), nullptr);
}

TEST_F(UIButtonLockableTest, LosingTheFocusMidHoldCancelsItAndRemovesTheBanner) {
    UIButtonLockable* b = AddLockable("Open", 100, 100);
    Step();
    TouchDown(0, Centre(b));
    StepSeconds(1.0);
    ASSERT_NE(Balloon(), nullptr);
    // Makes sure the button has really grown, so the later check for a scale of 1 proves a reset.
    ASSERT_GT(Scale(b), 1.1f);
    Input::Post(InputEvent::Window(InputEventType::FocusLost));
    Step();
    EXPECT_EQ(Balloon(), nullptr);
    // The current banner is gone after one frame; the checks on the button's children and scale
    // are made a frame later.
    Step();
    EXPECT_EQ(BannersUnder(b), 0);
    EXPECT_FLOAT_EQ(Scale(b), 1.0f);
    // The finger is never lifted, so only the lost focus can have prevented the click.
    StepSeconds(2);
    EXPECT_EQ(Clicks("Open"), 0);
    EXPECT_EQ(UIButtonLockableBase::PressedButton(), nullptr);
}

TEST_F(UIButtonLockableTest, DisablingTheHeldButtonCancelsOnlyItsOwnHold) {
    UIButtonLockable* a = AddLockable("A", 40, 100);
    UIButtonLockable* other = AddLockable("Other", 260, 100);
    Step();
    TouchDown(0, Centre(a));
    StepSeconds(0.5);
    // Disabling a lockable button must end a hold only if that button owns it; here PressedButton
    // is A.
    other->SetEnabled(false);  // another lockable button going away leaves this hold alone
    StepSeconds(0.2);
    EXPECT_EQ(UIButtonLockableBase::PressedButton(), a->GetEntity());
    EXPECT_NE(Balloon(), nullptr);
    a->SetEnabled(false);
    Step();
    EXPECT_EQ(UIButtonLockableBase::PressedButton(), nullptr);
    EXPECT_EQ(Balloon(), nullptr);
    StepSeconds(2);
    EXPECT_EQ(Clicks("A"), 0);
}

TEST_F(UIButtonLockableTest, WithoutABannerTemplateItStillGuardsWithAWarning) {
    UIButtonLockable* b = AddLockable("Open", 100, 100);
    b->ChildLockTemplate = nullptr;  // and no entry component either
    // Capturing starts before the first frame, because the warning is already expected after it
    // and not only at a press.
    LogCapture log;
    Step();
    EXPECT_TRUE(log.ContainsFragment("no banner template (ChildLockTemplate)"));
    TouchDown(0, Centre(b));
    Step();
    TouchUp(0, Centre(b));
    Step();
    EXPECT_EQ(Clicks("Open"), 0);  // a tap still does nothing
    TouchDown(0, Centre(b));
    StepSeconds(1.0);
    EXPECT_EQ(Balloon(), nullptr);
    EXPECT_EQ(BannersUnder(b), 0);
    StepSeconds(1.1);
    EXPECT_EQ(Clicks("Open"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Still one warning after two presses: the missing template is reported once, not at each
    // press.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(UIButtonLockableTest, ATemplateWithoutABannerComponentShowsNoneAndStillGuards) {
    Entity* plain = Entity::Create("NotABanner", nullptr, true);
    // Made inactive so that it stands in the scene like a template and is not itself a live
    // object.
    plain->SetActive(false);
    UIButtonLockable* b = AddLockable("Open", 100, 100);
    b->ChildLockTemplate = plain;
    LogCapture log;
    Step();
    TouchDown(0, Centre(b));
    StepSeconds(2.1);
    EXPECT_EQ(Clicks("Open"), 1);
    EXPECT_EQ(BannersUnder(b), 0);
    // A copy without a banner component must not stay behind as a child of the button.
    EXPECT_EQ(b->GetEntity()->ChildCount(), 0u);
    EXPECT_TRUE(log.ContainsFragment("has no banner component"));
}

TEST_F(UIButtonLockableTest, TheEntryComponentsTemplateServesButtonsWithoutTheirOwn) {
    // An entry component on an inactive object: the registry without the start-up.
    Entity* app = Entity::Create("App");
    // Must come before AddComponent, otherwise the entry component would be added to an active
    // object.
    app->SetActive(false);
    auto* entry = app->AddComponent<ApplicationBase>();
    entry->ChildLockTemplate = template_;
    // Set by hand because the start-up doesn't run here; the fixture's TearDown clears the
    // registry again.
    EntryPointBase::Current = entry;
    UIButtonLockable* b = AddLockable("Open", 100, 100);
    b->ChildLockTemplate = nullptr;
    LogCapture log;
    Step();
    // After one frame the button has taken the entry's template into its own field, before a press
    // needs it.
    EXPECT_EQ(b->ChildLockTemplate.Get(), template_);
    TouchDown(0, Centre(b));
    Step();
    EXPECT_NE(Balloon(), nullptr);
    EXPECT_EQ(BannersUnder(b), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    TouchUp(0, Centre(b));
    Step();
}

}  // namespace
}  // namespace tw::test
