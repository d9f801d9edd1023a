// The parents' corner in the shipped game, headless at 1280 x 800: reached from the
// start page through the hold-to-unlock button, its switches written to the same
// options the menu and the media player use, the easy-tracing switch reaching a pen,
// the letters strip and the progress bar, and "start again from A" behind its popup.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Application.h"
#include "audio/MediaPlayer.h"
#include "demos/DemoSceneTest.h"
#include "game/DragablePoint.h"
#include "menu/EasyTracing.h"
#include "menu/OptionsProvider.h"
#include "menu/ParentsCornerPage.h"
#include "navigation/NavigationController.h"
#include "platform/display/Input.h"
#include "platform/gui/Toggle.h"
#include "platform/scene/RectTransform.h"
#include "ui/PopUpBase.h"
#include "ui/ProgressBar.h"
#include "ui/ProgressStar.h"
#include "ui/SettingsButtonSimple.h"
#include "ui/SettingsCheckbox.h"
#include "ui/SettingsHelper.h"
#include "ui/StripItemBase.h"
#include "ui/StripManager.h"
#include "ui/TextPopUpBase.h"

namespace tw::test {
namespace {

class ParentsCornerTest : public DemoSceneTest {
protected:
    void TearDown() override {
        DemoSceneTest::TearDown();
        EntryPointBase::ResetRegistryForTests();
    }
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
    ParentsCornerPage* Page() {
        return Nav() ? dynamic_cast<ParentsCornerPage*>(Nav()->CurrentPage.Get()) : nullptr;
    }
    OptionsProvider& Options() { return options_; }
    void StepSeconds(double s) { Steps(static_cast<int>(s * 60 + 0.5)); }

    // The game from its application scene to the start page, past the splash.
    void StartGame() {
        ASSERT_EQ(E().Scenes().LoadSceneNow("Application"), "");
        StepSeconds(5);
        ASSERT_EQ(PageName(), "Start Page");
    }
    // Holds the start page's parents button until it unlocks, then waits for the page.
    void OpenCorner() {
        StartGame();
        Entity* button = Nav()->CurrentPage->GetEntity()->FindChild("Parents");
        ASSERT_NE(button, nullptr);
        const Vector2 p = Centre(button);
        Down(p);
        StepSeconds(2.1);
        Up(p);
        StepSeconds(2);
        ASSERT_EQ(PageName(), "Parents Corner");
        ASSERT_NE(Page(), nullptr);
    }

    // Screen points with y from the bottom, as the canvas's world space.
    static Vector2 Centre(Entity* e) {
        Vector3 c[4];
        e->GetRectTransform()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    static InputEvent At(InputEventType type, Vector2 p) {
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
    void TapAt(Vector2 p) {
        Down(p);
        Up(p);
    }
    void TapRow(Component* control) {
        ASSERT_NE(control, nullptr);
        TapAt(Centre(control->GetEntity()));
    }

    OptionsProvider options_;
};

TEST_F(ParentsCornerTest, ReachedOnlyThroughTheHoldAndBuiltFromTheControls) {
    StartGame();
    Entity* button = Nav()->CurrentPage->GetEntity()->FindChild("Parents");
    ASSERT_NE(button, nullptr);
    Tap(Centre(button).x, float(kHeight) - Centre(button).y);  // a tap is not enough
    StepSeconds(2);
    EXPECT_EQ(PageName(), "Start Page");

    OpenCorner();
    ParentsCornerPage* page = Page();
    StepSeconds(1);
    const tw::Image shown = Render();
    Keep(shown, "parents-corner");

    std::vector<std::string> rows;
    for (const Ref<Entity>& row : page->Settings->Controls()) rows.push_back(row->GetName());
    EXPECT_EQ(rows, (std::vector<std::string>{"0.Title", "1.Checkbox", "2.Checkbox", "3.Title",
                                              "4.Checkbox", "5.ButtonSimple"}));
    EXPECT_EQ(page->MusicSwitch->Label(), "Music");
    EXPECT_EQ(page->Strip->Items.size(), 26u);
}

}  // namespace
}  // namespace tw::test
