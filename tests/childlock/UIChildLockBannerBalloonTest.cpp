// The balloon banner beside a held lockable button: countdown, zoom, fade, placement,
// moving between buttons, and touches passing through it.

#include <gtest/gtest.h>

#include "childlock/LockFixture.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Instantiate.h"
#include "ui/UIButtonSimple.h"

namespace tw::test {

// A banner of another class, to see a banner replaced rather than moved.
class PlainBanner final : public UIChildLockBannerBase {
    TW_OBJECT(PlainBanner, UIChildLockBannerBase)
public:
    void Show(UIButtonLockableBase* b) override { GetTransform()->SetParent(b->GetTransform()); }
    void Reattach(UIButtonLockableBase* b) override { Show(b); }
    void Restart(UIButtonLockableBase*) override {}
    void Finish() override {}
};
}  // namespace tw::test

namespace tw {
using test::PlainBanner;
TW_REGISTER_TYPE(PlainBanner) {}
}  // namespace tw

namespace tw::test {
namespace {

using UIChildLockBannerBalloonTest = LockTest;

TEST_F(UIChildLockBannerBalloonTest, CountsDownWhileTheButtonGrowsAndGoesOnUnlock) {
    UIButtonLockable* b = AddLockable("Open", 100, 200);
    Step();
    TouchDown(0, Centre(b));
    Step();
    ASSERT_NE(Balloon(), nullptr);
    EXPECT_EQ(BannersUnder(b), 1);
    EXPECT_EQ(UIButtonLockableBase::OwnerOfBanner(), b->GetEntity());
    EXPECT_EQ(Digit(), "3");
    EXPECT_EQ(Word(), "seconds");
    EXPECT_FLOAT_EQ(Balloon()->Alpha(), 1.0f);
    StepSeconds(0.15);
    EXPECT_FLOAT_EQ(Scale(b), 1.15f);
    // The countdown counts on the fixed step from the first one after the press (in the
    // press's own frame): 2 at 0.70 s (frame 42), 1 at 1.42 s (frame 85: a period after
    // a tick starts full, 36 steps of 0.02 s).
    Steps(32);  // frame 41
    EXPECT_EQ(Digit(), "3");
    Step();
    EXPECT_EQ(Digit(), "2");
    EXPECT_EQ(Word(), "seconds");
    Steps(42);  // frame 84
    EXPECT_EQ(Digit(), "2");
    Step();
    EXPECT_EQ(Digit(), "1");
    EXPECT_EQ(Word(), "second");
    Steps(38);  // frame 123, past 2 s: unlocked, the banner gone at once
    EXPECT_EQ(Clicks("Open"), 1);
    EXPECT_EQ(Balloon(), nullptr);
    EXPECT_EQ(BannersUnder(b), 0);
    EXPECT_FLOAT_EQ(Scale(b), 1.0f);
    TouchUp(0, Centre(b));
    Step();
}

TEST_F(UIChildLockBannerBalloonTest, AfterAReleaseItResetsWaitsFadesAndDestroysItself) {
    UIButtonLockable* b = AddLockable("Open", 100, 200);
    Step();
    TouchDown(0, Centre(b));
    StepSeconds(1.0);
    ASSERT_EQ(Digit(), "2");
    UIChildLockBannerBalloon* banner = Balloon();
    TouchUp(0, Centre(b));
    Step();
    EXPECT_EQ(Digit(), "3");
    EXPECT_EQ(Word(), "seconds");
    EXPECT_GT(Scale(b), 1.1f);  // shrinking back over 0.1 s
    StepSeconds(0.15);
    EXPECT_FLOAT_EQ(Scale(b), 1.0f);
    StepSeconds(1.8);  // 1.95 s after the release: still fully there
    EXPECT_EQ(Balloon(), banner);
    EXPECT_FLOAT_EQ(banner->Alpha(), 1.0f);
    StepSeconds(0.45);  // about 0.35 s into the 0.7 s fade
    ASSERT_EQ(Balloon(), banner);
    EXPECT_NEAR(banner->Alpha(), 0.5f, 0.1f);
    StepSeconds(0.5);
    EXPECT_EQ(Balloon(), nullptr);
    EXPECT_EQ(BannersUnder(b), 0);
    EXPECT_EQ(b->GetEntity()->ChildCount(), 0u);
    EXPECT_FLOAT_EQ(Scale(b), 1.0f);
    EXPECT_EQ(Clicks("Open"), 0);
}

TEST_F(UIChildLockBannerBalloonTest, PressingAgainDuringTheFadeBringsItBackAtThree) {
    UIButtonLockable* b = AddLockable("Open", 100, 200);
    Step();
    TouchDown(0, Centre(b));
    StepSeconds(1.5);
    TouchUp(0, Centre(b));
    StepSeconds(2.3);  // fading
    UIChildLockBannerBalloon* banner = Balloon();
    ASSERT_NE(banner, nullptr);
    ASSERT_LT(banner->Alpha(), 0.9f);
    TouchDown(0, Centre(b));
    Step();
    EXPECT_EQ(Balloon(), banner);  // the same banner, not a new one
    EXPECT_FLOAT_EQ(banner->Alpha(), 1.0f);
    EXPECT_EQ(Digit(), "3");
    StepSeconds(1.0);  // the fade that was running is gone for good
    EXPECT_FLOAT_EQ(banner->Alpha(), 1.0f);
    EXPECT_EQ(Digit(), "2");
    StepSeconds(1.1);
    EXPECT_EQ(Clicks("Open"), 1);
    TouchUp(0, Centre(b));
    Step();
}

TEST_F(UIChildLockBannerBalloonTest, FollowsItsOwnerAndMovesToTheNextButtonPressed) {
    UIButtonLockable* a = AddLockable("A", 40, 200);
    UIButtonLockable* b = AddLockable("B", 260, 200);
    Step();
    TouchDown(0, Centre(a));
    StepSeconds(0.5);
    UIChildLockBannerBalloon* banner = Balloon();
    ASSERT_NE(banner, nullptr);
    const Vector3 before = banner->GetTransform()->GetPosition();
    a->GetEntity()->GetRectTransform()->SetAnchoredPosition({40, 180});  // the button moves
    Step();
    const Vector3 after = banner->GetTransform()->GetPosition();
    EXPECT_NEAR(after.y - before.y, -20, 0.5f);
    EXPECT_NEAR(after.x, before.x, 0.5f);
    TouchUp(0, Centre(a));
    StepSeconds(1.0);

    TouchDown(1, Centre(b));
    Step();
    EXPECT_EQ(Balloon(), banner);  // moved, not made anew
    EXPECT_EQ(banner->GetEntity()->GetParent(), b->GetEntity());
    EXPECT_EQ(banner->CurrentButton(), b);
    EXPECT_EQ(UIButtonLockableBase::OwnerOfBanner(), b->GetEntity());
    EXPECT_FLOAT_EQ(Scale(a), 1.0f);
    EXPECT_EQ(Digit(), "3");
    StepSeconds(2.1);
    EXPECT_EQ(Clicks("B"), 1);
    EXPECT_EQ(Clicks("A"), 0);
    TouchUp(1, Centre(b));
    Step();
}

TEST_F(UIChildLockBannerBalloonTest, ABannerOfAnotherClassIsReplacedNotMoved) {
    Entity* plainTemplate = Entity::Create("PlainTemplate", nullptr, true);
    plainTemplate->SetActive(false);
    plainTemplate->AddComponent<PlainBanner>();
    UIButtonLockable* a = AddLockable("A", 40, 200);
    UIButtonLockable* b = AddLockable("B", 260, 200);
    b->ChildLockTemplate = plainTemplate;
    Step();
    TouchDown(0, Centre(a));
    StepSeconds(0.5);
    TouchUp(0, Centre(a));
    Step();
    ASSERT_NE(Balloon(), nullptr);
    TouchDown(0, Centre(b));
    Step();
    EXPECT_EQ(Balloon(), nullptr);
    auto* plain = dynamic_cast<PlainBanner*>(UIButtonLockableBase::CurrentBanner());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetEntity()->GetParent(), b->GetEntity());
    Step();
    EXPECT_EQ(BannersUnder(a), 0);
    EXPECT_FLOAT_EQ(Scale(a), 1.0f);
    TouchUp(0, Centre(b));
    Step();
}

TEST_F(UIChildLockBannerBalloonTest, WithoutACanvasGroupItSaysSoAndStillGoesAway) {
    // A template kept as an inactive scene object: its copies are shown all the same.
    Entity* broken = Instantiate(template_);
    broken->SetActive(false);
    DestroyImmediate(broken->GetComponent<CanvasGroup>());
    UIButtonLockable* b = AddLockable("Open", 100, 200);
    b->ChildLockTemplate = broken;
    Step();
    LogCapture log;
    TouchDown(0, Centre(b));
    StepSeconds(0.5);
    EXPECT_TRUE(log.ContainsFragment("no canvas group (CanvasGroup) is attached"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    ASSERT_NE(Balloon(), nullptr);
    TouchUp(0, Centre(b));
    StepSeconds(2.8);
    EXPECT_EQ(Balloon(), nullptr);
    EXPECT_EQ(BannersUnder(b), 0);
}

// Where the balloon goes for a button in each quarter of the 400 x 300 screen.
struct Quarter {
    const char* name;
    Vector2 at;     // the button's bottom-left corner (80 x 40)
    Vector3 euler;  // the banner's turn (and its text's)
    bool belowIt;   // at the button's bottom edge, else at its top edge
};

class Quarters : public LockTest, public ::testing::WithParamInterface<Quarter> {};

TEST_P(Quarters, TheBalloonPointsAtTheButtonAndItsTextReads) {
    const Quarter& q = GetParam();
    UIButtonLockable* b = AddLockable("Open", q.at.x, q.at.y);
    Step();
    TouchDown(0, Centre(b));
    Step();
    UIChildLockBannerBalloon* banner = Balloon();
    ASSERT_NE(banner, nullptr);
    Transform* t = banner->GetTransform();
    const Quaternion want = Quaternion::Euler(q.euler);
    EXPECT_NEAR(std::abs(Quaternion::Dot(t->GetLocalRotation(), want)), 1.0f, 1e-4f);
    // The text is turned twice: it reads normally.
    EXPECT_NEAR(std::abs(banner->Text->GetRotation().w), 1.0f, 1e-4f);
    // At the horizontal centre of the button, at its top or bottom edge (in the button's
    // own units: the banner grows with the zooming button).
    EXPECT_NEAR(t->GetLocalPosition().x, 40, 0.01f);
    EXPECT_NEAR(t->GetLocalPosition().y, q.belowIt ? 0 : 40, 0.01f);
    // 0.7 x 0.7 of the size chosen for a 960-pixel-wide screen.
    EXPECT_NEAR(t->GetLocalScale().x, 0.49f * 400 / 960, 1e-4f);
    TouchUp(0, Centre(b));
    Step();

    b->ChildLockBannerShift = {0.5f, 0.25f};
    TouchDown(0, Centre(b));
    Step();
    // Shifted half a button width right and a quarter of its height up.
    EXPECT_NEAR(t->GetLocalPosition().x, 80, 0.01f);
    EXPECT_NEAR(t->GetLocalPosition().y, (q.belowIt ? 0 : 40) + 10, 0.01f);
    TouchUp(0, Centre(b));
    Step();
}

INSTANTIATE_TEST_SUITE_P(Screen, Quarters,
                         ::testing::Values(Quarter{"TopLeft", {40, 200}, {0, 0, 0}, true},
                                           Quarter{"TopRight", {280, 200}, {0, 180, 0}, true},
                                           Quarter{"BottomLeft", {40, 40}, {180, 0, 0}, false},
                                           Quarter{"BottomRight", {280, 40}, {0, 0, 180}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIChildLockBannerBalloonTest, TouchesGoThroughTheBalloonToWhatLiesBelow) {
    // A simple button where the balloon of the lockable one will be drawn, made first so
    // the balloon draws over it.
    Entity* under = AddImage("Under", 60, 100, 200, 90, Color::White())->GetEntity();
    auto* simple = under->AddComponent<UIButtonSimple>();
    int taps = 0;
    simple->Click.Add([&taps](Object*) { ++taps; });
    UIButtonLockable* b = AddLockable("Open", 40, 200);
    Step();
    TouchDown(0, Centre(b));
    StepSeconds(0.3);
    ASSERT_NE(Balloon(), nullptr);
    // The middle of the balloon's body: right of and below the tail's tip.
    const Vector2 onBalloon = Vector2{80, 200} + Vector2{30, -30};
    ASSERT_TRUE(Events().Raycast(onBalloon).IsValid());
    EXPECT_EQ(Events().Raycast(onBalloon).entity.Get(), under);
    TouchDown(1, onBalloon);
    Step();
    TouchUp(1, onBalloon);
    Step();
    EXPECT_EQ(taps, 1);
    TouchUp(0, Centre(b));
    Step();
}

}  // namespace
}  // namespace tw::test
