// The display module with a window: the window's events take the same path as posted
// ones; screen size, fullscreen (F11) and keeping the screen awake reach the window; a
// window presents when its picture must change (first frame, uncovered, resized,
// restored) and never while minimised. A fake window stands in for SDL's.

#include <gtest/gtest.h>

#include "platform/display/Display.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Input.h"
#include "platform/display/Screen.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

class FakeWindow final : public DisplayBackend {
public:
    int width = 640, height = 480;
    bool fullScreen = false;
    bool keepAwake = false;
    int frames = 0;
    std::vector<InputEvent> pending;

    std::string RendererName() const override { return "fake"; }
    bool HasWindow() const override { return true; }
    void OutputSize(int& w, int& h) const override {
        w = width;
        h = height;
    }
    void Resize(int, int) override { ADD_FAILURE() << "a window is not resized by the engine"; }
    void Begin(Color) override {}
    void Draw(const Texture*, const RenderVertex*, int, const int*, int) override {}
    bool ReadPixels(Image&) override { return false; }
    void Present() override { ++frames; }
    void PollEvents(std::vector<InputEvent>& out) override {
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
    }
    void SetFullScreen(bool on) override {
        fullScreen = on;
        width = on ? 1920 : 640;
        height = on ? 1080 : 480;
        // A real window reports its new size among its events too.
        pending.push_back(InputEvent::Resize(width, height));
    }
    bool IsFullScreen() const override { return fullScreen; }
    void SetKeepAwake(bool on) override { keepAwake = on; }
};

class WindowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto w = std::make_unique<FakeWindow>();
        window_ = w.get();
        Screen::SetSleepTimeout(SleepTimeout::NeverSleep);  // before the window: applied when set
        DisplayModule::Of(E()).SetDisplay(std::move(w));
    }
    FakeWindow* window_ = nullptr;
};

TEST_F(WindowTest, TheWindowSetsTheScreenAndItsEventsTakeThePostedPath) {
    EXPECT_EQ(Screen::Width(), 640);
    EXPECT_EQ(Screen::Height(), 480);
    EXPECT_TRUE(window_->keepAwake);

    window_->pending.push_back(InputEvent::Touch(InputEventType::TouchDown, 0, {10, 10}));
    Input::Post(
        InputEvent::Touch(InputEventType::TouchDown, 1, {20, 20}));  // posted earlier: first
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(10, 470));

    Screen::SetSleepTimeout(SleepTimeout::SystemSetting);
    EXPECT_FALSE(window_->keepAwake);
    EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::SystemSetting);
}

TEST_F(WindowTest, F11SwitchesFullscreenAndTheNewSizeFollows) {
    window_->pending.push_back(InputEvent::Key(InputEventType::KeyDown, KeyCode::F11));
    Step();
    EXPECT_TRUE(Screen::IsFullScreen());
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Screen::Height(), 1080);

    window_->pending.push_back(InputEvent::Key(InputEventType::KeyUp, KeyCode::F11));
    Step();
    Input::Post(InputEvent::Key(InputEventType::KeyDown, KeyCode::F11));
    Step();
    EXPECT_FALSE(Screen::IsFullScreen());
    EXPECT_EQ(Screen::Width(), 640);
    Screen::SetFullScreen(true);
    Step();
    EXPECT_EQ(Screen::Height(), 1080);

    // A drawable that changed size without telling is caught at the next frame.
    window_->width = 1000;
    Step();
    EXPECT_EQ(Screen::Width(), 1000);
}

TEST_F(WindowTest, AWindowPresentsWhenItsPictureMustChangeButNotWhileMinimised) {
    DisplayModule& display = DisplayModule::Of(E());
    Steps(3);
    EXPECT_EQ(window_->frames, 1) << "an unchanged picture is presented once";
    struct Case {
        const char* why;
        InputEvent event;
    };
    const Case cases[] = {
        {"uncovered", InputEvent::Window(InputEventType::Exposed)},
        {"resized", InputEvent::Resize(800, 600)},
    };
    for (const Case& c : cases) {
        const int before = window_->frames;
        Input::Post(c.event);
        Steps(2);
        EXPECT_EQ(window_->frames, before + 1) << c.why;
    }
    Input::Post(InputEvent::Window(InputEventType::Minimised));
    Steps(2);
    const int minimised = window_->frames;
    Input::Post(InputEvent::Window(InputEventType::Restored));
    Step();
    EXPECT_EQ(window_->frames, minimised + 1) << "a restored window draws again";

    display.SetDrawOnChange(false);
    Steps(3);
    EXPECT_EQ(window_->frames, minimised + 4) << "without draw on change every frame presents";
}

}  // namespace
}  // namespace tw::test
