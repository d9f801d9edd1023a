#pragma once
// The shipped game on a headless 1280 x 800 screen with its preferences in a file, so a
// restart of the engine is a restart of the process: open it, reach the menu page and
// the level map, and touch them through the real input path. Positions are given in the
// menu's canvas units (2048 wide, centred, y up) or in pixels from the top-left.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "app/Application.h"
#include "audio/MediaPlayer.h"
#include "demos/DemoSceneTest.h"
#include "menu/LoadLevelButton.h"
#include "menu/MainMenuPage.h"
#include "menu/MapControllerPopUp.h"
#include "menu/OptionsProvider.h"
#include "navigation/NavigationController.h"
#include "navigation/NavigationControllerBase.h"
#include "notifications/NotifyManager.h"
#include "platform/display/Image.h"
#include "platform/display/Input.h"
#include "platform/scene/Engine.h"
#include "platform/system/Preferences.h"

namespace tw::test {

// Counts the map's requests for promotional popups.
class CountingNotifyManager : public NotifyManager {
public:
    void ShowPopUps(bool runOnlyOnce) override {
        ++calls;
        lastRunOnlyOnce = runOnlyOnce;
    }
    int calls = 0;
    bool lastRunOnlyOnce = true;
};

class MenuTest : public GamePreferencesTest {
protected:
    static constexpr float kScale = 1280.0f / 2048.0f;

    void SetUp() override {
        DemoSceneTest::SetUp();
        ForgetProcess();
    }
    void TearDown() override {
        DemoSceneTest::TearDown();
        ForgetProcess();
    }
    // What a new process would not remember.
    static void ForgetProcess() {
        EntryPointBase::ResetRegistryForTests();
        NavigationControllerBase::ResetStackForTests();
        MainMenuPage::_isLevelMenuShowing = false;
    }
    // A new process on the same preferences.
    void RestartProcess() {
        ForgetProcess();
        Restart();
    }
    // Loads the application scene; `beforeStart` runs before its first frame.
    template <class F>
    void StartGame(F beforeStart) {
        ASSERT_EQ(E().Scenes().LoadSceneNow("Application"), "");
        app_ = dynamic_cast<Application*>(EntryPointBase::Current.Get());
        ASSERT_NE(app_, nullptr);
        promo_ = std::make_shared<CountingNotifyManager>();
        app_->PromoNotifyManager = promo_;
        beforeStart(*app_);
        // The menu loads under the splash; the app starts when the splash begins to fade.
        bool started = false;
        app_->AppStarted += [&started] { started = true; };
        for (int i = 0; i < 6 * 60 && !started; ++i)
            Step();
        Steps(30);
        ASSERT_NE(Menu(), nullptr);
    }
    void StartGame() {
        StartGame([](Application&) {});
    }
    // Stored progress, written before the game starts.
    void StoreProgress(int openLevels, int lastOpenLevel) {
        OptionsProvider options;
        options.SetOpenLevels(openLevels);
        options.SetLastOpenLevel(lastOpenLevel);
    }
    MainMenuPage* Menu() {
        auto* nav = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
        return nav ? dynamic_cast<MainMenuPage*>(nav->CurrentPage.Get()) : nullptr;
    }
    std::string PageName() {
        auto* nav = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
        PageBase* page = nav ? nav->CurrentPage.Get() : nullptr;
        return page ? page->GetEntity()->GetName() : "<none>";
    }
    MapControllerPopUp* Map() {
        MainMenuPage* menu = Menu();
        return menu ? menu->MapControllerPopUp.Get() : nullptr;
    }
    LoadLevelButton* Button(int index) { return Map()->LoadLevelButtons.at(index).Get(); }
    // Canvas units from the screen centre to pixels from the top-left.
    static Vector2 Pixels(Vector2 units) {
        return {640 + units.x * kScale, 400 - units.y * kScale};
    }
    // The screen point of a letter button, in pixels from the top-left.
    Vector2 ButtonPixels(int index) {
        const Vector3 p = Button(index)->GetTransform()->GetPosition();  // screen, y up
        return {p.x, 800 - p.y};
    }
    void TapPixels(Vector2 p) { Tap(p.x, p.y); }
    void OpenMap() {
        TapPixels(Pixels({0, 110}));  // play
        Step();
    }
    // A finger from `from` moving by `dx` pixels in `frames` equal steps, then lifted.
    void Swipe(Vector2 from, float dx, int frames) {
        Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, {from.x, from.y}));
        Step();
        for (int i = 1; i <= frames; ++i) {
            Input::Post(InputEvent::Touch(InputEventType::TouchMove, 0,
                                          {from.x + dx * i / frames, from.y}));
            Step();
        }
        Input::Post(InputEvent::Touch(InputEventType::TouchUp, 0, {from.x + dx, from.y}));
        Step();
    }
    // Steps until the map's glides are over (at most `seconds`).
    void Settle(float seconds = 3) {
        for (int i = 0; i < int(seconds * 60) && (Map()->IsMapBusy || Map()->MapMove); ++i)
            Step();
        Step();
    }
    // Keeps a frame for a person to look at when TW_SCREENSHOTS names a folder.
    static void Keep(const tw::Image& img, const std::string& name) {
        if (const char* dir = std::getenv("TW_SCREENSHOTS")) {
            std::string error;
            WritePng(img, std::string(dir) + "/" + name + ".png", error);
        }
    }
    Application* app_ = nullptr;
    std::shared_ptr<CountingNotifyManager> promo_;
};

}  // namespace tw::test
