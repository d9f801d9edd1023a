#pragma once
// The shipped game on a headless 1280 x 800 screen with the editor's native bridge (its
// calls are logged) and recorded web addresses, for the notification tests: start it
// (optionally pointed at a feed), open the level map as the menu does, tap and hold
// popup buttons with a finger, and run it again on the same preferences.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/Application.h"
#include "demos/DemoSceneTest.h"
#include "menu/OptionsProvider.h"
#include "navigation/NavigationController.h"
#include "notifications/HttpFetch.h"
#include "notifications/NewsHelper.h"
#include "notifications/NotifyManager.h"
#include "platform/display/Input.h"
#include "platform/scene/RectTransform.h"
#include "platform/system/AppServices.h"
#include "promotion/NativePluginFactory.h"
#include "ui/PopUpBase.h"

namespace tw::test {

class GameFixture : public GamePreferencesTest {
protected:
    void SetUp() override {
        DemoSceneTest::SetUp();
        NativePluginFactory::SetPlatformChoice(NativePluginKind::Editor);
        // The game's start-up can hold the frame loop for seconds on a slow or loaded
        // machine, and the download's clock runs on meanwhile.
        HttpFetch::TimeoutMilliseconds = 60000;
    }
    void TearDown() override {
        DemoSceneTest::TearDown();
        EntryPointBase::ResetRegistryForTests();
        NativePluginFactory::ResetForTests();
        HttpFetch::TimeoutMilliseconds = 10000;
    }

    // Loads the game's scene, points it at `newsUrl` (none: no feed) before its first
    // frame, and steps until the start page is up and a fetch has ended.
    Application* StartGame(const std::string& newsUrl = "") {
        E().App().SetRecordOpenedUrls(true);
        EXPECT_EQ(E().Scenes().LoadSceneNow("Application"), "");
        app_ = dynamic_cast<Application*>(EntryPointBase::Current.Get());
        if (!app_) return nullptr;
        app_->NewsUrl = newsUrl;
        Steps(5 * 60);
        // The download runs in real time: a few more frames with pauses until it ends.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!newsUrl.empty() && !NewsHelper::Instance()->IsFetchOver &&
               std::chrono::steady_clock::now() < until) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return app_;
    }
    // Quits and starts again on the same preferences.
    Application* RestartGame(const std::string& newsUrl = "") {
        EntryPointBase::ResetRegistryForTests();
        Restart();
        NativePluginFactory::SetPlatformChoice(NativePluginKind::Editor);
        return StartGame(newsUrl);
    }
    // What the menu does when it shows the level map.
    void OpenLevelMap() {
        app_->AppOptions->SetLevelMapLaunches(app_->AppOptions->LevelMapLaunches() + 1);
        app_->PromoNotifyManager->ShowPopUps(false);
        Steps(60);
    }
    // A finger on the object's centre for `frames` frames, then lifted.
    void Press(const Entity* target, int frames) {
        ASSERT_NE(target, nullptr);
        Vector3 c[4];
        target->GetRectTransform()->GetWorldCorners(c);
        const Vector2 window{(c[0].x + c[2].x) / 2, float(kHeight) - (c[0].y + c[2].y) / 2};
        Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, window));
        Steps(frames);
        Input::Post(InputEvent::Touch(InputEventType::TouchUp, 0, window));
        Steps(60);
    }
    void Tap(const Entity* target) { Press(target, 1); }
    // Past the 2 s the child lock asks for.
    void Hold(const Entity* target) { Press(target, 140); }
    static PopUpBase* Top() { return PopUpBase::Topmost(); }

    // TW_SCREENSHOTS=folder keeps the frames for a look.
    static void Keep(const tw::Image& image, const std::string& name) {
        if (const char* dir = std::getenv("TW_SCREENSHOTS")) {
            std::string error;
            WritePng(image, std::string(dir) + "/" + name + ".png", error);
        }
    }

    Application* app_ = nullptr;
};

}  // namespace tw::test
