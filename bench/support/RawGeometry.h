#pragma once
// Quads drawn with SDL_RenderGeometry straight onto a display's renderer, past the
// engine: the baseline the rendering benchmark measures the engine against.

#include "platform/display/Display.h"
#include "platform/math/Color.h"

namespace tw {

class Texture;

class RawGeometry {
public:
    // Uploads `texture` to the display's renderer once.
    RawGeometry(DisplayBackend& display, const Texture& texture);
    bool Ok() const { return renderer_ && texture_; }
    // One frame: clear, one SDL_RenderGeometry call with every vertex, present (unless
    // the caller presents, after reading the frame back).
    void Frame(Color clear, const RenderVertex* vertices, int vertexCount, const int* indices,
               int indexCount, bool present = true);

private:
    void* renderer_ = nullptr;
    void* texture_ = nullptr;
};

}  // namespace tw
