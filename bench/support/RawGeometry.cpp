/*
 * Borrows the SDL renderer and texture behind a display once, then draws each frame with direct
 * SDL calls. Ok() must hold before Frame is called.
 */
#include "RawGeometry.h"

#include "platform/sdl/SdlDisplay.h"

namespace tw {

RawGeometry::RawGeometry(DisplayBackend& display, const Texture& texture) {
    auto* sdl = dynamic_cast<SdlDisplay*>(&display);
    // For another kind of display both pointers stay null, which Ok() reports.
    if (!sdl) return;
    renderer_ = sdl->Renderer();
    texture_ = sdl->TextureFor(texture);
}

void RawGeometry::Frame(Color clear, const RenderVertex* vertices, int vertexCount,
                        const int* indices, int indexCount, bool present) {
    auto* r = static_cast<SDL_Renderer*>(renderer_);
    // Expects 0 to 1 and rounds to nearest: 0.5 gives 128.
    auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
    SDL_SetRenderDrawColor(r, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
    SDL_RenderClear(r);
    // The cast relies on RenderVertex having SDL_Vertex's memory layout.
    SDL_RenderGeometry(r, static_cast<SDL_Texture*>(texture_),
                       reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                       indexCount);
    if (present) SDL_RenderPresent(r);
}

}  // namespace tw
