/*
 * Turns the sprite lines of a picture's meta text into the SpriteInfo records, wrap mode and
 * sprite size that callers use. The text scanning is left to SpriteMeta; this code converts its
 * results and decides what a missing one means: no list for sprites, an exception for the size.
 */
#include "resources/YAMLParser.h"

#include <sstream>

#include "platform/core/Log.h"
#include "platform/render/SpriteMeta.h"

namespace tw {

std::optional<std::vector<SpriteInfo>> YAMLParser::ParseSpritesRect(std::string_view yamlText,
                                                                    std::string_view label) {
    auto entries = SpriteMeta::ParseSprites(yamlText, label, [](float size) {
        std::ostringstream text;
        text << "spritePixelsToUnits: " << size;
        Log::Info(text.str());
    });
    if (!entries) return std::nullopt;
    std::vector<SpriteInfo> sprites;
    sprites.reserve(entries->size());
    for (SpriteMetaEntry& e : *entries) {
        // The entries are a local list, so their names can be moved out instead of copied.
        SpriteInfo info;
        info.Name = std::move(e.name);
        info.Rect = e.rect;
        info.Size = e.pixelsPerUnit;
        sprites.push_back(std::move(info));
    }
    return sprites;
}

TextureWrapMode YAMLParser::ParseWrapMode(std::string_view yamlText) {
    return SpriteMeta::ParseWrapMode(yamlText);
}

float YAMLParser::ParseSpriteSize(std::string_view yamlText, std::string_view label) {
    // The test is for a result being present, not for its value, so a size of 0 is returned.
    if (auto size = SpriteMeta::FindPixelsPerUnit(yamlText, label)) return *size;
    throw NumberFormatError(std::string(label.empty() ? "meta text" : label) +
                            ": no \"spritePixelsToUnits: \" line holds the sprite size");
}

}  // namespace tw
