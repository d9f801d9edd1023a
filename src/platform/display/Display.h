#pragma once
// The drawing surface behind the engine: a window with the GPU renderer SDL picks, or
// a software renderer drawing into memory (headless). The SDL backend implements it;
// the engine core and the game only see this interface.

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Input.h"
#include "platform/math/Color.h"

namespace tw {

class Texture;

// One vertex in window pixels (top-left origin), 8-bit colour and texture coordinates
// (0..1, v down). Laid out as the SDL backend's vertices, so batches pass straight on.
struct RenderVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    // "software", "opengl", "opengles2", ...
    virtual std::string RendererName() const = 0;
    virtual bool HasWindow() const = 0;
    // The drawable area in pixels (larger than the window's size on high-DPI screens).
    virtual void OutputSize(int& width, int& height) const = 0;
    // Headless surfaces take the new size; a window follows its own size instead.
    virtual void Resize(int width, int height) = 0;

    // One frame: Begin, any number of Draw calls (drawn in order, alpha-blended), then
    // optionally ReadPixels, then Present.
    virtual void Begin(Color clear) = 0;
    // Triangles; `texture` may be none (plain colour). Indices refer to `vertices`.
    virtual void Draw(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                      const int* indices, int indexCount) = 0;
    // The frame drawn so far.
    virtual bool ReadPixels(Image& out) = 0;
    virtual void Present() = 0;

    // Throws the renderer's textures away, as a lost device does; each texture is made
    // and uploaded again at its next draw. Tests and drivers call it.
    virtual void ResetRenderer() {}
    // Hands a texture to the renderer before its first draw (a picture loaded ahead of
    // being shown), so a resource's picture lets its decoded pixels go now rather than
    // when it is first drawn. Costs the upload (a copy of its pixels) on the calling
    // thread; displays holding no textures of their own do nothing.
    virtual void Upload(const Texture& texture) { (void)texture; }

    // Window events since the last call, in order (a window only).
    virtual void PollEvents(std::vector<InputEvent>& out) { (void)out; }
    // Waits up to `seconds` for a window event (kept for the next PollEvents); false
    // when there is no window to wait on.
    virtual bool WaitEvent(double seconds) {
        (void)seconds;
        return false;
    }
    // Whether presents were asked to wait for the vertical sync (and the renderer took
    // it; whether the driver really waits is measured by the display module).
    virtual bool VSync() const { return false; }
    virtual void SetFullScreen(bool fullScreen) { (void)fullScreen; }
    virtual bool IsFullScreen() const { return false; }
    // Keeps the screen saver and display sleep off while true.
    virtual void SetKeepAwake(bool keepAwake) { (void)keepAwake; }
    virtual float Dpi() const { return 96.0f; }
    // Text input on or off (TextInput events; the on-screen keyboard on phones).
    virtual void SetTextInput(bool active, bool hideInputLine) {
        (void)active;
        (void)hideInputLine;
    }
};

struct WindowSettings {
    std::string title = "Trace the Wild";
    int width = 1280;  // window size in screen points
    int height = 800;
    bool fullScreen = false;  // fullscreen at the desktop's resolution
};

// Both made by the SDL backend; none and a reason when they cannot be made.
std::unique_ptr<DisplayBackend> CreateSoftwareDisplay(int width, int height, std::string& error);
std::unique_ptr<DisplayBackend> CreateWindowDisplay(const WindowSettings& settings,
                                                    std::string& error);

}  // namespace tw
