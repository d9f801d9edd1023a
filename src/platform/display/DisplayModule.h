#pragma once
// The engine's window, screen, input and rendering, joined to the frame loop:
//   phase 1 (PollEvents): reads the window's events and the posted ones, updates the
//     input state (Input.h), the screen size and the canvases, and passes focus, pause
//     and quit on to the engine;
//   phase 6 (Render): draws the world with the main camera (SpriteRenderers by sorting
//     order, then hierarchy order), then the screen-space canvases over it.
//
// Every engine has one (made with the engine). Without a display nothing is drawn. A
// headless engine draws only when a capture or screenshot is asked for (or when
// SetRenderEveryFrame is on), making a software display at the screen size on first
// need; a window (SetDisplay with CreateWindowDisplay) draws every frame.

#include <array>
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
class Canvas;
class Component;
class Engine;
class Entity;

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

    // Cameras and canvases register while enabled (creation order is kept).
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    void PollEvents() override;
    void Render() override;

private:
    struct WorldItem {
        int order;
        int sequence;
        Component* renderer;  // a SpriteRenderer or a WorldGraphic
    };
    struct CanvasItem {
        Canvas* canvas;
        int sequence;
        std::vector<Component*> graphics;
    };

    void BeginInputFrame();
    // False when the event must wait for the next frame.
    bool Apply(const InputEvent& event);
    void ApplyResize(int width, int height);
    void CancelTouches();
    void Collect(Entity* entity, int canvasIndex);
    void DrawWorld(const Camera* camera);
    void DrawCanvases();
    void FinishCaptures();

    static DisplayModule* current_;
    Engine& engine_;
    std::unique_ptr<DisplayBackend> display_;
    bool renderEveryFrame_ = false;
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
    std::vector<Canvas*> canvases_;
    std::vector<WorldItem> world_;
    std::vector<CanvasItem> canvasItems_;
    int sequence_ = 0;
    DrawList drawList_;
};

}  // namespace tw
