/*
 * Gathers textured quads into one vertex and index list and hands them to the display as a single
 * draw call per run of equal textures. Begin must come first, since quads are dropped while there
 * is no display and the y flip needs the screen height. Flush must follow the last quad, because
 * the next Begin discards whatever is still queued.
 */
#include "platform/DrawList.h"

#include <algorithm>

namespace tw {

namespace {
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

RenderVertex DrawList::MakeVertex(float x, float y, float u, float v, Color c) {
    return {x, y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), u, v};
}

void DrawList::Begin(DisplayBackend* display, int screenHeight) {
    display_ = display;
    height_ = static_cast<float>(screenHeight);
    texture_ = nullptr;
    vertices_.clear();
    indices_.clear();
    drawCalls_ = 0;
    quads_ = 0;
}

void DrawList::AddQuad(const Texture* texture, const Vector3 corners[4], Rect uv, Color color) {
    // Screen (y up) to window (y down); texture v up to v down.
    const float u0 = uv.XMin(), u1 = uv.XMax();
    const float vBottom = 1.0f - uv.YMin(), vTop = 1.0f - uv.YMax();
    // Corners arrive bottom-left, top-left, top-right, bottom-right; they are stored starting at
    // the top-left.
    const RenderVertex v[4] = {
        MakeVertex(corners[1].x, height_ - corners[1].y, u0, vTop, color),
        MakeVertex(corners[2].x, height_ - corners[2].y, u1, vTop, color),
        MakeVertex(corners[3].x, height_ - corners[3].y, u1, vBottom, color),
        MakeVertex(corners[0].x, height_ - corners[0].y, u0, vBottom, color),
    };
    AddQuad(texture, v);
}

void DrawList::AddQuad(const Texture* texture, const RenderVertex vertices[4]) {
    if (!display_) return;
    // Flush draws with texture_, so the queued quads must go out before texture_ changes.
    if (texture != texture_ && !vertices_.empty()) Flush();
    texture_ = texture;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + 4);
    // Two triangles share the diagonal: with 4 vertices queued, they are 4, 5, 6 and 4, 6, 7.
    const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    ++quads_;
}

void DrawList::Flush() {
    if (!display_ || vertices_.empty()) return;
    display_->Draw(texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                   static_cast<int>(indices_.size()));
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace tw
