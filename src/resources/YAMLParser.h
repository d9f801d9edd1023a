#pragma once
// Reads the handful of lines of a picture's meta text that describe its sprites (the
// format is in platform/SpriteMeta.h, shared with the engine's sprite sheets).
// Values that should be numbers and are not raise NumberFormatError naming `label` (the
// meta file, when the caller knows it) and the line.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/NumberFormat.h"
#include "platform/render/Texture.h"
#include "resources/SpriteInfo.h"

namespace tw {

class YAMLParser {
public:
    // The sprite entries in text order; none when the "sprites:" line holds "[]"; empty
    // when no entry is complete. Each entry's own "spritePixelsToUnits: " is written to
    // the engine log as it is read.
    static std::optional<std::vector<SpriteInfo>> ParseSpritesRect(std::string_view yamlText,
                                                                   std::string_view label = {});
    // The first "    wrapMode: " line: 0 (or no number) repeat, anything else clamp; no such
    // line: repeat.
    static TextureWrapMode ParseWrapMode(std::string_view yamlText);
    // The first "spritePixelsToUnits: " anywhere in the text; NumberFormatError when there
    // is none or it is no number.
    static float ParseSpriteSize(std::string_view yamlText, std::string_view label = {});
};

}  // namespace tw
