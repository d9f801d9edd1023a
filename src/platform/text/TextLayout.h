#pragma once
// Lays a text out in a box with a glyph atlas: lines broken at spaces (or inside a word
// that is wider than the box), aligned horizontally and vertically, with the pen
// position of every character for carets. All values are font pixels measured from the
// box's bottom-left corner, y up; positions are whole pixels so glyphs stay sharp.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TypeInfo.h"
#include "platform/math/Vector.h"

namespace tw {

class GlyphAtlas;
struct AtlasGlyph;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
// Wrap: lines break to fit the box's width. Overflow: only line breaks in the text.
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
// Truncate: lines that do not fit wholly inside the box's height are left out.
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

TW_DECLARE_ENUM(TextAnchor)
TW_DECLARE_ENUM(HorizontalWrapMode)
TW_DECLARE_ENUM(VerticalWrapMode)

struct TextLayoutSettings {
    float width = 0, height = 0;  // the box
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1;  // times the font's line height
    bool operator==(const TextLayoutSettings&) const = default;
};

struct TextLayout {
    struct Glyph {
        const AtlasGlyph* glyph;
        int x, y;  // bottom-left of the glyph's bitmap
    };
    struct Line {
        int first = 0, end = 0;  // characters [first, end), without the line break
        int x = 0;               // pen at the line's start
        int baseline = 0;
        int width = 0;  // up to the last character that is not a space
        bool shown = true;
    };
    struct Caret {
        int x = 0, baseline = 0, line = 0;
    };

    std::vector<Glyph> glyphs;  // drawn glyphs (blanks and hidden lines left out)
    std::vector<Line> lines;
    std::vector<Caret> carets;  // one per character and one after the last
    int ascent = 0, descent = 0, lineHeight = 0;
    int width = 0;   // the widest line
    int height = 0;  // from the first line's ascent to the last line's descent

    void Build(std::u32string_view text, GlyphAtlas& atlas, const TextLayoutSettings& settings);
    // The character index whose caret stop is nearest to a point of the box.
    int IndexAt(Vector2 point) const;
};

// UTF-8 to code points. Each malformed sequence becomes one U+FFFD: a stray or invalid
// byte, a sequence cut short (the byte that cuts it is read afresh), an overlong form
// ("\xC0\xAF" is not "/"), an encoded surrogate, or a code point past U+10FFFF.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace tw
