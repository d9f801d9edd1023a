#pragma once
// A font file (TrueType or OpenType) loaded as an asset: Load<Font>("Fonts/Andika-Regular")
// reads Fonts/Andika-Regular.ttf or .otf. Texts draw it through glyph atlases, one per
// pixel size, made on first use. Atlases of sizes no text has drawn with for kIdleFrames
// frames are dropped once kKeptAtlases are kept: a window dragged through many sizes
// (each text at each scale a new size) would otherwise keep one per size it passed.
//
// The game ships Andika (a typeface designed for children learning to read) as the
// default font and DejaVu Sans as the fallback for characters a font lacks; both with
// their licences under assets/Resources/Fonts/. A damaged file of a shipped font
// (ShippedPaths) loads as a copy of the default font (of the fallback, for the default
// itself), with an error naming both, so that one bad file does not keep the scenes
// naming it from loading; any other damaged font file is refused.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace tw {

class GlyphAtlas;

class Font final : public Asset {
    TW_OBJECT(Font, Asset)
public:
    static constexpr const char* DefaultPath = "Fonts/Andika-Regular";
    static constexpr const char* FallbackPath = "Fonts/DejaVuSans";
    // Every font the game ships: a damaged one of these loads as a stand-in (above).
    static constexpr const char* ShippedPaths[] = {DefaultPath, "Fonts/Andika-Bold", FallbackPath};
    static constexpr int MaxPixelSize = 512;
    static constexpr size_t kKeptAtlases = 8;
    static constexpr int64_t kIdleFrames = 30;

    Font();
    ~Font() override;

    // Takes the bytes of a font file; false (and a reason) when they are not a font.
    bool SetData(std::vector<uint8_t> bytes, std::string& error);
    const std::shared_ptr<const std::vector<uint8_t>>& Data() const { return data_; }
    // Counts SetData calls: the atlases are made anew after each.
    uint64_t Revision() const { return revision_; }

    // The atlas for `pixelSize` (clamped to 1..MaxPixelSize); none when the font data
    // cannot be used. Valid for this frame: a later frame may have dropped it (compare
    // GlyphAtlas::Serial to tell a new atlas from an old one at the same address).
    GlyphAtlas* GetAtlas(int pixelSize);
    // Atlases kept now.
    size_t AtlasCount() const { return atlases_.size(); }

    // The font of texts without one: the default font from the resources, else the
    // fallback; none (and one warning) when neither is there.
    static Font* Default();
    // Where missing characters come from; none when the resources lack it.
    static Font* Fallback();

private:
    std::shared_ptr<const std::vector<uint8_t>> data_;
    uint64_t revision_ = 0;
    struct Kept {
        std::unique_ptr<GlyphAtlas> atlas;
        int64_t lastUsedFrame = 0;
    };
    void DropIdleAtlases(int64_t frame);

    std::map<int, Kept> atlases_;
};

}  // namespace tw
