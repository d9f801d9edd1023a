/*
 * Quads from either source become four window-space vertices in frame_, and neighbours with the
 * same texture share a batch. A frame runs Begin, any number of quads, End, then SameAsPrevious to
 * learn whether drawing is needed, and Submit to draw. End has to come before the comparison
 * because it writes the stamps that the batches are compared by. Submit leaves the list as it is,
 * so it remains available as the next frame's previous_.
 */
#include "platform/display/DrawList.h"

#include <algorithm>
#include <cstring>

namespace tw {

namespace {
uint8_t ToByte(float v) {
    // Adding 0.5 before the cast rounds to nearest instead of down: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

RenderVertex DrawList::MakeVertex(float x, float y, float u, float v, Color c) {
    return {x, y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), u, v};
}

void DrawList::Begin(DisplayBackend* display, int screenHeight) {
    display_ = display;
    height_ = static_cast<float>(screenHeight);
    // The swap has to come before Clear: the last frame's list becomes previous_, and the one
    // emptied is the older list.
    std::swap(frame_, previous_);  // buffers swap: no allocation once both are grown
    frame_.Clear();
    quads_ = 0;
}

void DrawList::AddQuad(const Texture* texture, const Vector3 corners[4], Rect uv, Color color) {
    // Screen (y up) to window (y down); texture v up to v down.
    const float u0 = uv.XMin(), u1 = uv.XMax();
    const float vBottom = 1.0f - uv.YMin(), vTop = 1.0f - uv.YMax();
    // Starts at corners[1] because the input begins bottom-left and the vertex form begins
    // top-left. With a height of 600, a corner at y = 100 lands at window y 500.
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
    // Taken before the insert, so it is the index of this quad's first vertex.
    const int base = static_cast<int>(frame_.vertices.size());
    // Only the last batch is looked at: textures A, B, A make three batches, since joining the two
    // A runs would change what covers what.
    if (frame_.batches.empty() || frame_.batches.back().texture != texture)
        frame_.batches.push_back({texture, 0, base, 0});
    frame_.batches.back().vertexCount += 4;
    frame_.vertices.insert(frame_.vertices.end(), vertices, vertices + 4);
    ++quads_;
}

bool DrawList::AddPlacedQuad(const Texture* texture, Rect uv, const Matrix4x4& m, Vector2 size,
                             Vector2 pivot, Color color, Vector2 screen) {
    // The pivot is the local origin: size 100 x 40 with pivot (0.5, 0.5) spans x -50 to 50 and y
    // -20 to 20.
    const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    const float x1 = x0 + size.x, y1 = y0 + size.y;
    // Top-left, top-right, bottom-right, bottom-left, as the vertex form of AddQuad wants.
    const float lx[4] = {x0, x1, x1, x0}, ly[4] = {y1, y1, y0, y0};
    float sx[4], sy[4];
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (int k = 0; k < 4; ++k) {
        // The translation sits in m[3]; local z counts as 0 and there is no perspective divide.
        sx[k] = m.m[0][0] * lx[k] + m.m[1][0] * ly[k] + m.m[3][0];
        sy[k] = m.m[0][1] * lx[k] + m.m[1][1] * ly[k] + m.m[3][1];
        minX = std::min(minX, sx[k]);
        maxX = std::max(maxX, sx[k]);
        minY = std::min(minY, sy[k]);
        maxY = std::max(maxY, sy[k]);
    }
    // Tests the bounding box, still with y up. A rotated quad may be kept although only its box
    // overlaps the screen, and one that just touches an edge is kept too.
    if (maxX < 0 || minX > screen.x || maxY < 0 || minY > screen.y) return false;
    const float u0 = uv.XMin(), u1 = uv.XMax();
    // Texture v grows upwards; window rows grow downwards.
    const float vb = 1.0f - uv.YMin(), vt = 1.0f - uv.YMax();
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {vt, vt, vb, vb};
    RenderVertex v[4];
    for (int k = 0; k < 4; ++k)
        v[k] = MakeVertex(sx[k], height_ - sy[k], us[k], vs[k], color);
    AddQuad(texture, v);
    return true;
}

void DrawList::End(TextureStamp stamp) {
    for (Batch& b : frame_.batches)
        b.stamp = b.texture && stamp ? stamp(b.texture) : 0;
}

bool DrawList::SameAsPrevious() const {
    // RenderVertex has no padding (it matches SDL's vertex), so bytes compare values.
    if (frame_.batches != previous_.batches) return false;
    // Equal sizes keep the memcmp below from reading past the shorter list.
    if (frame_.vertices.size() != previous_.vertices.size()) return false;
    return frame_.vertices.empty() ||
           std::memcmp(frame_.vertices.data(), previous_.vertices.data(),
                       frame_.vertices.size() * sizeof(RenderVertex)) == 0;
}

void DrawList::Submit() {
    if (!display_) return;
    for (const Batch& b : frame_.batches) {
        const size_t need = static_cast<size_t>(b.vertexCount / 4) * 6;
        // The index list only grows, and its pattern suits any batch. With 12 indices present, q
        // is 8 and the next quad adds 8, 9, 10, 8, 10, 11.
        while (indices_.size() < need) {
            const int q = static_cast<int>(indices_.size() / 6) * 4;
            const int quad[6] = {q, q + 1, q + 2, q, q + 2, q + 3};
            indices_.insert(indices_.end(), quad, quad + 6);
        }
        // Indices count from 0 in every batch, so the vertex pointer is moved to the batch's first
        // vertex.
        display_->Draw(b.texture, frame_.vertices.data() + b.firstVertex, b.vertexCount,
                       indices_.data(), static_cast<int>(need));
    }
}

}  // namespace tw
