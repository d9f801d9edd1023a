#pragma once
// One font file rasterised at one pixel size: line metrics, glyph metrics and glyph
// coverage bitmaps. The SDL backend makes faces with SDL2_ttf (OpenFontFace); the rest
// of the engine sees only this interface. Sizes are pixels (a point is a pixel).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tw {

struct GlyphBitmap {
    int width = 0, height = 0;
    // Offset of the bitmap's top-left pixel from the pen position on the baseline:
    // `left` pixels to the right, `top` pixels up.
    int left = 0, top = 0;
    int advance = 0;                // pen movement to the next glyph
    std::vector<uint8_t> coverage;  // width * height, top row first; empty for blanks
};

class FontFace {
public:
    virtual ~FontFace() = default;
    virtual int PixelSize() const = 0;
    virtual int Ascent() const = 0;    // above the baseline (positive)
    virtual int Descent() const = 0;   // below the baseline (zero or negative)
    virtual int LineSkip() const = 0;  // baseline to baseline
    // Whether the font itself draws `c` (missing ones render as its replacement box).
    virtual bool HasGlyph(char32_t c) = 0;
    // False when the glyph cannot be rendered at all.
    virtual bool Render(char32_t c, GlyphBitmap& out) = 0;
    // Extra pen movement between two glyphs of this face (usually negative or 0).
    virtual int Kerning(char32_t previous, char32_t c) = 0;
};

// A face over font file bytes (TrueType or OpenType), which it keeps alive. None and a
// reason when the bytes are not a font.
std::unique_ptr<FontFace> OpenFontFace(std::shared_ptr<const std::vector<uint8_t>> data,
                                       int pixelSize, std::string& error);

}  // namespace tw
