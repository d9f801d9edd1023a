#pragma once
// A font file (TrueType or OpenType) loaded as an asset: Load<Font>("Fonts/Andika-Regular")
// reads Fonts/Andika-Regular.ttf or .otf. Texts draw it through glyph atlases, one per
// pixel size, made on first use and kept while the font lives.
//
// The game ships Andika (a typeface designed for children learning to read) as the
// default font and DejaVu Sans as the fallback for characters a font lacks; both with
// their licences under assets/Resources/Fonts/.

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
    static constexpr int MaxPixelSize = 512;

    Font();
    ~Font() override;

    // Takes the bytes of a font file; false (and a reason) when they are not a font.
    bool SetData(std::vector<uint8_t> bytes, std::string& error);
    const std::shared_ptr<const std::vector<uint8_t>>& Data() const { return data_; }
    // Counts SetData calls: the atlases are made anew after each.
    uint64_t Revision() const { return revision_; }

    // The atlas for `pixelSize` (clamped to 1..MaxPixelSize); none when the font data
    // cannot be used.
    GlyphAtlas* GetAtlas(int pixelSize);
    // Atlases kept now (one per pixel size in use).
    size_t AtlasCount() const { return atlases_.size(); }

    // The font of texts without one: the default font from the resources, else the
    // fallback; none (and one warning) when neither is there.
    static Font* Default();
    // Where missing characters come from; none when the resources lack it.
    static Font* Fallback();

private:
    std::shared_ptr<const std::vector<uint8_t>> data_;
    uint64_t revision_ = 0;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace tw
