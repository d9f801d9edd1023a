/*
 * Draws and encodes pictures with cairo, renders SVG drawings with librsvg, and packs sprites into
 * sheets. Text and shape helpers only draw or build paths on a context the caller already has. An
 * SVG group rendered by RenderPart comes back as a tightly cropped surface, a form SheetBuilder
 * can take under a unique name. Add gathers such surfaces, and Write then places them, paints one
 * sheet and stores the PNG next to a meta text with each sprite's rectangle. Failures in cairo,
 * librsvg or the input end in ContentError.
 */
#include "Image.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <regex>
#include <sstream>

namespace content {

// Sizes below 1 become 1, so an empty drawing still gives a valid surface. Cairo reports a failed
// creation through the surface's status, not a null pointer, hence the check. A new ARGB32 surface
// starts fully transparent, which the callers rely on.
Surface NewSurface(int width, int height) {
    Surface s(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height)));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw ContentError("cannot create a picture");
    return s;
}

Context NewContext(const Surface& surface) {
    return Context(cairo_create(surface.get()));
}

int Width(const Surface& s) {
    return cairo_image_surface_get_width(s.get());
}
int Height(const Surface& s) {
    return cairo_image_surface_get_height(s.get());
}

namespace {

// Cairo hands over the PNG in pieces, so each call appends to the vector that EncodePng passes as
// the closure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<unsigned char> EncodePng(const Surface& surface) {
    std::vector<unsigned char> bytes;
    cairo_surface_flush(surface.get());
    if (cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes) !=
        CAIRO_STATUS_SUCCESS)
        throw ContentError("cannot encode a PNG");
    return bytes;
}

// Takes "#RRGGBB" or "#RRGGBBAA" and scales each pair to 0..1; without the last pair the colour is
// opaque. "#FF8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
Rgba ParseColor(const std::string& hex) {
    if (hex.size() != 7 && hex.size() != 9) throw ContentError("bad colour " + hex);
    auto part = [&](int i) { return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0; };
    return {part(0), part(1), part(2), hex.size() == 9 ? part(3) : 1.0};
}

// Andika Bold, the game's typeface.
void SelectFont(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "Andika", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

// Centres the visible ink, not the advance width or the baseline. The bearings are the offset from
// the pen to the ink, so they are taken off: with width 40, x_bearing 3 and cx 100 the pen starts
// at 77 and the ink runs from 80 to 120.
void CentredText(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, text.c_str());
}

// Ten corners, 36 degrees apart, take the outer and inner radius in turn. With y down, -pi/2 puts
// the first outer point at the top. The path is left for the caller to fill or stroke.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < 10; ++i) {
        double a = -pi / 2 + i * pi / 5, rr = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double pi = 3.14159265358979323846;
    // Without a new sub-path, cairo would draw a line from any earlier current point to the first
    // arc. The straight sides come from cairo joining each arc to the next, so r should be at most
    // half the shorter side.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void SetColor(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// The meta text identifies sprites by name alone, so a repeated name is refused before anything is
// moved in.
void SheetBuilder::Add(std::string name, Surface picture, double originX, double originY) {
    if (Has(name)) throw ContentError("sprite '" + name + "' twice in one sheet");
    sprites_.push_back({std::move(name), std::move(picture), originX, originY});
}

bool SheetBuilder::Has(const std::string& name) const {
    return std::any_of(sprites_.begin(), sprites_.end(),
                       [&](const SheetSprite& s) { return s.name == name; });
}

// The indentation is part of the YAML structure. The rectangles are written as given, so callers
// must already measure y from the bottom of the picture.
std::string MetaText(const std::vector<MetaRect>& rects) {
    std::ostringstream m;
    m << "fileFormatVersion: 2\n"
      << "TextureImporter:\n"
      << "  spritePixelsToUnits: " << kPixelsPerUnit << "\n"
      << "  textureSettings:\n"
      << "    wrapMode: 1\n"
      << "  spriteSheet:\n";
    // An explicit empty list is needed, because a bare "sprites:" key would read as null in YAML.
    if (rects.empty()) {
        m << "    sprites: []\n";
        return m.str();
    }
    m << "    sprites:\n";
    for (const MetaRect& r : rects) {
        m << "    - name: " << r.name << "\n"
          << "      spritePixelsToUnits: " << kPixelsPerUnit << "\n"
          << "      rect:\n"
          << "        x: " << r.x << "\n"
          << "        y: " << r.y << "\n"
          << "        width: " << r.width << "\n"
          << "        height: " << r.height << "\n";
    }
    return m.str();
}

// Packs in rows, tallest sprites first, so that sprites sharing a row have similar heights and
// waste little space. The gap keeps neighbours apart and off the sheet's edges.
void SheetBuilder::Write(const Paths& paths, const std::string& resourcePath) const {
    constexpr int gap = 2;
    std::vector<size_t> order(sprites_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A stable sort leaves sprites of equal height in the order they were added, so the same input
    // gives the same layout.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return Height(sprites_[a].picture) > Height(sprites_[b].picture);
    });
    long area = 0;
    int widest = 0;
    for (const SheetSprite& s : sprites_) {
        area += static_cast<long>(Width(s.picture) + gap) * (Height(s.picture) + gap);
        widest = std::max(widest, Width(s.picture) + 2 * gap);
    }
    int sheetWidth = 256;
    // Doubles the width until a square of that side holds the sprites plus 30 percent for space
    // lost in rows. An area of 100000 needs 130000: 256 squared is 65536, too small, so the width
    // becomes 512.
    while (sheetWidth < widest || static_cast<long>(sheetWidth) * sheetWidth < area * 1.3)
        sheetWidth *= 2;
    sheetWidth = std::min(std::max(sheetWidth, widest), 4096);

    struct Place {
        int x, y;
    };
    std::vector<Place> places(sprites_.size());
    int x = gap, y = gap, rowHeight = 0;
    for (size_t i : order) {
        int w = Width(sprites_[i].picture), h = Height(sprites_[i].picture);
        if (x + w + gap > sheetWidth) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        places[i] = {x, y};
        x += w + gap;
        rowHeight = std::max(rowHeight, h);
    }
    // Rounds the height up to a multiple of 4: 101 becomes 104, and 104 stays.
    int sheetHeight = (y + rowHeight + gap + 3) / 4 * 4;

    Surface sheet = NewSurface(sheetWidth, sheetHeight);
    Context cr = NewContext(sheet);
    std::vector<MetaRect> rects;
    // Goes through the sprites in the order added, not the packing order, so the meta lists them
    // as the caller did.
    for (size_t i = 0; i < sprites_.size(); ++i) {
        const SheetSprite& s = sprites_[i];
        cairo_set_source_surface(cr.get(), s.picture.get(), places[i].x, places[i].y);
        cairo_paint(cr.get());
        int w = Width(s.picture), h = Height(s.picture);
        // Places count y from the top, the meta from the bottom. In a sheet 104 high, a sprite 50
        // high placed at y 2 gets y 52.
        rects.push_back({s.name, places[i].x, sheetHeight - places[i].y - h, w, h});
    }
    fs::path file = paths.resources / (resourcePath + ".png");
    WriteFile(file, EncodePng(sheet));
    WriteFile(paths.resources / (resourcePath + ".png.meta"), MetaText(rects));
}

// Writes a sheet of one sprite, named after the last part of the path. Its rectangle covers the
// whole picture, so y needs no turning over.
void WritePicture(const Paths& paths, const std::string& resourcePath, const Surface& picture) {
    std::string name = fs::path(resourcePath).filename().string();
    WriteFile(paths.resources / (resourcePath + ".png"), EncodePng(picture));
    WriteFile(paths.resources / (resourcePath + ".png.meta"),
              MetaText({{name, 0, 0, Width(picture), Height(picture)}}));
}

Svg::Svg(const fs::path& file) : file_(file) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw ContentError(file.string() + ": " + message);
    }
    handle_ = handle;
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h))
        throw ContentError(file.string() + ": the drawing needs width and height");
    width_ = w;
    height_ = h;
    std::string text = ReadText(file);
    // Finds sprite groups in the file's text, in document order. The id must come first and the
    // class right after it, starting with "sprite"; further class names may follow.
    std::regex group(R"re(<g\s+id="([^"]+)"\s+class="sprite")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), group);
         it != std::sregex_iterator(); ++it)
        spriteIds_.push_back((*it)[1].str());
}

Svg::~Svg() {
    if (handle_) g_object_unref(static_cast<RsvgHandle*>(handle_));
}

// The viewport uses the rounded pixel size, so it matches the surface exactly: 33 units at scale
// 1.5 make 49.5, hence 50 pixels.
Surface Svg::Render(double scale) const {
    int w = static_cast<int>(std::lround(width_ * scale)),
        h = static_cast<int>(std::lround(height_ * scale));
    Surface s = NewSurface(w, h);
    Context cr = NewContext(s);
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(static_cast<RsvgHandle*>(handle_), cr.get(), &viewport,
                                     &error)) {
        std::string message = error ? error->message : "render failed";
        if (error) g_error_free(error);
        throw ContentError(file_.string() + ": " + message);
    }
    return s;
}

Surface Svg::RenderFit(int width, int height) const {
    Surface s = NewSurface(width, height);
    Context cr = NewContext(s);
    // The smaller ratio keeps the whole drawing visible, and the rest stays transparent on both
    // sides. A 200 x 100 drawing in 100 x 100 gets scale 0.5 and starts at y 25.
    double scale = std::min(width / width_, height / height_);
    RsvgRectangle viewport{(width - width_ * scale) / 2, (height - height_ * scale) / 2,
                           width_ * scale, height_ * scale};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(static_cast<RsvgHandle*>(handle_), cr.get(), &viewport,
                                     &error)) {
        std::string message = error ? error->message : "render failed";
        if (error) g_error_free(error);
        throw ContentError(file_.string() + ": " + message);
    }
    return s;
}

Surface Svg::RenderPart(const std::string& id, double scale, int pad, double* originX,
                        double* originY) const {
    auto* handle = static_cast<RsvgHandle*>(handle_);
    std::string ref = "#" + id;
    RsvgRectangle viewport{0, 0, width_ * scale, height_ * scale};
    // librsvg's ink extents bound the group but can reach back to the drawing's corner,
    // which would cut parts many times their size: render what they bound, then crop to
    // the pixels themselves.
    RsvgRectangle ink{}, logical{};
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(handle, ref.c_str(), &viewport, &ink, &logical,
                                            &error)) {
        std::string message = error ? error->message : "no such group";
        if (error) g_error_free(error);
        throw ContentError(file_.string() + ": group '" + id + "': " + message);
    }
    // Rounds outwards and adds a pixel on each side so soft edges are not cut. Ink from 10.4 to
    // 15.6 gives left 9 and a width of 8.
    const int left = static_cast<int>(std::floor(ink.x)) - 1;
    const int top = static_cast<int>(std::floor(ink.y)) - 1;
    const int fullW = static_cast<int>(std::ceil(ink.x + ink.width)) + 1 - left;
    const int fullH = static_cast<int>(std::ceil(ink.y + ink.height)) + 1 - top;
    Surface full = NewSurface(fullW, fullH);
    {
        Context cr = NewContext(full);
        cairo_translate(cr.get(), -left, -top);
        if (!rsvg_handle_render_layer(handle, cr.get(), ref.c_str(), &viewport, &error)) {
            std::string message = error ? error->message : "render failed";
            if (error) g_error_free(error);
            throw ContentError(file_.string() + ": group '" + id + "': " + message);
        }
    }
    cairo_surface_flush(full.get());
    const unsigned char* data = cairo_image_surface_get_data(full.get());
    const int stride = cairo_image_surface_get_stride(full.get());
    // The bounds start inside out, so the first inked pixel sets all four; maxX still at -1
    // afterwards means nothing was drawn.
    int minX = fullW, minY = fullH, maxX = -1, maxY = -1;
    for (int y = 0; y < fullH; ++y) {
        // Rows are stride bytes apart, which may exceed the width. ARGB32 pixels are native 32-bit
        // values with alpha in the top byte, so the shift works in either byte order.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < fullW; ++x) {
            if ((row[x] >> 24) == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) throw ContentError(file_.string() + ": group '" + id + "' draws nothing");
    // x0 and y0 turn negative when the padding reaches past the rendered area; cairo paints
    // nothing there, so the border stays transparent.
    const int x0 = minX - pad, y0 = minY - pad;
    const int w = maxX - minX + 1 + 2 * pad, h = maxY - minY + 1 + 2 * pad;
    Surface s = NewSurface(w, h);
    Context cr = NewContext(s);
    cairo_set_source_surface(cr.get(), full.get(), -x0, -y0);
    cairo_paint(cr.get());
    // Gives the padded crop's corner in drawing units: left 9, minX 1 and pad 2 make x0 -1, so at
    // scale 2 the corner is 8 / 2 = 4. Callers that don't need it pass null.
    if (originX) *originX = (left + x0) / scale;
    if (originY) *originY = (top + y0) / scale;
    return s;
}

}  // namespace content
