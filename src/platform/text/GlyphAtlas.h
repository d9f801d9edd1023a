#pragma once
// The glyphs of one font at one pixel size, rasterised once and packed into atlas
// textures, so every text of that font and size draws from a few textures (and its
// quads batch). Glyphs the font lacks come from the fallback font (Font::Fallback),
// at the same size.
//
// Pages start at 256 x 256 pixels and double up to 2048 x 2048; then a new page opens.
// Coverage is stored as white with alpha, so a vertex colour tints it. Changes reach
// the page textures when a page is next asked for (once per frame that adds glyphs).
// Memory: 4 bytes per page pixel, kept on the engine side and in the renderer.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/display/Image.h"
#include "platform/math/Rect.h"
#include "platform/text/FontFace.h"

namespace tw {

class Font;
class Texture;

struct AtlasGlyph {
    int page = -1;     // -1: nothing to draw (a blank)
    int x = 0, y = 0;  // top-left in the page, pixels, top row 0
    int width = 0, height = 0;
    int left = 0, top = 0;  // bitmap offset from the pen (see GlyphBitmap)
    int advance = 0;
    const FontFace* face = nullptr;  // for kerning: only pairs of one face kern
};

class GlyphAtlas {
public:
    // `primary` must outlive the atlas (the font owns its atlases).
    GlyphAtlas(Font& primary, int pixelSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // False when the primary font cannot be opened at this size.
    bool Ok() const { return primary_ != nullptr; }
    int PixelSize() const { return size_; }
    int Ascent() const;
    int Descent() const;
    int LineSkip() const;

    // Rasterises on first use. Never none once Ok().
    const AtlasGlyph& Get(char32_t c);
    int Kerning(const AtlasGlyph& a, char32_t ca, const AtlasGlyph& b, char32_t cb);

    size_t PageCount() const { return pages_.size(); }
    // The page's texture, with the glyphs added so far.
    Texture* PageTexture(int page);
    // Normalised texture rectangle (v up) of a glyph on its page, as it is now.
    Rect UV(const AtlasGlyph& glyph) const;
    size_t GlyphCount() const { return glyphs_.size(); }
    // Unique to this atlas in the process: a new atlas at an old one's address differs.
    uint64_t Serial() const { return serial_; }

private:
    struct Page {
        Image image;  // top row first
        Ref<Texture> texture;
        bool dirty = true;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    FontFace* FaceFor(char32_t c);
    bool Place(int width, int height, int& page, int& x, int& y);
    bool Grow(Page& page);

    Font& font_;
    int size_;
    uint64_t serial_;
    std::unique_ptr<FontFace> primary_;
    std::unique_ptr<FontFace> fallback_;
    Ref<Font> fallbackFont_;
    bool fallbackTried_ = false;
    std::unordered_map<char32_t, AtlasGlyph> glyphs_;
    std::vector<Page> pages_;
};

}  // namespace tw
