#pragma once
// Collects the quads of one frame and hands them to the display in batches: quads in a
// row that use the same texture go out as one draw call. Order is kept exactly.
//
// The whole frame is kept until the next one, so a frame that would draw exactly what
// the last one drew (the same vertices, textures and texture pixels) can be left
// undrawn (draw on change): SameAsPrevious compares them byte for byte (a memcmp of the
// vertices, far less than drawing them).

#include <cstdint>
#include <vector>

#include "platform/display/Display.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace tw {

class Texture;

class DrawList {
public:
    // Room for 1,024 quads in both kept frames from the start: frames with more quads
    // than any before would otherwise grow the lists mid-play.
    DrawList() {
        for (Frame* f : {&frame_, &previous_}) {
            f->vertices.reserve(4096);
            f->batches.reserve(256);
        }
        indices_.reserve(6144);
    }

    // Starts a frame on `display`, whose screen is `screenHeight` pixels high.
    void Begin(DisplayBackend* display, int screenHeight);

    // Corners in screen pixels (bottom-left origin), in the order bottom-left, top-left,
    // top-right, bottom-right (as RectTransform::GetWorldCorners gives them). `uv` is the
    // part of the texture to show, normalised, v up. `texture` may be none.
    void AddQuad(const Texture* texture, const Vector3 corners[4], Rect uv, Color color);
    // Vertices already in window pixels, in the order top-left, top-right,
    // bottom-right, bottom-left (drawn as triangles 0-1-2 and 0-2-3). SDL's software
    // renderer draws quads in this order that are axis-aligned on screen as exact
    // rectangle copies; other quads go through its triangle filler, which samples
    // small textures coarsely.
    void AddQuad(const Texture* texture, const RenderVertex vertices[4]);
    // A quad of `size` local units around `pivot` (a fraction of the size from its
    // bottom-left corner), placed by `toScreen` (local units to screen pixels, bottom-left
    // origin), showing `uv` as above. A quad wholly off the `screen` rectangle (its size in
    // pixels) is not added; returns whether it was.
    bool AddPlacedQuad(const Texture* texture, Rect uv, const Matrix4x4& toScreen, Vector2 size,
                       Vector2 pivot, Color color, Vector2 screen);

    // Ends the frame's list; `stamp` gives each texture's identity and pixel revision
    // (a texture whose pixels changed draws anew).
    using TextureStamp = uint64_t (*)(const Texture* texture);
    void End(TextureStamp stamp);
    // Whether the list just ended holds exactly what the one before it held.
    bool SameAsPrevious() const;
    // Sends the list just ended to the display, batch by batch.
    void Submit();

    int DrawCalls() const { return static_cast<int>(frame_.batches.size()); }
    int Quads() const { return quads_; }
    float ScreenHeight() const { return height_; }

    static RenderVertex MakeVertex(float x, float y, float u, float v, Color color);

private:
    struct Batch {
        const Texture* texture = nullptr;
        uint64_t stamp = 0;
        int firstVertex = 0, vertexCount = 0;
        bool operator==(const Batch&) const = default;
    };
    struct Frame {
        std::vector<RenderVertex> vertices;
        std::vector<Batch> batches;
        void Clear() {
            vertices.clear();
            batches.clear();
        }
    };

    DisplayBackend* display_ = nullptr;
    float height_ = 0;
    Frame frame_, previous_;
    std::vector<int> indices_;  // 0-1-2 0-2-3 per quad, shared by every batch
    int quads_ = 0;
};

}  // namespace tw
