#pragma once
// The shipped game on a headless 1280 x 800 screen with its preferences in a file, so
// a Restart() is the next run of the app: the registry, the catalogue and the native
// bridge start afresh and the options survive. The native bridge is a FakeStorePlugin.

#include <string>

#include "app/Application.h"
#include "demos/DemoSceneTest.h"
#include "navigation/NavigationController.h"
#include "navigation/PageBase.h"
#include "platform/display/Input.h"
#include "platform/scene/RectTransform.h"
#include "platform/system/AppServices.h"
#include "promotion/AppData.h"
#include "promotion/FakeStorePlugin.h"
#include "storage/OptionsProviderBase.h"

namespace tw::test {

class ShippedGameTest : public GamePreferencesTest {
protected:
    void SetUp() override {
        DemoSceneTest::SetUp();
        ForgetRun();
    }
    void TearDown() override {
        DemoSceneTest::TearDown();
        ForgetRun();
    }
    // What a new process would not have.
    void ForgetRun() {
        EntryPointBase::ResetRegistryForTests();
        AppData::ResetForTests();
        NativePluginFactory::ResetForTests();
        store_ = FakeStorePlugin::Install();
    }
    // The next run of the app.
    void NextRun() {
        ForgetRun();
        Restart();
        StartGame();
    }
    // Loads the application scene and runs past the splash to the start page.
    void StartGame() {
        ASSERT_EQ(E().Scenes().LoadSceneNow("Application"), "");
        Steps(5 * 60);
        ASSERT_NE(Page(), nullptr);
        ASSERT_EQ(Page()->GetEntity()->GetName(), "Main Menu");
    }
    PageBase* Page() {
        auto* nav = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
        return nav ? nav->CurrentPage.Get() : nullptr;
    }
    // The centre of a scene object's rectangle, y from the top.
    Vector2 Centre(const Entity* e) {
        Vector3 c[4];
        e->GetRectTransform()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, float(kHeight) - (c[0].y + c[2].y) / 2};
    }
    void TapOn(const Entity* e) {
        const Vector2 p = Centre(e);
        Tap(p.x, p.y);
    }
    // Finger down on `e` for `seconds`, then up.
    void HoldOn(const Entity* e, double seconds) {
        const Vector2 p = Centre(e);
        Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, {p.x, p.y}));
        Steps(static_cast<int>(seconds * 60 + 0.5));
        Input::Post(InputEvent::Touch(InputEventType::TouchUp, 0, {p.x, p.y}));
        Step();
    }
    bool Quit() { return E().App().QuitRequested(); }

    std::shared_ptr<FakeStorePlugin> store_;
};

}  // namespace tw::test
