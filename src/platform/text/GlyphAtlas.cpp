/*
 * Turns characters into rectangles on shared page images, rasterising each character once and
 * remembering the result. Get is the way in: it picks a face, renders the bitmap, has Place find
 * room and copies the coverage into the page. That only marks the page dirty; PageTexture uploads
 * it later, so many new glyphs cost one upload. Since Place may grow a page, and UV divides by the
 * page's current size, take UVs after every Get for the text is done.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/text/Font.h"

namespace tw {

namespace {
constexpr int kFirstPageSize = 256;
constexpr int kMaxPageSize = 2048;
constexpr int kPadding = 1;  // clear pixels around each glyph, so filtering never bleeds
// Counts up from 1, so the first atlas does not get serial 0.
uint64_t nextSerial = 1;
}  // namespace

// A face that fails to open leaves primary_ null: Ok() is then false and the metrics answer 0, but
// Get must not be called, as FaceFor dereferences primary_.
GlyphAtlas::GlyphAtlas(Font& primary, int pixelSize)
    : font_(primary), size_(pixelSize), serial_(nextSerial++) {
    std::string error;
    primary_ = OpenFontFace(primary.Data(), pixelSize, error);
    if (!primary_)
        Log::Error("Font '" + primary.GetName() + "' cannot be used: " + error, &primary);
}

// The page textures belong to the asset store, where nothing else holds them: they go
// with the atlas (at the end of the frame, when in one), not at some later release of
// unused assets.
GlyphAtlas::~GlyphAtlas() {
    for (Page& page : pages_)
        if (Texture* t = page.texture.Get()) Destroy(t);
}

int GlyphAtlas::Ascent() const {
    return primary_ ? primary_->Ascent() : 0;
}
int GlyphAtlas::Descent() const {
    return primary_ ? primary_->Descent() : 0;
}
int GlyphAtlas::LineSkip() const {
    return primary_ ? primary_->LineSkip() : 0;
}

// Control characters stay with the primary face, so a tab or the like never causes the fallback
// font to be opened.
FontFace* GlyphAtlas::FaceFor(char32_t c) {
    if (primary_->HasGlyph(c) || c < 0x20) return primary_.get();
    if (!fallbackTried_) {
        // Set before the attempt, so a missing or broken fallback is tried once and not again for
        // each unknown character.
        fallbackTried_ = true;
        Font* fallback = Font::Fallback();
        if (fallback && fallback != &font_ && fallback->Data()) {
            std::string error;
            fallback_ = OpenFontFace(fallback->Data(), size_, error);
            fallbackFont_ = fallback;
        }
    }
    if (fallback_ && fallback_->HasGlyph(c)) return fallback_.get();
    return primary_.get();  // its replacement box
}

// The returned reference stays good while more glyphs are added, because an unordered_map does not
// move its elements when it rehashes; TextLayout keeps such pointers. A failed render is stored
// too, as a blank with advance 0.
const AtlasGlyph& GlyphAtlas::Get(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    FontFace* face = FaceFor(c);
    g.face = face;
    GlyphBitmap bitmap;
    if (face->Render(c, bitmap)) {
        g.advance = bitmap.advance;
        g.left = bitmap.left;
        g.top = bitmap.top;
        if (bitmap.width > 0 && bitmap.height > 0 &&
            Place(bitmap.width, bitmap.height, g.page, g.x, g.y)) {
            g.width = bitmap.width;
            g.height = bitmap.height;
            Page& page = pages_[static_cast<size_t>(g.page)];
            for (int row = 0; row < bitmap.height; ++row) {
                for (int col = 0; col < bitmap.width; ++col) {
                    const uint8_t a =
                        bitmap.coverage[static_cast<size_t>(row * bitmap.width + col)];
                    page.image.At(g.x + col, g.y + row) = {255, 255, 255, a};
                }
            }
            page.dirty = true;
        } else {
            g.page = -1;
        }
    }
    return glyphs_.emplace(c, g).first->second;
}

int GlyphAtlas::Kerning(const AtlasGlyph& a, char32_t ca, const AtlasGlyph& b, char32_t cb) {
    if (a.face != b.face || !a.face) return 0;
    return const_cast<FontFace*>(a.face)->Kerning(ca, cb);
}

bool GlyphAtlas::Place(int width, int height, int& pageIndex, int& x, int& y) {
    // The padding goes to the right and below: a 20 x 30 glyph takes a 21 x 31 cell.
    const int w = width + kPadding, h = height + kPadding;
    if (w > kMaxPageSize || h > kMaxPageSize) return false;
    if (pages_.empty()) {
        pages_.emplace_back();
        Page& p = pages_.back();
        p.image.width = p.image.height = kFirstPageSize;
        // Clear pixels are white, not black, so filtering at a glyph's edge fades the alpha
        // without darkening the colour.
        p.image.pixels.assign(kFirstPageSize * kFirstPageSize, Rgba8{255, 255, 255, 0});
    }
    // Only the last page is tried. Each round fetches it anew, since adding a page can move the
    // others in memory. The loop ends because any cell that passed the size check fits an empty
    // page of the maximum size.
    for (;;) {
        Page& p = pages_.back();
        // Shelves: fill a row left to right, start a new row below when it is full.
        if (p.shelfX + w > p.image.width) {
            p.shelfY += p.shelfHeight;
            p.shelfX = 0;
            p.shelfHeight = 0;
        }
        // The width is tested again for a cell wider than the whole page: 300 pixels do not fit an
        // empty 256 page, which must grow first.
        if (p.shelfY + h <= p.image.height && p.shelfX + w <= p.image.width) {
            x = p.shelfX;
            y = p.shelfY;
            p.shelfX += w;
            // The open shelf may still become taller, as nothing has been placed below it yet.
            p.shelfHeight = std::max(p.shelfHeight, h);
            pageIndex = static_cast<int>(pages_.size()) - 1;
            return true;
        }
        if (Grow(p)) continue;
        pages_.emplace_back();
        Page& fresh = pages_.back();
        fresh.image.width = fresh.image.height = kMaxPageSize;
        fresh.image.pixels.assign(static_cast<size_t>(kMaxPageSize) * kMaxPageSize,
                                  Rgba8{255, 255, 255, 0});
    }
}

bool GlyphAtlas::Grow(Page& p) {
    if (p.image.width >= kMaxPageSize) return false;
    // Doubling keeps every placed glyph where it is (positions count from the top-left);
    // the shelves go on in the wider rows.
    const int old = p.image.width, size = old * 2;
    Image bigger;
    bigger.width = bigger.height = size;
    bigger.pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size),
                         Rgba8{255, 255, 255, 0});
    for (int row = 0; row < old; ++row) {
        // Rows are copied one at a time because the stride changes: row 1 starts at pixel 256 in
        // the old page and at 512 in the doubled one.
        std::memcpy(&bigger.pixels[static_cast<size_t>(row) * static_cast<size_t>(size)],
                    &p.image.pixels[static_cast<size_t>(row) * static_cast<size_t>(old)],
                    static_cast<size_t>(old) * sizeof(Rgba8));
    }
    p.image = std::move(bigger);
    // The filled shelves were as wide as the old page; continue on a fresh row.
    p.shelfY += p.shelfHeight;
    p.shelfX = 0;
    p.shelfHeight = 0;
    p.dirty = true;
    return true;
}

Texture* GlyphAtlas::PageTexture(int index) {
    if (index < 0 || static_cast<size_t>(index) >= pages_.size()) return nullptr;
    Page& p = pages_[static_cast<size_t>(index)];
    Texture* t = p.texture.Get();
    if (!t) {
        t = Texture::Create(p.image.width, p.image.height,
                            font_.GetName() + " " + std::to_string(size_) + "px");
        t->SetFilterMode(FilterMode::Bilinear);
        p.texture = t;
        // A new texture holds none of the page yet, so it needs an upload even if the page was
        // clean.
        p.dirty = true;
    }
    if (p.dirty) {
        t->SetImage(p.image);
        p.dirty = false;
    }
    return t;
}

// On a 256 page, a glyph with y 0 and height 32 gets v = 1 - 32/256 = 0.875 and height 0.125.
// After the page doubles, the same glyph gets 0.9375 and 0.0625.
Rect GlyphAtlas::UV(const AtlasGlyph& g) const {
    if (g.page < 0) return {};
    const Image& image = pages_[static_cast<size_t>(g.page)].image;
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    // Page rows count from the top; texture coordinates from the bottom.
    return {static_cast<float>(g.x) / w, 1.0f - static_cast<float>(g.y + g.height) / h,
            static_cast<float>(g.width) / w, static_cast<float>(g.height) / h};
}

}  // namespace tw
