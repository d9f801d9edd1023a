// The sticker book's pictures: one sticker per animal, cut from its still picture (made
// by the art stage) onto a white card, an empty place for a sticker not yet won, and the
// book's button.

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Catalogue.h"
#include "Generators.h"
#include "Image.h"

namespace content {

namespace {

// The stickers and the empty place share this size in pixels. The shadow must fit in it as well:
// it starts at 9 and is 148 high, so it ends at 157 of 160.
constexpr int kStickerWidth = 208, kStickerHeight = 160;

Surface Sticker(const fs::path& still) {
    cairo_surface_t* raw = cairo_image_surface_create_from_png(still.string().c_str());
    // Cairo reports a bad file through the surface's status, not a null pointer. No Surface owns
    // the result yet, so it is released by hand before the throw.
    if (cairo_surface_status(raw) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(raw);
        throw ContentError(still.string() +
                           ": cannot read the still picture (run --only art first)");
    }
    Surface animal(raw);
    Surface s = NewSurface(kStickerWidth, kStickerHeight);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    RoundedRect(cr, 6, 9, kStickerWidth - 12, kStickerHeight - 12, 22);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_fill(cr);
    RoundedRect(cr, 6, 4, kStickerWidth - 12, kStickerHeight - 12, 22);
    SetColor(cr, ParseColor("#FFFFFF"));
    // The path is kept for the clip below, which uses it up, so the border has to build it again.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // The smaller ratio fits the whole picture into 180 x 134 without stretching it. A 400 x 400
    // still gets min(0.45, 0.335) = 0.335 and is drawn 134 x 134 at x = 37, y = 11.
    const double scale =
        std::min((kStickerWidth - 28.0) / Width(animal), (kStickerHeight - 26.0) / Height(animal));
    cairo_translate(cr, (kStickerWidth - Width(animal) * scale) / 2,
                    4 + (kStickerHeight - 12 - Height(animal) * scale) / 2);
    // Scaling comes after the move, so the offsets above stay in card pixels.
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, animal.get(), 0, 0);
    // The filter belongs to the source pattern, so it is set after the picture becomes the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    // Drops the clip and the scale; otherwise the border would lose its outer half and change its
    // width.
    cairo_restore(cr);
    RoundedRect(cr, 6, 4, kStickerWidth - 12, kStickerHeight - 12, 22);
    cairo_set_line_width(cr, 5);
    SetColor(cr, ParseColor("#FFD23F"));
    cairo_stroke(cr);
    return s;
}

// A place for a sticker still to win: a soft dashed card with a question mark.
Surface EmptyPlace() {
    Surface s = NewSurface(kStickerWidth, kStickerHeight);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    RoundedRect(cr, 8, 6, kStickerWidth - 16, kStickerHeight - 16, 22);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill_preserve(cr);
    const double dash[2] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 5);
    SetColor(cr, ParseColor("#B9A27F"));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    SelectFont(cr, 64);
    SetColor(cr, ParseColor("#C9B491"));
    CentredText(cr, "?", kStickerWidth / 2.0, kStickerHeight / 2.0 - 4);
    return s;
}

// The map's button: a closed book with a star on its cover.
Surface BookButton() {
    const int size = 180;
    Surface s = NewSurface(size, size);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    RoundedRect(cr, 30, 24, 126, 146, 18);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
    RoundedRect(cr, 26, 14, 126, 146, 18);
    SetColor(cr, ParseColor("#E8554E"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 7);
    SetColor(cr, ParseColor("#FFFFFF"));
    cairo_stroke(cr);
    cairo_rectangle(cr, 40, 14, 12, 146);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.15);
    cairo_fill(cr);
    // The star's centre is 8 pixels right of the cover's middle, 26 + 63 = 89, away from the dark
    // strip that ends at x = 52.
    const double cx = 97, cy = 84;
    StarPath(cr, cx, cy, 38, 16);
    SetColor(cr, ParseColor("#FFE066"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetColor(cr, ParseColor("#FFFFFF"));
    cairo_stroke(cr);
    return s;
}

}  // namespace

// A still that cannot be read throws before Write, so no sheet is written from a partial set.
void GenerateStickers(const Paths& paths) {
    Info("stickers: the sticker book");
    SheetBuilder sheet;
    for (const char* animal : kAnimals)
        sheet.Add(animal,
                  Sticker(paths.resources / "Animals/Stills" / (std::string(animal) + ".png")));
    sheet.Add("empty", EmptyPlace());
    sheet.Add("book", BookButton());
    sheet.Write(paths, "Animals/Stickers");
}

}  // namespace content
