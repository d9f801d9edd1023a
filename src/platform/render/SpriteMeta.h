#pragma once
// The sprite description that travels beside a picture: its meta text ("x.png.meta" next
// to "x.png"). Built-in sprite sheets, asset bundles and the raw-bytes loader all read
// it here, so one format serves them all.
//
// Only a few lines are read. The text is split into lines at every CR and LF, empty lines
// are dropped, and a line holds a key when it contains it anywhere (indentation, nesting
// and quoting mean nothing):
//   "sprites:"                the sprite list begins; with "[]" on that line there is no
//                             list (the picture is one sprite)
//   "- name: "                a sprite begins; the rest of the line is its name, spaces kept
//   "  x: ", "  y: "          its left and bottom edge in pixels (integers)
//   "  width: ", "  height: " its size in pixels (integers); "  height: " ends the sprite,
//                             and a sprite without one is dropped
//   "spritePixelsToUnits: "   pixels per unit (a decimal number): inside a sprite that
//                             sprite's own, anywhere in the text the sheet's
//   "    wrapMode: "          the texture's wrap mode: 0 repeat, any other integer clamp
// A numeric value is the first piece left when the line is split at every character that
// occurs in its key ("        width: 256" gives 256); a value that is not a number raises
// NumberFormatError naming the label and the line.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/NumberFormat.h"
#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

namespace tw {

struct SpriteMetaEntry {
    std::string name;
    Rect rect;                // pixels, origin at the picture's bottom-left corner
    float pixelsPerUnit = 0;  // 0 unless the sprite has its own "spritePixelsToUnits: "
};

class SpriteMeta {
public:
    // The sprite list in text order; none when the "sprites:" line holds "[]"; an empty
    // list when no sprite is complete. `onSize` sees every sprite's own pixels per unit
    // as it is read. `label` names the text in errors ("Images/a.png.meta").
    static std::optional<std::vector<SpriteMetaEntry>> ParseSprites(
        std::string_view text, std::string_view label,
        const std::function<void(float)>& onSize = nullptr);
    // The first "    wrapMode: " line: 0 (or a value that is no integer) gives repeat,
    // any other integer clamp. No such line: repeat.
    static TextureWrapMode ParseWrapMode(std::string_view text);
    // The first "spritePixelsToUnits: " line anywhere; none without one.
    static std::optional<float> FindPixelsPerUnit(std::string_view text, std::string_view label);

    // All three at once, reading the text once.
    struct Sheet {
        std::optional<std::vector<SpriteMetaEntry>> sprites;
        std::optional<float> pixelsPerUnit;
        TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    };
    static Sheet ParseSheet(std::string_view text, std::string_view label);

    // The text's lines (CR and LF both end one; empty lines dropped).
    struct Line {
        std::string_view text;
        int number;  // 1-based, counted in LF (or lone CR) line ends, for messages
    };
    static std::vector<Line> SplitLines(std::string_view text);
    // The first piece of `line` split at the characters of `key` ("" when none is left).
    static std::string_view ValueOf(std::string_view line, std::string_view key);

private:
    static std::optional<std::vector<SpriteMetaEntry>> SpritesOf(
        const std::vector<Line>& lines, std::string_view label,
        const std::function<void(float)>& onSize);
    static TextureWrapMode WrapModeOf(const std::vector<Line>& lines);
    static std::optional<float> PixelsPerUnitOf(const std::vector<Line>& lines,
                                                std::string_view label);
};

}  // namespace tw
