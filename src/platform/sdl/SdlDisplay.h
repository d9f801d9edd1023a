#pragma once
// The SDL_Renderer display: a window with the GPU renderer SDL picks, or the software
// renderer drawing into a surface. Backend-internal; the rest of the engine uses
// DisplayBackend (platform/Display.h).

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/display/Display.h"

namespace tw {

class SdlDisplay final : public DisplayBackend {
public:
    static std::unique_ptr<SdlDisplay> OpenSoftware(int width, int height, std::string& error);
    static std::unique_ptr<SdlDisplay> OpenWindow(const WindowSettings& settings,
                                                  std::string& error);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    std::string RendererName() const override;
    bool HasWindow() const override { return window_ != nullptr; }
    void OutputSize(int& width, int& height) const override;
    void Resize(int width, int height) override;
    // A headless display makes its renderer anew; a window drops its textures as on
    // SDL's device reset.
    void ResetRenderer() override;
    void Upload(const Texture& texture) override { TextureFor(texture); }
    void Begin(Color clear) override;
    void Draw(const Texture* texture, const RenderVertex* vertices, int vertexCount,
              const int* indices, int indexCount) override;
    bool ReadPixels(Image& out) override;
    void Present() override;
    void PollEvents(std::vector<InputEvent>& out) override;
    bool WaitEvent(double seconds) override;
    bool VSync() const override { return vsync_; }
    void SetFullScreen(bool fullScreen) override;
    bool IsFullScreen() const override;
    void SetKeepAwake(bool keepAwake) override;
    float Dpi() const override;
    void SetTextInput(bool active, bool hideInputLine) override;

    SDL_Renderer* Renderer() const { return renderer_; }
    // The renderer's copy of `texture`, uploaded again when the texture changed; none
    // when it cannot be made (logged once per texture).
    SDL_Texture* TextureFor(const Texture& texture);

private:
    SdlDisplay() = default;
    bool MakeSoftwareRenderer(int width, int height, std::string& error);
    // The headless surface and its renderer made anew at that size (`failure` prefixes
    // the error logged when that fails).
    void RemakeSoftwareRenderer(int width, int height, const char* failure);
    void DropTextures();
    void PurgeDeadTextures();
    void Translate(const SDL_Event& event, std::vector<InputEvent>& out);
    int FingerSlot(SDL_FingerID finger, bool allocate);

    struct Cached {
        std::weak_ptr<detail::Anchor> owner;  // weak: the cache must not keep textures in use
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
        int width = 0, height = 0;
        bool failed = false;
    };

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool videoStarted_ = false;
    int maxTextureWidth_ = 0, maxTextureHeight_ = 0;
    std::unordered_map<int, Cached> textures_;
    // Entries of dropped textures, kept for the next new one: a picture appearing
    // mid-play allocates no entry.
    std::vector<std::unordered_map<int, Cached>::node_type> spareTextures_;
    unsigned frames_ = 0;
    bool vsync_ = false;
    std::vector<SDL_Event> waited_;  // taken while waiting, translated at the next poll
    // Engine finger id = index; SDL finger ids are arbitrary numbers.
    std::vector<SDL_FingerID> fingers_;
    std::vector<bool> fingerUsed_;
};

}  // namespace tw
