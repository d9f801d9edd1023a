#include "platform/display/DisplayModule.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FrameDemand.h"
#include "platform/system/AppServices.h"

namespace tw {

DisplayModule* DisplayModule::current_ = nullptr;

namespace {

// The initialiser exists for its side effect: the engine receives the module factory while this
// file's statics are set up.
const bool registered = [] {
    Engine::RegisterModuleFactory([](Engine& e) -> std::unique_ptr<EngineModule> {
        return std::make_unique<DisplayModule>(e);
    });
    return true;
}();

DisplayModule::FrameDrawerFactory& DrawerFactory() {
    static DisplayModule::FrameDrawerFactory factory = nullptr;
    return factory;
}

// Built on first use, so hooks can be registered from static initialisers that run before this
// file's own.
std::vector<DisplayModule::InputHook>& InputHooks() {
    static std::vector<DisplayModule::InputHook> hooks;
    return hooks;
}

bool Ended(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
}

// The result points into the vector, so it must not be kept across an insertion or removal.
Touch* FindTouch(std::vector<Touch>& touches, int id) {
    for (Touch& t : touches) {
        if (t.fingerId == id) return &t;
    }
    return nullptr;
}

// Frames asked for after a present: motion that is not announced (a component moving
// something in its Update) keeps (ambient) frames coming while it moves.
constexpr int kFramesAfterPresent = 4;
// A looping idle show (figures breathing, hint dots) is drawn at a third of the frame
// rate, 20 fps on a 60 Hz display: smooth enough for slow loops, and a page at play
// costs about half the drawing of 60 fps.
constexpr int64_t kAmbientSpacing = 3;
// Presents made back to back that come at least this share of the target frame time
// apart are held by the vertical sync.
constexpr double kHeldShare = 0.75;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

DisplayModule::DisplayModule(Engine& engine)
    : engine_(engine),
      width_(std::max(engine.Options().screenWidth, 1)),
      height_(std::max(engine.Options().screenHeight, 1)) {
    assert(!current_ && "one display module per engine, one engine at a time");
    current_ = this;
    if (DrawerFactory()) drawer_ = DrawerFactory()(engine);
}

DisplayModule::~DisplayModule() {
    // Released explicitly so that the backend is destroyed while the module's other members still
    // exist.
    display_.reset();
    if (current_ == this) current_ = nullptr;
}

DisplayModule& DisplayModule::Of(Engine& engine) {
    DisplayModule* d = engine.FindModule<DisplayModule>();
    assert(d && "the engine has no display module");
    return *d;
}

// ---- display and screen ----

void DisplayModule::SetDisplay(std::unique_ptr<DisplayBackend> display) {
    display_ = std::move(display);
    redraw_ = true;
    sync_ = Sync::Unknown;
    intervalCount_ = 0;
    lastPresentAt_ = -1;
    if (!display_) return;
    int w = 0, h = 0;
    display_->OutputSize(w, h);
    if (w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
    display_->SetKeepAwake(sleepTimeout_ == SleepTimeout::NeverSleep);
    display_->SetTextInput(textInput_, hideInputLine_);
    for (ScreenSizeListener* l : std::vector<ScreenSizeListener*>(sizeListeners_))
        l->OnScreenSizeChanged();
}

void DisplayModule::SetTextInput(bool active, bool hideInputLine) {
    textInput_ = active;
    hideInputLine_ = hideInputLine;
    if (display_) display_->SetTextInput(active, hideInputLine);
}

void DisplayModule::RegisterFrameDrawer(FrameDrawerFactory factory) {
    DrawerFactory() = factory;
}

void DisplayModule::RegisterInputHook(InputHook hook) {
    InputHooks().push_back(hook);
}

bool DisplayModule::UseSoftwareDisplay() {
    std::string error;
    std::unique_ptr<DisplayBackend> d = CreateSoftwareDisplay(width_, height_, error);
    if (!d) {
        Log::Error("Headless rendering is not available: " + error);
        return false;
    }
    SetDisplay(std::move(d));
    return true;
}

void DisplayModule::SetSleepTimeout(int timeout) {
    sleepTimeout_ = timeout;
    if (display_) display_->SetKeepAwake(timeout == SleepTimeout::NeverSleep);
}

void DisplayModule::SetFullScreen(bool fullScreen) {
    if (display_) display_->SetFullScreen(fullScreen);
}

void DisplayModule::ApplyResize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    redraw_ = true;
    if (display_ && !display_->HasWindow()) display_->Resize(width, height);
    for (ScreenSizeListener* l : std::vector<ScreenSizeListener*>(sizeListeners_))
        l->OnScreenSizeChanged();
}

void DisplayModule::AddCamera(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
        cameras_.push_back(camera);
}

void DisplayModule::RemoveCamera(Camera* camera) {
    std::erase(cameras_, camera);
}

void DisplayModule::AddScreenSizeListener(ScreenSizeListener* listener) {
    if (std::find(sizeListeners_.begin(), sizeListeners_.end(), listener) == sizeListeners_.end())
        sizeListeners_.push_back(listener);
}

void DisplayModule::RemoveScreenSizeListener(ScreenSizeListener* listener) {
    std::erase(sizeListeners_, listener);
}

// ---- input ----

void DisplayModule::PollEvents() {
    BeginInputFrame();
    if (display_) {
        polled_.clear();
        display_->PollEvents(polled_);
        queue_.insert(queue_.end(), polled_.begin(), polled_.end());
    }
    size_t applied = 0;
    while (applied < queue_.size() && Apply(queue_[applied]))
        ++applied;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<ptrdiff_t>(applied));
    // Input moves touches through their phases over the next frames, and whatever
    // reads held fingers or keys (a drag, a long press) needs frames while they are held.
    if (applied > 0 || !queue_.empty() || InputHeld()) RequestNextFrame();
    // The drawable can change size without a resize event (a window moved to a screen
    // of another pixel density); the window's own size is the truth.
    if (display_ && display_->HasWindow()) {
        int w = 0, h = 0;
        display_->OutputSize(w, h);
        ApplyResize(w, h);
    }
    for (InputHook hook : InputHooks())
        hook(engine_);
}

bool DisplayModule::InputHeld() const {
    if (!input_.touches.empty()) return true;
    for (bool held : input_.mouseHeld) {
        if (held) return true;
    }
    for (bool held : input_.keyHeld) {
        if (held) return true;
    }
    return false;
}

bool DisplayModule::WaitForEvent(double seconds) {
    return display_ && display_->WaitEvent(seconds);
}

void DisplayModule::BeginInputFrame() {
    // Ended and cancelled touches stay listed for one frame so they can be seen, and are dropped
    // here. The held states of keys and buttons are left alone because they span frames.
    std::erase_if(input_.touches, Ended);
    for (Touch& t : input_.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    input_.mouseDown.fill(false);
    input_.mouseUp.fill(false);
    input_.keyDown.fill(false);
    input_.keyUp.fill(false);
    input_.inputString.clear();
}

// Only marks the touches; the next BeginInputFrame removes them. A late move or release for such a
// finger is then ignored by Apply.
void DisplayModule::CancelTouches() {
    for (Touch& t : input_.touches) {
        if (!Ended(t)) t.phase = TouchPhase::Cancelled;
    }
}

bool DisplayModule::Apply(const InputEvent& e) {
    // The one place where device coordinates (y down) become screen coordinates (y up).
    const Vector2 p{e.position.x, static_cast<float>(height_) - e.position.y};
    const auto button = static_cast<size_t>(e.id);
    const bool validButton = e.id >= 0 && e.id < 3;
    const auto key = static_cast<size_t>(e.key);
    const bool validKey = e.key > KeyCode::None && e.key < KeyCode::Count;
    switch (e.type) {
        case InputEventType::TouchDown: {
            Touch* t = FindTouch(input_.touches, e.id);
            if (t && Ended(*t)) return false;  // the old touch's end shows first
            if (t) {
                *t = {e.id, p, {}, TouchPhase::Began};
            } else {
                input_.touches.push_back({e.id, p, {}, TouchPhase::Began});
            }
            return true;
        }
        case InputEventType::TouchMove: {
            Touch* t = FindTouch(input_.touches, e.id);
            if (!t || Ended(*t)) return true;
            if (p == t->position) return true;
            t->deltaPosition += p - t->position;
            t->position = p;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
            Touch* t = FindTouch(input_.touches, e.id);
            if (!t || Ended(*t)) return true;
            if (t->phase == TouchPhase::Began) return false;  // let Began be seen for a frame
            if (e.type == InputEventType::TouchUp) {
                t->deltaPosition += p - t->position;
                t->position = p;
                t->phase = TouchPhase::Ended;
            } else {
                t->phase = TouchPhase::Cancelled;
            }
            return true;
        }
        case InputEventType::MouseDown:
            if (!validButton) return true;
            if (input_.mouseUp[button]) return false;
            input_.mousePosition = p;
            if (!input_.mouseHeld[button]) {
                input_.mouseHeld[button] = true;
                input_.mouseDown[button] = true;
            }
            return true;
        case InputEventType::MouseUp:
            if (!validButton) return true;
            if (input_.mouseDown[button]) return false;
            input_.mousePosition = p;
            if (input_.mouseHeld[button]) {
                input_.mouseHeld[button] = false;
                input_.mouseUp[button] = true;
            }
            return true;
        case InputEventType::MouseMove:
            input_.mousePosition = p;
            return true;
        case InputEventType::KeyDown:
            if (!validKey) return true;
            if (input_.keyUp[key]) return false;
            if (!input_.keyHeld[key]) {
                input_.keyHeld[key] = true;
                input_.keyDown[key] = true;
                if (e.key == KeyCode::F11) SetFullScreen(!IsFullScreen());
                if (e.key == KeyCode::Backspace) input_.inputString += '\b';
                if (e.key == KeyCode::Return) input_.inputString += '\n';
            }
            return true;
        case InputEventType::KeyUp:
            if (!validKey) return true;
            if (input_.keyDown[key]) return false;
            if (input_.keyHeld[key]) {
                input_.keyHeld[key] = false;
                input_.keyUp[key] = true;
            }
            return true;
        case InputEventType::FocusGained:
            if (!focused_) {
                focused_ = true;
                engine_.PostFocus(true);
            }
            return true;
        case InputEventType::FocusLost:
            if (focused_) {
                focused_ = false;
                CancelTouches();
                engine_.PostFocus(false);
            }
            return true;
        case InputEventType::Minimised:
            if (!minimised_) {
                minimised_ = true;
                CancelTouches();
                engine_.PostPause(true);
            }
            return true;
        case InputEventType::Restored:
            if (minimised_) {
                minimised_ = false;
                redraw_ = true;
                engine_.PostPause(false);
            }
            return true;
        case InputEventType::Resized:
            ApplyResize(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
            return true;
        case InputEventType::Quit:
            quitReceived_ = true;
            engine_.RequestQuit();
            return true;
        case InputEventType::TextInput:
            input_.inputString += e.text;
            return true;
        case InputEventType::Exposed:
            redraw_ = true;
            return true;
    }
    return true;
}

// ---- rendering ----

void DisplayModule::Render() {
    presented_ = false;
    const bool capture = captureNext_ || !screenshotPaths_.empty();
    const bool wanted = capture || renderEveryFrame_ || (display_ && display_->HasWindow());
    if (!wanted) return;
    if (!display_ && !UseSoftwareDisplay()) {
        failedScreenshots_ += static_cast<int>(screenshotPaths_.size());
        captureNext_ = false;
        screenshotPaths_.clear();
        return;
    }
    if (display_->HasWindow() && minimised_ && !capture) return;
    // Asked before the module's own requests below: whether only ambient show moves.
    const bool fullRate = engine_.NextFrameAsked();
    if (awakeFrames_ > 0) {
        --awakeFrames_;
        RequestAmbientFrame();
    }

    const Color clear = drawer_ ? drawer_->ClearColor() : Color::Black();
    drawList_.Begin(display_.get(), height_);
    stats_ = {};
    if (drawer_)
        drawer_->Draw(drawList_, stats_, {static_cast<float>(width_), static_cast<float>(height_)});
    drawList_.End(drawer_ ? drawer_->TextureStamps() : nullptr);
    stats_.quads = drawList_.Quads();
    stats_.drawCalls = drawList_.DrawCalls();
    // The screen keeps showing the last present while nothing changed.
    const bool unchanged =
        drawOnChange_ && !redraw_ && !behind_ && clear == lastClear_ && drawList_.SameAsPrevious();
    if (unchanged && !capture) return;
    // Ambient motion alone is presented every kAmbientSpacing-th frame: the frames
    // between wait (with vsync, each present lands on the vertical sync after them).
    if (drawOnChange_ && !capture && !fullRate && !redraw_ &&
        engine_.GetTime().frameCount - lastPresentFrame_ < kAmbientSpacing) {
        behind_ = true;  // the screen is behind this list: shown with a later frame
        RequestAmbientFrame();
        return;
    }

    display_->Begin(clear);
    drawList_.Submit();
    if (capture) FinishCaptures();
    display_->Present();
    redraw_ = false;
    behind_ = false;
    lastClear_ = clear;
    presented_ = true;
    ++presentedFrames_;
    awakeFrames_ = kFramesAfterPresent;
    RequestAmbientFrame();
    MeasurePresent();
    if (presentListener_) presentListener_();
}

void DisplayModule::MeasurePresent() {
    const double now = SteadySeconds();
    const int64_t frame = engine_.GetTime().frameCount;
    const bool backToBack = frame == lastPresentFrame_ + 1 && lastPresentAt_ >= 0;
    // While vsync is trusted the loop does not pace presented frames: presents made back
    // to back a good deal faster than the target rate mean it does not hold them (or the
    // display is faster than the target), and the loop's pacer takes over for good. A
    // slow machine only makes the intervals longer, which paces nothing too fast.
    if (backToBack && sync_ != Sync::Absent && display_->HasWindow() && display_->VSync()) {
        intervals_[intervalCount_++] = now - lastPresentAt_;
        if (intervalCount_ == intervals_.size()) {
            intervalCount_ = 0;
            auto mid = intervals_.begin() + static_cast<ptrdiff_t>(intervals_.size() / 2);
            std::nth_element(intervals_.begin(), mid, intervals_.end());
            const int fps = engine_.App().TargetFrameRate();
            const double target = fps > 0 ? 1.0 / fps : 1.0 / 60.0;
            if (*mid >= kHeldShare * target) {
                if (sync_ == Sync::Unknown) {
                    char text[64];
                    std::snprintf(text, sizeof text, "Vertical sync holds presents to %.1f ms",
                                  *mid * 1000.0);
                    Log::Info(text);
                }
                sync_ = Sync::Works;
            } else {
                sync_ = Sync::Absent;
                Log::Info("Vertical sync does not hold presents; the loop paces itself");
            }
        }
    }
    lastPresentAt_ = now;
    lastPresentFrame_ = frame;
}

bool DisplayModule::HeldFrameTo(double period) const {
    (void)period;  // measured against the target rate in MeasurePresent
    return presented_ && display_ && display_->HasWindow() && display_->VSync() &&
           sync_ != Sync::Absent;
}

// One read-back serves all waiting paths and the in-memory capture. If it fails, lastCapture_
// keeps its earlier content.
void DisplayModule::FinishCaptures() {
    Image frame;
    if (!display_->ReadPixels(frame)) {
        Log::Error("The frame could not be read back from the " + display_->RendererName() +
                   " renderer");
        failedScreenshots_ += static_cast<int>(screenshotPaths_.size());
        captureNext_ = false;
        screenshotPaths_.clear();
        return;
    }
    for (const std::string& path : screenshotPaths_) {
        std::string error;
        if (WritePng(frame, path, error)) {
            Log::Info("Screenshot written to " + path);
        } else {
            // A path that cannot be written is counted, and the remaining ones are still tried.
            Log::Error("Screenshot not written to " + path + ": " + error);
            ++failedScreenshots_;
        }
    }
    screenshotPaths_.clear();
    if (captureNext_) {
        // The image is moved away only after the files are written, since they need its pixels.
        lastCapture_ = std::move(frame);
        captureNext_ = false;
    }
}

}  // namespace tw
