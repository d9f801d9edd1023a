#pragma once
// A demo scene from the game's assets on a headless 1280 x 800 screen: open it, tap it and
// read its pixels and texts with y counted from the top, as the scenes are laid out.

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/UIFixture.h"

namespace tw::test {

class DemoSceneTest : public ScreenTest<1280, 800> {
protected:
    EngineOptions MakeOptions() override {
        EngineOptions o = ScreenTest::MakeOptions();
        o.assetsFolder = TW_ASSETS_DIR;
        return o;
    }
    // Loads the scene, finds its "Canvas" root object and steps a frame.
    void OpenScene(const std::string& name) {
        ASSERT_EQ(E().Scenes().LoadSceneNow(name), "");
        for (Entity* root : E().Scenes().GetSceneByName(name)->GetRootObjects()) {
            if (root->GetName() == "Canvas") canvas_ = root;
        }
        ASSERT_NE(canvas_, nullptr);
        Step();
    }
    static Rgba8 Pixel(const tw::Image& img, int x, int yFromTop) { return img.At(x, yFromTop); }
    void Tap(float x, float yFromTop) {
        Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, {x, yFromTop}));
        Step();
        Input::Post(InputEvent::Touch(InputEventType::TouchUp, 0, {x, yFromTop}));
        Step();
    }
    // The text of the UIText at `path` under the canvas.
    std::string TextOf(const char* path) {
        Entity* e = canvas_->FindChild(path);
        return e && e->GetComponent<UIText>() ? e->GetComponent<UIText>()->text : "<missing>";
    }

    Entity* canvas_ = nullptr;
};

// The shipped game on a preferences file of its own, which outlives Restart().
class GamePreferencesTest : public DemoSceneTest {
protected:
    EngineOptions MakeOptions() override {
        EngineOptions o = DemoSceneTest::MakeOptions();
        o.preferencesPath = dir_.Path() + "/preferences.db";
        return o;
    }
};

}  // namespace tw::test
