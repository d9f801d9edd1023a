/*
 * Draws batches of triangles through an SDL renderer, either into a window or into a memory
 * surface when there is none, and turns SDL events into the engine's input events. A frame runs
 * Begin, Draw calls, then Present; ReadPixels copies what has been drawn. Draw fetches its SDL
 * texture from a cache keyed by the instance id of the engine texture, which uploads pixels again
 * when the texture's revision changes. The window pointer tells the two modes apart: window and
 * event calls do nothing without it, and Resize does nothing with it.
 */
#include "platform/sdl/SdlDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace tw {

// Batches go to SDL_RenderGeometry without copying: the layouts must match.
static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex));
// Equal sizes would not catch two fields that changed places, so the offset of each group is
// compared as well.
static_assert(offsetof(RenderVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

// Maps 0..1 to 0..255, rounding to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut
// to 255. The clamp has to come first, because converting a float outside the range of Uint8 is
// undefined.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_ScaleMode ScaleModeOf(FilterMode mode) {
    switch (mode) {
        case FilterMode::Point:
            return SDL_ScaleModeNearest;
        case FilterMode::Bilinear:
            return SDL_ScaleModeLinear;
        case FilterMode::Trilinear:
            return SDL_ScaleModeBest;
    }
    return SDL_ScaleModeLinear;
}

// Letters, digits and F-keys are mapped by their distance from the first of the run, so SDLK_c
// becomes KeyCode::A + 2. This needs the KeyCode values of each run to stay consecutive and in the
// same order as SDL's. A key not covered gives None, which Translate drops.
KeyCode KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    }
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the Android back key
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

// Translate ignores a button that gives -1, so extra mouse buttons produce no events.
int ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

std::unique_ptr<DisplayBackend> CreateSoftwareDisplay(int width, int height, std::string& error) {
    return SdlDisplay::OpenSoftware(width, height, error);
}

std::unique_ptr<DisplayBackend> CreateWindowDisplay(const WindowSettings& settings,
                                                    std::string& error) {
    return SdlDisplay::OpenWindow(settings, error);
}

// ---- opening and closing ----

std::unique_ptr<SdlDisplay> SdlDisplay::OpenSoftware(int width, int height, std::string& error) {
    std::unique_ptr<SdlDisplay> d(new SdlDisplay());
    if (!d->MakeSoftwareRenderer(width, height, error)) return nullptr;
    return d;
}

// Shared by opening and by remaking after a resize or reset. On failure both surface_ and
// renderer_ are null, a state the drawing methods accept by doing nothing.
bool SdlDisplay::MakeSoftwareRenderer(int width, int height, std::string& error) {
    // SDL_PIXELFORMAT_RGBA32 means the bytes R, G, B, A in memory on any byte order, the same
    // format that texture uploads and ReadPixels use. A width or height below 1 is raised to 1.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        error = std::string("cannot make a ") + std::to_string(width) + "x" +
                std::to_string(height) + " surface: " + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error = std::string("no software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    SDL_RendererInfo info;
    // TextureFor checks images against these limits and takes 0 as no limit.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxTextureWidth_ = info.max_texture_width;
        maxTextureHeight_ = info.max_texture_height;
    }
    return true;
}

std::unique_ptr<SdlDisplay> SdlDisplay::OpenWindow(const WindowSettings& settings,
                                                   std::string& error) {
    // Set before the video system starts: the desktop decides about the screen saver
    // until the game asks to keep the screen awake; touches and the mouse stay apart
    // (no mouse events made from touches, no touches from the mouse); the Android back
    // key arrives as a key.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Until the SdlDisplay exists below, a return after this call succeeds must quit the video
    // system itself.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw nowhere; a window nobody sees
    // would spin at full frame rate. Chosen on purpose (SDL_VIDEODRIVER), they stay.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // An empty SDL_VIDEODRIVER counts as not set, so only a driver named there on purpose keeps
    // the offscreen or dummy one.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "there is no display to open a window on (SDL found only its " + driver +
                " driver); run under xvfb-run for a window";
        return nullptr;
    }
    std::unique_ptr<SdlDisplay> d(new SdlDisplay());
    // From here on the destructor cleans up: an early return destroys d, which releases whatever
    // was already made and quits the video system.
    d->videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    d->window_ =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (!d->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Presents wait for the display's vertical sync where the renderer offers it; the
    // display module measures whether they really do. A browser paces its frames itself.
#ifdef __EMSCRIPTEN__
    const Uint32 vsync = 0;
#else
    const Uint32 vsync = SDL_RENDERER_PRESENTVSYNC;
#endif
    // Tries three renderers in turn: accelerated with vertical sync, accelerated without it, then
    // software. Where vsync is 0 the second try would repeat the first, so it is skipped.
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!d->renderer_ && vsync)
        d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!d->renderer_) {
        Log::Warning(std::string("No GPU renderer (") + SDL_GetError() +
                     "); drawing with the software renderer");
        d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!d->renderer_) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(d->renderer_, &info) == 0) {
        d->maxTextureWidth_ = info.max_texture_width;
        d->maxTextureHeight_ = info.max_texture_height;
        // Read back from the renderer instead of assumed, since the renderer in use may be one
        // made without the vertical sync flag.
        d->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_EnableScreenSaver();
    // SDL starts text input with the video system on desktops; it stays off until a
    // text field asks for it (ScreenKeyboard), so typing elsewhere makes no text events.
    SDL_StopTextInput();
    int w = 0, h = 0;
    d->OutputSize(w, h);
    Log::Info("Window: " + std::to_string(w) + "x" + std::to_string(h) + " pixels, " +
              d->RendererName() + " renderer");
    return d;
}

// Releases in order of dependence: textures belong to the renderer, and the renderer draws to the
// surface or window, so those go after it. Each pointer is checked because a failed open destroys
// a display that is only partly made.
SdlDisplay::~SdlDisplay() {
    DropTextures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) {
        SDL_EnableScreenSaver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last SDL user closes SDL whole (its session bus connection goes too).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

std::string SdlDisplay::RendererName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) return info.name;
    return "unknown";
}

// Gives the size in pixels of what is drawn to, which on high-DPI screens is larger than the
// window's size in points. Without a renderer both are 0, which ReadPixels takes as nothing to
// read.
void SdlDisplay::OutputSize(int& width, int& height) const {
    width = height = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &width, &height);
}

// Only for the headless display; a window's size comes from the desktop. An unchanged size returns
// early and keeps the cached textures. If an earlier remake failed, surface_ is null and the next
// call tries again, even with the same size.
void SdlDisplay::Resize(int width, int height) {
    if (window_ || width <= 0 || height <= 0) return;
    if (surface_ && surface_->w == width && surface_->h == height) return;
    RemakeSoftwareRenderer(width, height, "Headless display not resized: ");
}

// With a window, the renderer stays and only the cached textures go, to be uploaded again when
// next drawn. The headless display gets a new surface and renderer of the same size.
void SdlDisplay::ResetRenderer() {
    if (window_ || !surface_) {
        DropTextures();
        return;
    }
    RemakeSoftwareRenderer(surface_->w, surface_->h, "Headless display not made again: ");
}

void SdlDisplay::RemakeSoftwareRenderer(int width, int height, const char* failure) {
    // Textures belong to the renderer, which goes with the surface.
    DropTextures();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    // Cleared before the new attempt, so that if it fails no pointer to a destroyed object is left
    // and Begin, Draw and Present simply return.
    renderer_ = nullptr;
    surface_ = nullptr;
    std::string error;
    if (!MakeSoftwareRenderer(width, height, error)) Log::Error(failure + error);
}

// ---- textures ----

void SdlDisplay::DropTextures() {
    for (auto& [id, c] : textures_) {
        if (c.texture) SDL_DestroyTexture(c.texture);
    }
    textures_.clear();
}

// Destroys the SDL textures whose engine texture is gone: the weak owner no longer locks, or its
// anchor has no object. The map nodes are kept in spareTextures_ so that TextureFor can add an
// entry without allocating one.
void SdlDisplay::PurgeDeadTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        std::shared_ptr<detail::Anchor> owner = it->second.owner.lock();
        if (owner && owner->object) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        // Taken before extract, which invalidates the iterator to the node it removes. The
        // extracted node still holds the destroyed texture's pointer; TextureFor overwrites it
        // before the node is used again.
        auto next = std::next(it);
        spareTextures_.push_back(textures_.extract(it));
        it = next;
    }
}

// Returns the SDL texture for an engine texture, uploading its pixels when the cached revision
// differs. Null means there is nothing to draw with, and Draw then skips the batch. The display
// keeps ownership, and the pointer lasts only until the entry is purged, dropped or remade at
// another size.
SDL_Texture* SdlDisplay::TextureFor(const Texture& texture) {
    if (!renderer_) return nullptr;
    auto found = textures_.find(texture.GetInstanceID());
    if (found == textures_.end()) {
        if (spareTextures_.empty()) {
            found = textures_.try_emplace(texture.GetInstanceID()).first;
        } else {
            auto node = std::move(spareTextures_.back());
            spareTextures_.pop_back();
            // A map node's key can be changed only while it is outside the map. Resetting the
            // value gets rid of the old texture pointer, revision and failed mark.
            node.key() = texture.GetInstanceID();
            node.mapped() = Cached{};
            found = textures_.insert(std::move(node)).position;
        }
    }
    Cached& c = found->second;
    // The usual path in a running game: one lookup and one comparison, without touching the
    // pixels.
    if (c.revision == texture.Revision()) return c.texture;
    c.owner = texture.GetAnchor();
    // Stored before the checks below, so an image that cannot be uploaded is not tried again on
    // each draw, but only once its revision changes or its entry is dropped.
    c.revision = texture.Revision();
    const Image& image = texture.GetImage();
    if (image.width <= 0 || image.height <= 0) return nullptr;
    // Pixels that could not be read again (logged by the texture): nothing to draw.
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height) return nullptr;
    if ((maxTextureWidth_ > 0 && image.width > maxTextureWidth_) ||
        (maxTextureHeight_ > 0 && image.height > maxTextureHeight_)) {
        // The failed mark limits the log to one error per run of failures; the next successful
        // upload clears it.
        if (!c.failed) {
            Log::Error("Texture '" + texture.GetName() + "' (" + std::to_string(image.width) + "x" +
                           std::to_string(image.height) + ") is larger than the renderer allows (" +
                           std::to_string(maxTextureWidth_) + "x" +
                           std::to_string(maxTextureHeight_) + ")",
                       &texture);
        }
        c.failed = true;
        return nullptr;
    }
    // An SDL texture cannot change its size, so another size needs a new one. With the same size
    // the existing texture is kept and only its pixels are replaced.
    if (c.texture && (c.width != image.width || c.height != image.height)) {
        SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
    }
    if (!c.texture) {
        c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      image.width, image.height);
        if (!c.texture) {
            if (!c.failed) {
                Log::Error("Texture '" + texture.GetName() + "' cannot be made: " + SDL_GetError(),
                           &texture);
            }
            c.failed = true;
            return nullptr;
        }
        c.width = image.width;
        c.height = image.height;
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    }
    // The last argument is the length of a row in bytes: an image 256 pixels wide has rows of 256
    // * 4 = 1024.
    SDL_UpdateTexture(c.texture, nullptr, image.pixels.data(),
                      image.width * static_cast<int>(sizeof(Rgba8)));
    // The renderer holds them now; the texture reads them again after a reset.
    texture.ReleasePixelsAfterUpload();
    SDL_SetTextureScaleMode(c.texture, ScaleModeOf(texture.GetFilterMode()));
    c.failed = false;
    return c.texture;
}

// ---- frames ----

void SdlDisplay::Begin(Color clear) {
    if (!renderer_) return;
    // Looking through the whole cache on each frame would be wasteful; every 64th frame is about
    // once a second at 60 fps.
    if (++frames_ % 64 == 0) PurgeDeadTextures();
    // SDL_RenderClear ignores the blend mode. It is set for Draw calls without a texture, which
    // take the renderer's mode, while textured ones take that of their texture.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), Byte(clear.a));
    SDL_RenderClear(renderer_);
}

// A null texture draws the plain vertex colours. A texture that cannot be provided skips the batch
// instead, as drawing it without one would show solid shapes.
void SdlDisplay::Draw(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                      const int* indices, int indexCount) {
    if (!renderer_) return;
    SDL_Texture* t = nullptr;
    if (texture) {
        t = TextureFor(*texture);
        if (!t) return;
    }
    SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount,
                       indices, indexCount);
}

// Must run after drawing and before Present, because SDL treats the back buffer as invalid once it
// has been presented. The picture is read into a local image first, so out stays unchanged when
// false is returned.
bool SdlDisplay::ReadPixels(Image& out) {
    int w = 0, h = 0;
    OutputSize(w, h);
    if (w <= 0 || h <= 0) return false;
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             w * static_cast<int>(sizeof(Rgba8))) != 0) {
        return false;
    }
    out = std::move(image);
    return true;
}

void SdlDisplay::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

// ---- window ----

void SdlDisplay::SetFullScreen(bool fullScreen) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Fullscreen could not be switched: ") + SDL_GetError());
    }
}

bool SdlDisplay::IsFullScreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test
    // covers the mode SetFullScreen uses.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlDisplay::SetKeepAwake(bool keepAwake) {
    if (!window_) return;
    if (keepAwake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void SdlDisplay::SetTextInput(bool active, bool hideInputLine) {
    if (!window_) return;
    // The input method's own line of composed text (desktop input methods); SDL's
    // on-screen keyboard on Android never shows a separate line of the edited text.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, hideInputLine ? "0" : "1");
    // Compared with SDL's current state, so repeated calls with the same value neither restart nor
    // stop text input.
    if (active && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!active && SDL_IsTextInputActive()) SDL_StopTextInput();
}

// Diagonal dots per inch of the display the window is on. Without a window, or when SDL cannot
// tell or reports 0, the result is 96, so callers can divide by it.
float SdlDisplay::Dpi() const {
    float dpi = 0;
    if (window_) {
        const int index = SDL_GetWindowDisplayIndex(window_);
        if (index >= 0 && SDL_GetDisplayDPI(index, &dpi, nullptr, nullptr) == 0 && dpi > 0)
            return dpi;
    }
    return 96.0f;
}

// ---- events ----

void SdlDisplay::PollEvents(std::vector<InputEvent>& out) {
    // Events taken from SDL's queue by WaitEvent are older than those still in it, so they are
    // translated first to keep the order of arrival. New events are appended to out, which is not
    // cleared.
    if (!window_) return;
    for (const SDL_Event& e : waited_)
        Translate(e, out);
    waited_.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Translate(event, out);
}

// Sleeps until an event arrives or the time is up, and returns true in both cases. False means
// there is no window to wait on, and the call returned at once.
bool SdlDisplay::WaitEvent(double seconds) {
    if (!window_) return false;
    // Whole milliseconds, rounded up: waking before a deadline would only wait again.
    const int ms = static_cast<int>(std::ceil(std::max(seconds, 0.0) * 1000.0));
    SDL_Event event;
    // The wait removes the event from SDL's queue, so it is kept here for the next PollEvents;
    // otherwise it would be lost.
    if (SDL_WaitEventTimeout(&event, ms) == 1) waited_.push_back(event);
    return true;
}

// Turns SDL's arbitrary finger ids into small numbers that stay the same while the finger is down.
// With fingers 0 and 1 down, lifting 0 lets the next finger take 0 while the other remains 1. Only
// a finger going down allocates; motion or release of an unknown finger gives -1 and is ignored.
int SdlDisplay::FingerSlot(SDL_FingerID finger, bool allocate) {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingerUsed_[i] && fingers_[i] == finger) return static_cast<int>(i);
    }
    if (!allocate) return -1;
    // The lowest free number, as phones number their fingers.
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (!fingerUsed_[i]) {
            fingers_[i] = finger;
            fingerUsed_[i] = true;
            return static_cast<int>(i);
        }
    }
    // The two lists grow together and must keep equal length, since both are indexed by the finger
    // number. They never shrink, so numbers in use stay valid.
    fingers_.push_back(finger);
    fingerUsed_.push_back(true);
    return static_cast<int>(fingers_.size()) - 1;
}

// Appends at most one input event for each SDL event; what the engine does not use is dropped.
// Positions go out in output pixels, whichever unit SDL delivers.
void SdlDisplay::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    int outW = 0, outH = 0, winW = 0, winH = 0;
    OutputSize(outW, outH);
    SDL_GetWindowSize(window_, &winW, &winH);
    // Mouse coordinates come in window points; pixels differ on high-DPI screens.
    const float sx = winW > 0 ? static_cast<float>(outW) / static_cast<float>(winW) : 1.0f;
    // With 1600 output pixels across a window 800 points wide the horizontal factor is 2, and a
    // mouse x of 100 becomes 200. A window size of 0 gives a factor of 1 instead of a division by
    // zero.
    const float sy = winH > 0 ? static_cast<float>(outH) / static_cast<float>(winH) : 1.0f;
    switch (e.type) {
        case SDL_QUIT:
            out.push_back(InputEvent::Window(InputEventType::Quit));
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.push_back(InputEvent::Window(InputEventType::Minimised));
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.push_back(InputEvent::Window(InputEventType::Restored));
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            DropTextures();  // made again on their next draw
            out.push_back(InputEvent::Window(InputEventType::Exposed));
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != SDL_GetWindowID(window_)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.push_back(InputEvent::Window(InputEventType::FocusGained));
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.push_back(InputEvent::Window(InputEventType::FocusLost));
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    out.push_back(InputEvent::Window(InputEventType::Minimised));
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    out.push_back(InputEvent::Window(InputEventType::Restored));
                    break;
                // SDL sends this for every change of size, whether by the user or by the program.
                // The event's own numbers are in window points, so the pixel size measured above
                // is passed on.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.push_back(InputEvent::Resize(outW, outH));
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    out.push_back(InputEvent::Window(InputEventType::Exposed));
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    out.push_back(InputEvent::Window(InputEventType::Quit));
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches
            const int button = ButtonOf(e.button.button);
            // Tested before the event is built, so an unmapped button never reaches the engine as
            // button -1.
            if (button < 0) break;
            out.push_back(InputEvent::Mouse(
                e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp,
                {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy},
                button));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            out.push_back(InputEvent::Mouse(
                InputEventType::MouseMove,
                {static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            // Normalised to the window; to pixels.
            const Vector2 p{e.tfinger.x * static_cast<float>(outW),
                            e.tfinger.y * static_cast<float>(outH)};
            const InputEventType type = e.type == SDL_FINGERDOWN ? InputEventType::TouchDown
                                        : e.type == SDL_FINGERUP ? InputEventType::TouchUp
                                                                 : InputEventType::TouchMove;
            out.push_back(InputEvent::Touch(type, id, p));
            // Freed only after the TouchUp has been added with this number; the next finger to go
            // down may take it, even within the same poll.
            if (e.type == SDL_FINGERUP) fingerUsed_[static_cast<size_t>(id)] = false;
            break;
        }
        case SDL_TEXTINPUT:
            if (e.text.windowID == SDL_GetWindowID(window_))
                out.push_back(InputEvent::Text(e.text.text));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL repeat its key-down events; dropping those leaves one KeyDown
            // per press.
            if (e.key.repeat) break;
            const KeyCode key = KeyOf(e.key.keysym.sym);
            if (key == KeyCode::None) break;
            out.push_back(InputEvent::Key(
                e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, key));
            break;
        }
        default:
            break;
    }
}

}  // namespace tw
