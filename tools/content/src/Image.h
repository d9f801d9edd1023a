#pragma once
// Pictures: Cairo surfaces, PNG files, SVG drawings rendered through librsvg, and sprite
// sheets (one PNG plus its meta text, the subset the game's sprite parser reads).

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "Common.h"

namespace content {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Surface NewSurface(int width, int height);
Context NewContext(const Surface& surface);
int Width(const Surface& s);
int Height(const Surface& s);
std::vector<unsigned char> EncodePng(const Surface& surface);
// Andika Bold at size, and text centred on (cx, cy).
void SelectFont(cairo_t* cr, double size);
void CentredText(cairo_t* cr, const std::string& text, double cx, double cy);
// A five-pointed star's path round (cx, cy), a point up; `outer` and `inner` the radii.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner);
// A rectangle's path with corners rounded by `r`, as a new sub-path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// "#RRGGBB" or "#RRGGBBAA".
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};
Rgba ParseColor(const std::string& hex);
void SetColor(cairo_t* cr, const Rgba& c);

// The transparent pixels left round a sheet's sprite when it is cut to its ink.
constexpr int kPartPadding = 3;

// The pixels per world unit every sheet is cut with.
constexpr double kPixelsPerUnit = 100.0;

// One sprite of a sheet: its picture and, for figure parts, where its top-left corner
// lies in the drawing's own units (the rig sketches use those coordinates).
struct SheetSprite {
    std::string name;
    Surface picture;
    double originX = 0, originY = 0;
};

// Packs sprites into rows and writes <resourcePath>.png with <resourcePath>.png.meta.
// Sprites keep a 2-pixel transparent gap so bilinear sampling never bleeds.
class SheetBuilder {
public:
    void Add(std::string name, Surface picture, double originX = 0, double originY = 0);
    bool Has(const std::string& name) const;
    const std::vector<SheetSprite>& Sprites() const { return sprites_; }
    void Write(const Paths& paths, const std::string& resourcePath) const;

private:
    std::vector<SheetSprite> sprites_;
};

// A picture that is one sprite (named after the last part of its path).
void WritePicture(const Paths& paths, const std::string& resourcePath, const Surface& picture);

// The meta text for sprites at (x, y-from-bottom, width, height).
struct MetaRect {
    std::string name;
    int x, y, width, height;
};
std::string MetaText(const std::vector<MetaRect>& rects);

// An SVG drawing. Sprites are the groups written as <g id="NAME" class="sprite">.
class Svg {
public:
    explicit Svg(const fs::path& file);
    ~Svg();
    Svg(const Svg&) = delete;
    Svg& operator=(const Svg&) = delete;

    double Width() const { return width_; }
    double Height() const { return height_; }
    const std::vector<std::string>& SpriteIds() const { return spriteIds_; }

    // The whole drawing at `scale` pixels per drawing unit.
    Surface Render(double scale) const;
    // The whole drawing fitted into width x height pixels (aspect kept, centred).
    Surface RenderFit(int width, int height) const;
    // One group, cropped to its ink with `pad` pixels around; originX/Y receive the
    // crop's top-left corner in drawing units.
    Surface RenderPart(const std::string& id, double scale, int pad, double* originX,
                       double* originY) const;

private:
    fs::path file_;
    void* handle_ = nullptr;
    double width_ = 0, height_ = 0;
    std::vector<std::string> spriteIds_;
};

}  // namespace content
