#pragma once
// The engine's window, screen, input and rendering, joined to the frame loop:
//   phase 1 (PollEvents): reads the window's events and the posted ones, updates the
//     input state (Input.h), the screen size and the canvases, and passes focus, pause
//     and quit on to the engine;
//   phase 6 (Render): clears the display and has the frame drawer draw the frame (the
//     render folder's draw pass: the world, then the screen layers over it).
//
// Every engine has one (made with the engine). Without a display nothing is drawn. A
// headless engine draws only when a capture or screenshot is asked for (or when
// SetRenderEveryFrame is on), making a software display at the screen size on first
// need; a window (SetDisplay with CreateWindowDisplay) renders every frame.
//
// Draw on change: a rendered frame is first collected (DrawList); when it holds exactly
// what the screen already shows, nothing is sent to the display and nothing presented.
// A new display, a resize, an exposed window, a restore, a changed clear colour or a
// texture whose pixels changed draw anew; captures always draw. A change that only
// ambient motion made (no full-rate frame asked for) is presented every third frame. The
// module asks the engine for the next frame (FrameDemand.h) for a few frames after a
// present, while input events wait or are applied, and while a finger, button or key
// is held.
//
// Vertical sync: a window asks for it; whether presents really wait for it is measured
// (presents made back to back come a refresh apart), and HeldFrameTo tells the loop
// whether to pace itself.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/display/Display.h"
#include "platform/display/DrawList.h"
#include "platform/display/Image.h"
#include "platform/display/Input.h"
#include "platform/display/Screen.h"
#include "platform/scene/EngineModule.h"

namespace tw {

class Camera;
class Engine;

struct InputState {
    std::vector<Touch> touches;
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    Vector2 mousePosition;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
    std::string inputString;  // see Input::InputString
};

struct FrameStats {
    int sprites = 0;    // world sprites drawn
    int quads = 0;      // all quads, UI included
    int drawCalls = 0;  // batches sent to the display
};

// Draws a rendered frame into the draw list (the render folder supplies it, DrawPass.h).
class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    virtual Color ClearColor() = 0;
    // `screen` is the screen's size in pixels.
    virtual void Draw(DrawList& list, FrameStats& stats, Vector2 screen) = 0;
    // Each texture's identity and pixel revision (DrawList::End).
    virtual DrawList::TextureStamp TextureStamps() const { return nullptr; }
};

// Told when the screen's size changes or a display is set (canvases refit themselves).
class ScreenSizeListener {
public:
    virtual void OnScreenSizeChanged() = 0;

protected:
    ~ScreenSizeListener() = default;
};

class DisplayModule final : public EngineModule {
public:
    explicit DisplayModule(Engine& engine);
    ~DisplayModule() override;
    DisplayModule(const DisplayModule&) = delete;
    DisplayModule& operator=(const DisplayModule&) = delete;

    // The current engine's module, or none without an engine.
    static DisplayModule* Current() { return current_; }
    static DisplayModule& Of(Engine& engine);

    // The display: a window (the game) or a software surface. Setting one takes its size
    // as the screen size. None removes it.
    void SetDisplay(std::unique_ptr<DisplayBackend> display);
    DisplayBackend* GetDisplay() const { return display_.get(); }
    // Makes the headless software display at the screen size now; false (and an error
    // in the log) when it cannot.
    bool UseSoftwareDisplay();
    // Headless: draw every frame, not only frames that are captured.
    void SetRenderEveryFrame(bool on) { renderEveryFrame_ = on; }
    // Off: every rendered frame is drawn and presented even when unchanged (benchmarks
    // that measure drawing). On by default.
    void SetDrawOnChange(bool on) { drawOnChange_ = on; }
    // Frames presented so far, and whether the last rendered frame presented.
    int64_t PresentedFrames() const { return presentedFrames_; }
    bool LastFramePresented() const { return presented_; }
    // Called after each present (frame-interval measurements).
    void SetPresentListener(void (*listener)()) { presentListener_ = listener; }

    // The next rendered frame is kept in LastCapture (a headless run renders it).
    void CaptureNextFrame() { captureNext_ = true; }
    const Image& LastCapture() const { return lastCapture_; }
    // The next rendered frame is written to `path` as PNG (errors go to the log).
    void RequestScreenshot(std::string path) { screenshotPaths_.push_back(std::move(path)); }
    int FailedScreenshots() const { return failedScreenshots_; }
    const FrameStats& LastFrameStats() const { return stats_; }

    // Input and screen, read through Input and Screen.
    void Post(const InputEvent& event) { queue_.push_back(event); }
    const InputState& GetInputState() const { return input_; }
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    int SleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int timeout);
    bool IsFullScreen() const { return display_ && display_->IsFullScreen(); }
    void SetFullScreen(bool fullScreen);
    float Dpi() const { return display_ ? display_->Dpi() : 96.0f; }
    // A quit event (the window was closed) arrived; the engine stops after this frame.
    bool QuitReceived() const { return quitReceived_; }

    // Text input (ScreenKeyboard): while on, typed characters arrive as TextInput events
    // (and phones show their on-screen keyboard). `hideInputLine` asks the keyboard not
    // to show its own line of the edited text. Kept when the display changes.
    void SetTextInput(bool active, bool hideInputLine);
    bool IsTextInputActive() const { return textInput_; }
    bool IsInputLineHidden() const { return hideInputLine_; }

    // Functions run at the end of every PollEvents, once the frame's input is applied
    // (the UI's pointer events use it). Register from a static initialiser.
    using InputHook = void (*)(Engine& engine);
    static void RegisterInputHook(InputHook hook);

    // What draws a rendered frame; every display module made after the call uses it.
    // Register from a static initialiser.
    using FrameDrawerFactory = std::unique_ptr<FrameDrawer> (*)(Engine& engine);
    static void RegisterFrameDrawer(FrameDrawerFactory factory);

    // Cameras and screen-size listeners register while enabled (creation order is kept).
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    void AddScreenSizeListener(ScreenSizeListener* listener);
    void RemoveScreenSizeListener(ScreenSizeListener* listener);

    void PollEvents() override;
    void Render() override;
    bool HeldFrameTo(double period) const override;
    bool WaitForEvent(double seconds) override;

private:
    void BeginInputFrame();
    // False when the event must wait for the next frame.
    bool Apply(const InputEvent& event);
    void ApplyResize(int width, int height);
    void CancelTouches();
    void FinishCaptures();
    void MeasurePresent();
    bool InputHeld() const;

    static DisplayModule* current_;
    Engine& engine_;
    std::unique_ptr<DisplayBackend> display_;
    bool renderEveryFrame_ = false;
    bool drawOnChange_ = true;
    bool redraw_ = true;   // the screen must be drawn anew (new display, resize, ...)
    bool behind_ = false;  // an ambient change waits for its present
    Color lastClear_;
    bool presented_ = false;
    int64_t presentedFrames_ = 0;
    int awakeFrames_ = 0;  // frames still asked for after a present
    void (*presentListener_)() = nullptr;
    // Vertical sync, measured: intervals of presents made back to back.
    enum class Sync { Unknown, Works, Absent };
    Sync sync_ = Sync::Unknown;
    double lastPresentAt_ = -1;  // steady clock seconds
    int64_t lastPresentFrame_ = -2;
    std::array<double, 32> intervals_{};
    size_t intervalCount_ = 0;
    bool captureNext_ = false;
    std::vector<std::string> screenshotPaths_;
    Image lastCapture_;
    FrameStats stats_;

    std::vector<InputEvent> queue_;
    std::vector<InputEvent> polled_;
    InputState input_;
    int width_;
    int height_;
    int sleepTimeout_ = SleepTimeout::SystemSetting;
    bool focused_ = true;
    bool minimised_ = false;
    bool quitReceived_ = false;
    bool textInput_ = false;
    bool hideInputLine_ = false;
    int failedScreenshots_ = 0;

    std::vector<Camera*> cameras_;
    std::vector<ScreenSizeListener*> sizeListeners_;
    std::unique_ptr<FrameDrawer> drawer_;
    DrawList drawList_;
};

}  // namespace tw
