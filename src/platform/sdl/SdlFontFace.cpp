// Font faces on SDL2_ttf: one TTF_Font per file and pixel size, opened on the file's
// bytes in memory.

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/text/FontFace.h"

namespace tw {

namespace {

// Owns one open font and one count of SDL_ttf's start counter. Metrics are read once, while glyphs
// are drawn anew on each Render call, with no cache here.
class SdlFontFace final : public FontFace {
public:
    // Takes over `font`, which must not be null, and the TTF_Init that came before it.
    SdlFontFace(std::shared_ptr<const std::vector<uint8_t>> data, TTF_Font* font, int size)
        : data_(std::move(data)), font_(font), size_(size) {
        ascent_ = TTF_FontAscent(font_);
        descent_ = TTF_FontDescent(font_);
        lineSkip_ = TTF_FontLineSkip(font_);
    }
    ~SdlFontFace() override {
        // The font must close before SDL_ttf may shut down. data_ is released after this body has
        // run, so the bytes outlive the font that reads them.
        TTF_CloseFont(font_);
        TTF_Quit();  // balances the TTF_Init made for this face
    }
    SdlFontFace(const SdlFontFace&) = delete;
    SdlFontFace& operator=(const SdlFontFace&) = delete;

    int PixelSize() const override { return size_; }
    int Ascent() const override { return ascent_; }
    int Descent() const override { return descent_; }
    int LineSkip() const override { return lineSkip_; }
    bool HasGlyph(char32_t c) override { return TTF_GlyphIsProvided32(font_, c) != 0; }
    int Kerning(char32_t previous, char32_t c) override {
        return TTF_GetFontKerningSizeGlyphs32(font_, previous, c);
    }

    // True with an empty bitmap means a blank glyph that still has its advance; false means that
    // the metrics or the pixel conversion failed.
    bool Render(char32_t c, GlyphBitmap& out) override {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(font_, c, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
        out = {};
        out.advance = advance;
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, c, SDL_Color{255, 255, 255, 255});
        if (!rendered) return true;  // blanks (a space) render nothing
        // RGBA32 fixes the byte order in memory, so alpha is byte 3 of each pixel on any platform.
        // The glyph is white, so alpha alone holds its coverage.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) return false;
        // SDL_ttf draws the glyph into a line box: the pen starts right of any negative
        // left bearing and the baseline lies `ascent` rows down (lower when the glyph
        // rises above the ascent). Keep only the inked box.
        const int penX = std::max(0, -minX);
        // With an ascent of 20, a glyph rising to 23 puts the baseline at row 23, and one rising
        // to 15 leaves it at row 20.
        const int baseline = ascent_ + std::max(0, maxY - ascent_);
        // Starts as an inverted box, so the first inked pixel sets all four edges; with no ink x1
        // stays -1 and the box is skipped below.
        int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
        const bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
        const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
        auto alpha = [&](int x, int y) { return pixels[y * rgba->pitch + x * 4 + 3]; };
        for (int y = 0; y < rgba->h; ++y) {
            for (int x = 0; x < rgba->w; ++x) {
                if (alpha(x, y) == 0) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        // Both ends are inclusive, hence the + 1: ink in columns 3 to 9 is 7 wide. With penX 2,
        // left is 1; with baseline 20 and a first inked row of 5, top is 15 rows above the
        // baseline.
        if (x1 >= x0) {
            out.width = x1 - x0 + 1;
            out.height = y1 - y0 + 1;
            out.left = x0 - penX;
            out.top = baseline - y0;
            out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
            for (int y = 0; y < out.height; ++y) {
                for (int x = 0; x < out.width; ++x)
                    out.coverage[static_cast<size_t>(y * out.width + x)] = alpha(x0 + x, y0 + y);
            }
        }
        if (locked) SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return true;
    }

private:
    std::shared_ptr<const std::vector<uint8_t>> data_;  // TTF reads the file from here
    TTF_Font* font_;
    int size_;
    int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
};

}  // namespace

std::unique_ptr<FontFace> OpenFontFace(std::shared_ptr<const std::vector<uint8_t>> data,
                                       int pixelSize, std::string& error) {
    if (!data || data->empty()) {
        error = "no font data";
        return nullptr;
    }
    // SDL_ttf counts its starts, so each face holds one and the library closes with the last
    // TTF_Quit.
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
        return nullptr;
    }
    // The bytes are not copied, so they must stay in place as long as the font is open.
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails. A pixel size
    // below 1 opens as 1.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, std::max(pixelSize, 1)) : nullptr;
    if (!font) {
        error = std::string("not a readable font: ") + TTF_GetError();
        TTF_Quit();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Moving the shared pointer does not move the vector, so the address the font reads from stays
    // valid.
    return std::make_unique<SdlFontFace>(std::move(data), font, std::max(pixelSize, 1));
}

}  // namespace tw
