#pragma once
// Collects the quads of one frame and hands them to the display in batches: quads in a
// row that use the same texture go out as one draw call. Order is kept exactly.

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
    // Room for a batch of 1,024 quads from the start: frames with more quads than any
    // before would otherwise grow the lists mid-play.
    DrawList() {
        vertices_.reserve(4096);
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

    // Sends what is pending; the frame's last call.
    void Flush();

    int DrawCalls() const { return drawCalls_; }
    int Quads() const { return quads_; }
    float ScreenHeight() const { return height_; }

    static RenderVertex MakeVertex(float x, float y, float u, float v, Color color);

private:
    DisplayBackend* display_ = nullptr;
    float height_ = 0;
    const Texture* texture_ = nullptr;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
    int quads_ = 0;
};

}  // namespace tw
