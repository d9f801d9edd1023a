// The parents' corner in the shipped game, headless at 1280 x 800: reached from the
// menu through the hold-to-unlock button, its switches written to the same
// options the menu and the media player use, the easy-tracing switch reaching a pen,
// the letters strip and the progress bar, "start again from A" behind its popup, and the
// panels refitted when the screen turns to a phone held sideways and back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Application.h"
#include "audio/MediaPlayer.h"
#include "demos/DemoSceneTest.h"
#include "game/DragablePoint.h"
#include "game/EasyTracing.h"
#include "menu/MainMenuPage.h"
#include "menu/OptionsProvider.h"
#include "menu/ParentsCornerPage.h"
#include "menu/ToggleContoller.h"
#include "navigation/NavigationController.h"
#include "navigation/SettingsHelper.h"
#include "platform/display/Input.h"
#include "platform/gui/Toggle.h"
#include "platform/gui/UIText.h"
#include "platform/render/Camera.h"
#include "platform/scene/RectTransform.h"
#include "ui/PopUpBase.h"
#include "ui/ProgressBar.h"
#include "ui/ProgressStar.h"
#include "ui/SettingsButtonSimple.h"
#include "ui/SettingsCheckbox.h"
#include "ui/StripItemBase.h"
#include "ui/StripManager.h"
#include "ui/TextPopUp.h"
#include "ui/TextPopUpBase.h"
#include "ui/UIButtonSimple.h"

namespace tw::test {
namespace {

// Drives the parents' corner with touches and key events, then compares the page's controls with
// the stored options. OpenCorner() starts the game, holds the menu's button and waits for the
// page, so options a test wants in place at opening are written before it. Page() and PageName()
// look up the current page on each call, because navigation replaces it during a test. Touch
// helpers take points with y up, and At() flips them for the input queue; each posted event is
// followed by at least one step, so the engine handles it before the next.
class ParentsCornerTest : public DemoSceneTest {
protected:
    void TearDown() override {
        // The entry point registry is static and would outlast this test's engine, so it is
        // cleared once the base class has finished its own teardown.
        DemoSceneTest::TearDown();
        EntryPointBase::ResetRegistryForTests();
    }
    // Writes nothing unless TW_SCREENSHOTS is set. The error text is not checked, so a picture
    // that cannot be written does not fail the test.
    static void Keep(const tw::Image& img, const std::string& name) {
        if (const char* dir = std::getenv("TW_SCREENSHOTS")) {
            std::string error;
            WritePng(img, std::string(dir) + "/" + name + ".png", error);
        }
    }
    NavigationController* Nav() {
        return dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
    }
    std::string PageName() {
        PageBase* page = Nav() ? Nav()->CurrentPage.Get() : nullptr;
        return page ? page->GetEntity()->GetName() : "<none>";
    }
    // Null on every other page, which lets a test assert that the corner is really open.
    ParentsCornerPage* Page() {
        return Nav() ? dynamic_cast<ParentsCornerPage*>(Nav()->CurrentPage.Get()) : nullptr;
    }
    OptionsProvider& Options() { return options_; }
    // Sixty steps make a second. Adding 0.5 rounds to the nearest step, so 2.1 s gives 126 steps
    // even if the product falls just below that.
    void StepSeconds(double s) { Steps(static_cast<int>(s * 60 + 0.5)); }

    // The game from its application scene to the menu, past the splash.
    void StartGame() {
        // An empty string from LoadSceneNow() means success; otherwise the assertion prints the
        // text it returned.
        ASSERT_EQ(E().Scenes().LoadSceneNow("Application"), "");
        StepSeconds(5);
        ASSERT_EQ(PageName(), "Main Menu");
    }
    // Holds the menu's parents button until it unlocks, then waits for the page.
    void OpenCorner() {
        StartGame();
        Entity* button = Nav()->CurrentPage->GetEntity()->FindChild("Parents");
        ASSERT_NE(button, nullptr);
        const Vector2 p = Centre(button);
        Down(p);
        // The hold must outlast the button's unlock time; a plain tap leaves the menu open, as the
        // first test shows.
        StepSeconds(2.1);
        Up(p);
        StepSeconds(2);
        ASSERT_EQ(PageName(), "Parents Corner");
        ASSERT_NE(Page(), nullptr);
    }

    // Screen points with y from the bottom, as the canvas's world space.
    static Vector2 Centre(Entity* e) {
        // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre wherever the
        // pivot lies.
        Vector3 c[4];
        e->GetRectTransform()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    static InputEvent At(InputEventType type, Vector2 p) {
        // Input counts y from the top: on the 800 pixel high screen a point at y 100 is posted as
        // 700.
        return InputEvent::Touch(type, 0, {p.x, float(kHeight) - p.y});
    }
    void Down(Vector2 p) {
        Input::Post(At(InputEventType::TouchDown, p));
        Step();
    }
    void Move(Vector2 p) {
        Input::Post(At(InputEventType::TouchMove, p));
        Step();
    }
    void Up(Vector2 p) {
        Input::Post(At(InputEventType::TouchUp, p));
        Step();
    }
    // Down() and Up() each run a step, so the press and the release fall in different frames.
    void TapAt(Vector2 p) {
        Down(p);
        Up(p);
    }
    void TapRow(Component* control) {
        ASSERT_NE(control, nullptr);
        TapAt(Centre(control->GetEntity()));
    }

    // A provider of the test's own, apart from the game's. The two meet in the stored preferences,
    // so this one can prepare values before the start and see what the page wrote.
    OptionsProvider options_;
};

TEST_F(ParentsCornerTest, ReachedOnlyThroughTheHoldAndBuiltFromTheControls) {
    StartGame();
    Keep(Render(), "menu-with-parents-button");
    Entity* button = Nav()->CurrentPage->GetEntity()->FindChild("Parents");
    ASSERT_NE(button, nullptr);
    // Tap() counts y from the top, unlike the fixture's own touch helpers, so the centre is
    // flipped here.
    Tap(Centre(button).x, float(kHeight) - Centre(button).y);  // a tap is not enough
    StepSeconds(2);
    EXPECT_EQ(PageName(), "Main Menu");

    // This loads the application scene again, so the hold begins on a newly opened menu.
    OpenCorner();
    ParentsCornerPage* page = Page();
    StepSeconds(1);
    const tw::Image shown = Render();
    Keep(shown, "parents-corner");

    std::vector<std::string> rows;
    for (const Ref<Entity>& row : page->Settings->Controls())
        rows.push_back(row->GetName());
    // The number in each name is the row's place in the list, so the comparison fixes the order as
    // well as the kinds of control.
    EXPECT_EQ(rows, (std::vector<std::string>{"0.Title", "1.Checkbox", "2.Checkbox", "3.Title",
                                              "4.Checkbox", "5.ButtonSimple"}));
    EXPECT_EQ(page->MusicSwitch->Label(), "Music");
    EXPECT_EQ(page->Strip->Items.size(), 26u);
}

TEST_F(ParentsCornerTest, TheSoundSwitchesAreTheMenusStoredSwitches) {
    Options().SetPlaySounds(false);  // as the menu left it
    OpenCorner();
    ParentsCornerPage* page = Page();
    auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
    ASSERT_NE(app, nullptr);
    Step();
    // Music is at its default of on and sounds were stored as off. As the two differ, switches
    // wired to each other's option would show here.
    EXPECT_TRUE(page->MusicSwitch->Toggle->GetIsOn());
    EXPECT_FALSE(page->SoundsSwitch->Toggle->GetIsOn());

    TapRow(page->MusicSwitch.Get());
    EXPECT_FALSE(page->MusicSwitch->Value());
    EXPECT_FALSE(Options().PlayBackgroundMusic());
    // One tap has to reach the switch, the stored option and the media player. IsMusicMuted() goes
    // with the music switch, IsMuted() with the sounds switch.
    EXPECT_TRUE(app->AppMediaPlayer->IsMusicMuted());
    TapRow(page->SoundsSwitch.Get());
    EXPECT_TRUE(Options().PlaySounds());
    EXPECT_FALSE(app->AppMediaPlayer->IsMuted());
    TapRow(page->MusicSwitch.Get());
    EXPECT_TRUE(Options().PlayBackgroundMusic());
    EXPECT_FALSE(app->AppMediaPlayer->IsMusicMuted());
    EXPECT_FALSE(Options().EasyTracing());  // nothing else written

    // Music off here, back on the menu: its music switch shows off; switched on there,
    // the corner shows it on.
    TapRow(page->MusicSwitch.Get());
    // Escape acts as the back key and closes the corner, so `page` is not used after this point.
    Input::Post(InputEvent::Key(InputEventType::KeyDown, KeyCode::Escape));
    Step();
    Input::Post(InputEvent::Key(InputEventType::KeyUp, KeyCode::Escape));
    StepSeconds(2);
    ASSERT_EQ(PageName(), "Main Menu");
    auto* menu = dynamic_cast<MainMenuPage*>(Nav()->CurrentPage.Get());
    ASSERT_NE(menu, nullptr);
    // The first state of a menu button is its "on" look: music was just switched off, sounds were
    // left on.
    EXPECT_FALSE(menu->MusicButton->IsFirstState());
    EXPECT_TRUE(menu->SoundButton->IsFirstState());
    TapAt(Centre(menu->MusicButton->GetEntity()));
    EXPECT_TRUE(Options().PlayBackgroundMusic());
    // Written straight to the options and not through the menu's button, so the corner must read
    // the stored value when it opens again.
    Options().SetPlaySounds(false);
    ASSERT_EQ(PageName(), "Main Menu");
    Entity* button = Nav()->CurrentPage->GetEntity()->FindChild("Parents");
    ASSERT_NE(button, nullptr);
    const Vector2 at = Centre(button);  // the button goes with its page
    Down(at);
    StepSeconds(2.1);
    Up(at);
    StepSeconds(2);
    ASSERT_NE(Page(), nullptr);
    Step();
    EXPECT_TRUE(Page()->MusicSwitch->Toggle->GetIsOn());
    EXPECT_FALSE(Page()->SoundsSwitch->Toggle->GetIsOn());
}

TEST_F(ParentsCornerTest, TheEasySwitchReachesTheGamesPen) {
    OpenCorner();
    ParentsCornerPage* page = Page();
    Step();
    EXPECT_FALSE(page->EasyTracingSwitch->Toggle->GetIsOn());
    // A bare pen without a letter around it is enough, since ApplyTo() sets EasyMode from the
    // stored switch. It is called anew after each tap.
    Entity* penObject = Entity::Create("Pen", nullptr, true);
    auto* pen = penObject->AddComponent<DragablePoint>();
    EasyTracing::ApplyTo(*pen);
    EXPECT_FALSE(pen->EasyMode);

    TapRow(page->EasyTracingSwitch.Get());
    EXPECT_TRUE(Options().EasyTracing());
    EasyTracing::ApplyTo(*pen);
    EXPECT_TRUE(pen->EasyMode);
    TapRow(page->EasyTracingSwitch.Get());
    // The pen still has EasyMode set from the step before, so ApplyTo() must also write false and
    // not only switch the mode on.
    EasyTracing::ApplyTo(*pen);
    EXPECT_FALSE(pen->EasyMode);
}

TEST_F(ParentsCornerTest, StartAgainClearsOnlyTheProgressAndOnlyAfterTheConfirmation) {
    Options().SetOpenLevels(5);
    Options().SetLastOpenLevel(4);
    Options().SetCompletedLevels(9);
    Options().SetLevelMapLaunches(3);
    Options().SetPlaySounds(false);
    Options().SetEasyTracing(true);
    OpenCorner();
    ParentsCornerPage* page = Page();
    const int launches = Options().LaunchCount();
    StepSeconds(1);
    auto marked = [&] {
        std::string letters;
        for (const Ref<StripItemBase>& item : page->Strip->Items)
            if (item->GetEntity()->FindChild("Mark")->ActiveSelf())
                letters += item->GetEntity()->GetName();
        return letters;
    };
    // Lit stars in sight: one per completed letter, 26 in all.
    auto starsFilled = [&] {
        int n = 0;
        for (const Ref<ProgressItemBase>& star : page->Progress->Stars())
            n += star->GetEntity()->ActiveInHierarchy() &&
                 static_cast<ProgressStar*>(star.Get())->IsFilled();
        return n;
    };
    auto starsShown = [&] {
        int n = 0;
        for (const Ref<ProgressItemBase>& star : page->Progress->Stars())
            n += star->GetEntity()->ActiveInHierarchy();
        return n;
    };
    EXPECT_EQ(marked(), "ABCDE");
    EXPECT_EQ(starsShown(), 26);
    EXPECT_EQ(starsFilled(), 5);
    EXPECT_EQ(page->Summary->text, "5 of 26 letters completed");

    // Cancel keeps everything.
    TapRow(page->StartAgainButton->UiButtonSimple.Get());
    ASSERT_EQ(page->PopUps.size(), 1u);
    Ref<TextPopUpBase> popup = dynamic_cast<TextPopUpBase*>(page->PopUps.back().Get());
    ASSERT_TRUE(popup);
    StepSeconds(1);
    // The page's words stay on the buttons once the popup's own have been written.
    auto* text = dynamic_cast<TextPopUp*>(popup.Get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->OkButtonLable->text, "Start again");
    EXPECT_EQ(text->CancelButtonLable->text, "Cancel");
    Keep(Render(), "parents-corner-start-again");
    TapAt(Centre(popup->CancelButton.Get()));
    StepSeconds(1);
    EXPECT_FALSE(popup);
    EXPECT_EQ(Options().OpenLevels(), 5);

    // OK clears the progress and nothing else.
    TapRow(page->StartAgainButton->UiButtonSimple.Get());
    popup = dynamic_cast<TextPopUpBase*>(page->PopUps.back().Get());
    ASSERT_TRUE(popup);
    StepSeconds(1);
    TapAt(Centre(popup->OkButton.Get()));
    StepSeconds(1);
    EXPECT_EQ(Options().OpenLevels(), 0);
    EXPECT_EQ(Options().LastOpenLevel(), 0);
    EXPECT_EQ(Options().CompletedLevels(), 0);
    EXPECT_EQ(Options().GetLevelLook(0), LevelLook::Next);
    EXPECT_EQ(Options().LevelMapLaunches(), 3);
    EXPECT_FALSE(Options().PlaySounds());
    EXPECT_TRUE(Options().EasyTracing());
    EXPECT_EQ(Options().LaunchCount(), launches);
    EXPECT_EQ(marked(), "");
    EXPECT_EQ(starsFilled(), 0);
    EXPECT_EQ(page->Summary->text, "0 of 26 letters completed");
}

TEST_F(ParentsCornerTest, TheLettersStripFollowsTheFingerAndSpringsBackFromItsStart) {
    OpenCorner();
    ParentsCornerPage* page = Page();
    Step();
    Transform* strip = page->Strip->Strip->GetTransform();
    // The resting place is measured and not assumed, so the checks below hold wherever the layout
    // puts the strip.
    const float rest = strip->GetPosition().x;
    // A letter on the strip, in screen pixels (world to screen through the main camera).
    const Vector3 b =
        Camera::Main()->WorldToScreenPoint(page->Strip->Items[1]->GetTransform()->GetPosition());
    // WorldToScreenPoint() gives y from the bottom, as Down() and Move() expect, so nothing is
    // flipped here.
    Vector2 p{b.x, b.y};
    Down(p);
    // Ten moves of 16 pixels drag the strip 160 pixels to the right, one frame per move.
    for (int i = 0; i < 10; ++i) {
        p.x += 16;
        Move(p);
    }
    // Strip positions are world units and not pixels, so the 1.5 cannot be compared with the 160
    // pixels of the finger.
    EXPECT_GT(strip->GetPosition().x, rest + 1.5f);  // pulled right, past its start
    Up(p);
    // The spring works over many frames after the release, so it gets 180 steps before the strip
    // must be back within 0.05 units.
    StepSeconds(3);
    EXPECT_NEAR(strip->GetPosition().x, rest, 0.05f);  // the left spring pulled it back
    Keep(Render(), "parents-corner-strip");
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// Turned from a tablet to a phone held sideways and back: the grown-ups' texts read at
// 12 px on the phone, and the tablet gets its designed panels back exactly.
TEST_F(ParentsCornerTest, ThePanelsRefitWhenTheScreenChanges) {
    OpenCorner();
    Entity* corner = Page()->GetEntity();
    RectTransform* progress = corner->FindChild("ProgressPanel")->GetRectTransform();
    RectTransform* settings = corner->FindChild("SettingsPanel")->GetRectTransform();
    UIText* hint = corner->FindChild("ProgressPanel/Hint")->GetComponent<UIText>();
    const Vector2 size = progress->GetSizeDelta(), at = settings->GetAnchoredPosition();
    const int font = hint->fontSize;
    auto drawn = [&] {
        return float(hint->fontSize) * hint->GetEntity()->GetTransform()->GetLossyScale().y;
    };

    Input::Post(InputEvent::Resize(844, 390));
    Steps(3);
    EXPECT_GE(drawn(), 12.0f);
    EXPECT_GT(progress->GetSizeDelta().x, size.x);
    EXPECT_GT(settings->GetLocalScale().y, 1.0f);

    Input::Post(InputEvent::Resize(kWidth, kHeight));
    Steps(3);
    EXPECT_EQ(hint->fontSize, font);
    EXPECT_EQ(progress->GetSizeDelta().x, size.x);
    EXPECT_EQ(progress->GetSizeDelta().y, size.y);
    EXPECT_EQ(settings->GetAnchoredPosition().x, at.x);
    EXPECT_EQ(settings->GetLocalScale().y, 1.0f);
}

}  // namespace
}  // namespace tw::test
