// The level map of the shipped game, driven through the real touch path on a 1280 x 800
// screen: the part it opens on for the stored progress, swipes and short drags at both
// ends, a tap on a locked letter, the hint after seven seconds without a touch, another
// popup over the map, and a screenshot of every part.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "menu/MenuFixture.h"
#include "menu/TapHintController.h"
#include "platform/clips/Animator.h"
#include "platform/gui/Button.h"
#include "platform/gui/UIImage.h"
#include "platform/scene/RectTransform.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "ui/PopUpBase.h"
#include "ui/TapHandHint.h"
#include "ui/TextPopUpBase.h"

namespace tw::test {
namespace {

class MapControllerPopUpTest : public MenuTest {
protected:
    void OpenAt(int openLevels, int last = -1) {
        StoreProgress(openLevels, last < 0 ? openLevels : last);
        StartGame();
        OpenMap();
    }
    float BackgroundX() { return Map()->Background->GetTransform()->GetLocalPosition().x; }
    TapHandHint* Hand() { return Map()->TapHintController->TapHandHint.Get(); }
    // A point of the sky, away from every letter.
    static constexpr float kSkyY = 60;
};

TEST_F(MapControllerPopUpTest, TheMapOpensOnThePartOfTheNextLetterWithTheThreeLooks) {
    struct Case {
        int openLevels, part;
    };
    for (const Case c :
         {Case{0, 0}, Case{1, 0}, Case{5, 1}, Case{13, 3}, Case{25, 5}, Case{26, 0}}) {
        SCOPED_TRACE(c.openLevels);
        RestartProcess();
        OpenAt(c.openLevels);
        EXPECT_EQ(Map()->CurrentPartIndex(), c.part);
        EXPECT_FLOAT_EQ(BackgroundX(), Map()->PartPosition(c.part));
        EXPECT_EQ(Map()->IsMapCompleted(), c.openLevels == 26);
        for (int i = 0; i < 26; ++i) {
            LoadLevelButton* b = Button(i);
            const bool completed = i<c.openLevels, locked = i> c.openLevels;
            EXPECT_EQ(b->DottedLetter->ActiveSelf(), locked) << i;
            EXPECT_EQ(b->LetterCharacterParent->ActiveSelf(), completed) << i;
            EXPECT_FLOAT_EQ(b->LetterImage->color.a, locked ? 0.3f : 1.0f) << i;
            EXPECT_EQ(b->HasCustomAction(), locked) << i;
            EXPECT_EQ(b->AnturageSkeletonGraphic.at(0)->timeScale, completed ? 1.0f : 0.0f) << i;
            EXPECT_EQ(b->Letter(), std::string(1, char('A' + i)));
        }
        if (c.openLevels < 26) {
            EXPECT_EQ(Map()->NextLetterIndex(), c.openLevels);
        }
    }
}

TEST_F(MapControllerPopUpTest, EveryPartOnScreen) {
    tw::Image previous;
    for (int part = 0; part < 6; ++part) {
        RestartProcess();
        OpenAt(MapControllerPopUp::BackgroundIndexesMap()[part].front() - 1);
        ASSERT_EQ(Map()->CurrentPartIndex(), part);
        Steps(20);
        const tw::Image shot = Render();
        Keep(shot, "map-part" + std::to_string(part));
        // Each part shows its own scenery.
        if (part > 0) {
            int differ = 0;
            for (int y = 0; y < 800; y += 20) {
                for (int x = 0; x < 1280; x += 20)
                    differ += !Near(Pixel(shot, x, y), Pixel(previous, x, y), 8);
            }
            EXPECT_GT(differ, 64 * 40 / 5);
        }
        previous = shot;
    }
}

TEST_F(MapControllerPopUpTest, SwipesMoveOnePartShortDragsSnapBackAndTheEndsHold) {
    OpenAt(0);
    const float width = 1280;
    // Rightward on part 0: stays.
    Swipe({300, kSkyY}, 0.4f * width, 30);
    Settle();
    EXPECT_EQ(Map()->CurrentPartIndex(), 0);
    EXPECT_NEAR(BackgroundX(), Map()->PartPosition(0), 1);
    // A short drag on part 0 snaps back.
    Swipe({1000, kSkyY}, -0.15f * width, 60);
    Settle();
    EXPECT_EQ(Map()->CurrentPartIndex(), 0);
    EXPECT_NEAR(BackgroundX(), Map()->PartPosition(0), 1);
    // 40 % over a second: one part.
    Swipe({1000, kSkyY}, -0.4f * width, 60);
    Settle();
    EXPECT_EQ(Map()->CurrentPartIndex(), 1);
    EXPECT_NEAR(BackgroundX(), Map()->PartPosition(1), 1);
    // 20 % within 0.3 s: one part.
    Swipe({1000, kSkyY}, -0.2f * width, 18);
    Settle();
    EXPECT_EQ(Map()->CurrentPartIndex(), 2);
    // 20 % over a second: back where it was.
    Swipe({1000, kSkyY}, -0.2f * width, 60);
    Settle();
    EXPECT_EQ(Map()->CurrentPartIndex(), 2);
    EXPECT_NEAR(BackgroundX(), Map()->PartPosition(2), 1);
    EXPECT_FALSE(Map()->ActionsBlocked());
    // Rightward 40 %: one part back.
    Swipe({300, kSkyY}, 0.4f * width, 30);
    Settle();
    EXPECT_EQ(Map()->CurrentPartIndex(), 1);
    // Leftward on the last part: stays.
    for (int i = 0; i < 5; ++i) {
        Swipe({1000, kSkyY}, -0.4f * width, 30);
        Settle();
    }
    EXPECT_EQ(Map()->CurrentPartIndex(), 5);
    EXPECT_NEAR(BackgroundX(), Map()->PartPosition(5), 1);
    // A short drag at the last part snaps back too.
    Swipe({300, kSkyY}, 0.15f * width, 60);
    Settle();
    EXPECT_EQ(Map()->CurrentPartIndex(), 5);
    EXPECT_NEAR(BackgroundX(), Map()->PartPosition(5), 1);
}

TEST_F(MapControllerPopUpTest, AResizeWhileTheMapIsOpenKeepsItsEndsAtTheScreenEdges) {
    // A window made narrower, or a tablet turned, with the map on its first part: the map
    // must still start at the screen's left edge, as when it opens at that size.
    OpenAt(0);
    Settle();
    Input::Post(InputEvent::Resize(844, 390));
    Steps(3);
    const float afterResize = BackgroundX();
    Map()->CenterMap(0, true, nullptr);
    Step();
    EXPECT_NEAR(afterResize, BackgroundX(), 1);
    // The same at the other end: the last part's right end stays at the right edge.
    Input::Post(InputEvent::Resize(1280, 800));
    Steps(3);
    Map()->CenterMap(5, true, nullptr);
    Step();
    Input::Post(InputEvent::Resize(844, 390));
    Steps(3);
    const float lastAfterResize = BackgroundX();
    Map()->CenterMap(5, true, nullptr);
    Step();
    EXPECT_NEAR(lastAfterResize, BackgroundX(), 1);
}

TEST_F(MapControllerPopUpTest, TheMapFollowsTheFingerAndBlocksTheLettersOnLongDrags) {
    OpenAt(0);
    const float start = BackgroundX();
    Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, {1000, kSkyY}));
    Step();
    for (int i = 1; i <= 60; ++i) {
        Input::Post(InputEvent::Touch(InputEventType::TouchMove, 0, {1000.0f - 4 * i, kSkyY}));
        Step();
        EXPECT_LE(Map()->QueuedRoutines(), 11u);
    }
    Steps(60);  // held still: the map catches up with the finger
    // The finger moved 236 pixels after the drag began (the first move starts it): the
    // map follows it in canvas units (more than 236), lagging a little behind.
    const float moved = start - BackgroundX();
    EXPECT_GT(moved, 236 * 1.2f);
    EXPECT_LE(moved, 236 / kScale + 1);
    EXPECT_TRUE(Map()->ActionsBlocked());
    EXPECT_TRUE(Button(0)->IsButtonBlocked);
    Input::Post(InputEvent::Touch(InputEventType::TouchUp, 0, {760, kSkyY}));
    Step();
    Settle();
    EXPECT_FALSE(Button(0)->IsButtonBlocked);
}

TEST_F(MapControllerPopUpTest, ALockedLetterGlidesToTheNextLetterAndShowsTheHandThere) {
    OpenAt(5);
    Swipe({1000, kSkyY}, -0.4f * 1280, 30);
    Settle();
    ASSERT_EQ(Map()->CurrentPartIndex(), 2);
    TapPixels(ButtonPixels(9));  // J, locked
    EXPECT_TRUE(Map()->IsMapBusy);
    Settle();
    EXPECT_EQ(PageName(), "Main Menu");
    EXPECT_EQ(Map()->CurrentPartIndex(), 1);
    EXPECT_NEAR(BackgroundX(), Map()->PartPosition(1), 1);
    ASSERT_TRUE(Hand()->IsAnimating());
    EXPECT_EQ(Hand()->TargetObject.Get(), Button(5)->LetterImage->GetEntity());
    Steps(60);  // appeared, glided to F, tapping
    EXPECT_EQ(Hand()->Animator->GetCurrentStateName(), "hand_Taps");
    const Vector3 hand = Hand()->Container()->GetPosition();
    const Vector3 f = Button(5)->LetterImage->GetTransform()->GetPosition();
    EXPECT_NEAR(hand.x, f.x, 0.5f);
    EXPECT_NEAR(hand.y, f.y, 0.5f);
    Keep(Render(), "map-hint-on-F");
    // A blocked letter ignores taps.
    Button(5)->IsButtonBlocked = true;
    TapPixels(ButtonPixels(5));
    Steps(60);
    EXPECT_EQ(PageName(), "Main Menu");
}

TEST_F(MapControllerPopUpTest, TheHintComesAfterSevenSecondsWithoutATouchAndNotBefore) {
    OpenAt(0);
    Steps(int(6.8 * 60));
    EXPECT_FALSE(Hand()->IsAnimating());
    Steps(int(0.4 * 60));
    ASSERT_TRUE(Hand()->IsAnimating());
    EXPECT_EQ(Hand()->TargetObject.Get(), Button(0)->LetterImage->GetEntity());
    // Untouched, it comes again every seven seconds.
    Steps(int(6.6 * 60));
    EXPECT_EQ(Hand()->Animator->GetCurrentStateName(), "hand_Taps");
    Steps(int(0.4 * 60));
    EXPECT_EQ(Hand()->Animator->GetCurrentStateName(), "hand_Appears");
    // A touch puts it away and starts the seven seconds again.
    TapPixels({640, kSkyY});
    EXPECT_EQ(Hand()->Animator->GetCurrentStateName(), "hand_Idle");
    Steps(int(6.8 * 60));
    EXPECT_EQ(Hand()->Animator->GetCurrentStateName(), "hand_Idle");
    Steps(int(0.4 * 60));
    EXPECT_EQ(Hand()->Animator->GetCurrentStateName(), "hand_Appears");
}

TEST_F(MapControllerPopUpTest, TheHintComesSevenSecondsAfterAnOpeningWithoutATouch) {
    StoreProgress(4, 4);
    StartGame();
    Menu()->PlayButton->PerformClick();  // from code: the map never sees a finger
    Step();
    ASSERT_TRUE(Map()->GetEntity()->ActiveInHierarchy());
    Steps(int(6.8 * 60));
    EXPECT_FALSE(Hand()->IsAnimating());
    Steps(int(0.4 * 60));
    ASSERT_TRUE(Hand()->IsAnimating());
    EXPECT_EQ(Hand()->TargetObject.Get(), Button(4)->LetterImage->GetEntity());
}

TEST_F(MapControllerPopUpTest, AfterZTheMapShowsPartZeroAndNoHintEver) {
    OpenAt(26);
    Steps(15 * 60);
    EXPECT_FALSE(Hand()->IsAnimating());
    EXPECT_EQ(Hand()->Animator->GetCurrentStateName(), "hand_Hidden");
}

TEST_F(MapControllerPopUpTest, AnotherPopUpOverTheMapMakesItIgnoreDrags) {
    OpenAt(0);
    Ref<PopUpBase> text = static_cast<PopUpBase*>(Menu()->CreatePopUp());
    ASSERT_TRUE(text);
    Steps(40);
    Swipe({1000, kSkyY}, -0.4f * 1280, 30);
    Settle();
    EXPECT_EQ(Map()->CurrentPartIndex(), 0);
    EXPECT_FLOAT_EQ(BackgroundX(), Map()->PartPosition(0));
    PressBack();  // closes the text popup, the map stays
    Steps(60);
    EXPECT_TRUE(Menu()->IsMapShown());
    Swipe({1000, kSkyY}, -0.4f * 1280, 30);
    Settle();
    EXPECT_EQ(Map()->CurrentPartIndex(), 1);
}

}  // namespace
}  // namespace tw::test
