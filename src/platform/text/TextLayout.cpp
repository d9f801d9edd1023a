/*
 * Turns a string into positioned glyphs, lines and caret stops, maps a point back to a character
 * index, and converts text between UTF-8 and code points. Build works in passes over the same
 * characters: it fetches their glyphs, breaks the lines, measures them, then places them in the
 * box. IndexAt reads the lines, carets and metrics the last Build left, so it answers for that
 * text only. Lines and carets are indexed by code point, not by UTF-8 byte.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/TypeBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/text/GlyphAtlas.h"

namespace tw {

TW_REGISTER_ENUM(TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                 {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6},
                 {"LowerCenter", 7}, {"LowerRight", 8})
TW_REGISTER_ENUM(HorizontalWrapMode, {"Wrap", 0}, {"Overflow", 1})
TW_REGISTER_ENUM(VerticalWrapMode, {"Truncate", 0}, {"Overflow", 1})

namespace {

// Larger than any screen; a text box or line height beyond it is held to it, so that the
// layout's sums stay within int.
constexpr int kMaxBoxPixels = 1 << 20;

// Only these two count as places to break and as trailing blanks; a no-break space (U+00A0) stays
// inside its word.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

// Replaces any earlier result. The atlas must be Ok, and must outlive the use of `glyphs`, which
// point at its entries. Empty text still gives one empty line and one caret.
void TextLayout::Build(std::u32string_view text, GlyphAtlas& atlas, const TextLayoutSettings& s) {
    glyphs.clear();
    lines.clear();
    carets.assign(text.size() + 1, {});
    ascent = atlas.Ascent();
    descent = atlas.Descent();
    // The spacing and the box come from scene files; held to sizes no screen reaches.
    lineHeight = std::clamp(Mathf::SaturatingInt(std::round(atlas.LineSkip() * s.lineSpacing)), 1,
                            kMaxBoxPixels);
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float boxWidth = s.width;

    // Advances (with kerning against the previous character of the same line).
    const size_t n = text.size();
    // Null marks a line break and nothing else. The pointers are held across later Get calls, so
    // the atlas must not move its entries.
    std::vector<const AtlasGlyph*> g(n, nullptr);
    for (size_t i = 0; i < n; ++i)
        g[i] = text[i] == U'\n' ? nullptr : &atlas.Get(text[i]);
    // Must not be called on a line break, whose glyph is null. The first character of a line gets
    // no kerning, so its advance can change when a wrap moves it to a line start.
    auto advance = [&](size_t i, size_t lineStart) {
        int a = g[i]->advance;
        if (i > lineStart && g[i - 1]) a += atlas.Kerning(*g[i - 1], text[i - 1], *g[i], text[i]);
        return a;
    };
    auto widthOf = [&](size_t from, size_t to) {  // pen advance over [from, to)
        int x = 0;
        for (size_t k = from; k < to; ++k)
            x += advance(k, from);
        return x;
    };

    // Line breaks.
    size_t start = 0;
    int x = 0;
    ptrdiff_t lastSpace = -1;
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            lines.push_back({static_cast<int>(start), static_cast<int>(i)});
            start = i + 1;
            x = 0;
            lastSpace = -1;
            continue;
        }
        const int a = advance(i, start);
        // Spaces never trigger a wrap; they hang past the edge instead. Requiring i > start leaves
        // at least one character on each wrapped line, even in a box of width 0.
        if (wrap && !IsSpace(c) && i > start && static_cast<float>(x + a) > boxWidth) {
            if (lastSpace >= static_cast<ptrdiff_t>(start)) {
                // The space stays on the line it ends. With advances of 10 and a box of 45, "ab
                // cd" overflows at 'd' (40 + 10): the line becomes [0, 3), and the next starts at
                // 'c' with x = 20.
                const size_t next = static_cast<size_t>(lastSpace) + 1;
                lines.push_back({static_cast<int>(start), static_cast<int>(next)});
                start = next;
            } else {
                lines.push_back({static_cast<int>(start), static_cast<int>(i)});
                start = i;
            }
            lastSpace = -1;
            // Measured anew from the new start, because the characters carried down lose the
            // kerning against what preceded them.
            x = widthOf(start, i) + advance(i, start);
        } else {
            x += a;
        }
        if (IsSpace(c)) lastSpace = static_cast<ptrdiff_t>(i);
    }
    // Added even when empty, so "a\n" gives the lines [0, 1) and [2, 2) and a caret can stand
    // after a final break.
    lines.push_back({static_cast<int>(start), static_cast<int>(n)});

    // Widths without trailing spaces; the block's height.
    width = 0;
    for (Line& line : lines) {
        int pen = 0;
        line.width = 0;
        for (int k = line.first; k < line.end; ++k) {
            pen += advance(static_cast<size_t>(k), static_cast<size_t>(line.first));
            // Trailing spaces are left out so they do not shift centred or right-aligned lines;
            // leading ones still count.
            if (!IsSpace(text[static_cast<size_t>(k)])) line.width = pen;
        }
        width = std::max(width, line.width);
    }
    const int count = static_cast<int>(lines.size());
    height = ascent - descent + (count - 1) * lineHeight;

    // Relies on the numeric order of TextAnchor: MiddleRight is 5, so column 2 and row 1.
    const int column = static_cast<int>(s.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(s.alignment) / 3;     // upper, middle, lower
    const int boxW = std::clamp(Mathf::SaturatingInt(std::floor(s.width)), -kMaxBoxPixels,
                                kMaxBoxPixels),
              boxH = std::clamp(Mathf::SaturatingInt(std::floor(s.height)), -kMaxBoxPixels,
                                kMaxBoxPixels);
    int top;  // first baseline
    if (row == 0) {
        top = boxH - ascent;
    } else if (row == 1) {
        // A box of 100 and a block of 55 put the block's top at 77; with ascent 20 the first
        // baseline is 57.
        top = static_cast<int>(std::floor((boxH + height) * 0.5f)) - ascent;
    } else {
        // Puts the last line's descent exactly on the box's bottom edge.
        top = height - ascent;
    }

    for (int li = 0; li < count; ++li) {
        Line& line = lines[static_cast<size_t>(li)];
        line.baseline = top - li * lineHeight;
        if (column == 0) {
            line.x = 0;
        } else if (column == 1) {
            // Floor keeps rounding downwards when the line is wider than the box: (10 - 15) / 2
            // gives -3, where a plain cast would give -2.
            line.x = static_cast<int>(std::floor((boxW - line.width) * 0.5f));
        } else {
            line.x = boxW - line.width;
        }
        // Hidden lines lose only their glyphs; their carets are still set below, so indices stay
        // complete.
        line.shown = s.verticalOverflow == VerticalWrapMode::Overflow ||
                     (line.baseline + descent >= 0 && line.baseline + ascent <= boxH);
        int pen = line.x;
        for (int k = line.first; k < line.end; ++k) {
            const auto i = static_cast<size_t>(k);
            if (k > line.first && g[i - 1])
                pen += atlas.Kerning(*g[i - 1], text[i - 1], *g[i], text[i]);
            carets[i] = {pen, line.baseline, li};
            const AtlasGlyph& glyph = *g[i];
            if (line.shown && glyph.page >= 0)
                glyphs.push_back(
                    {&glyph, pen + glyph.left, line.baseline + glyph.top - glyph.height});
            pen += glyph.advance;
        }
        // The stop after the line's last character (the break itself, or the text's end).
        const auto endIndex = static_cast<size_t>(line.end);
        // After a wrap this index is also the next line's first character, whose turn overwrites
        // it: the stop then belongs to the later line. At a line break in the text it remains.
        if (endIndex <= n) carets[endIndex] = {pen, line.baseline, li};
    }
}

// Points outside the text snap to the nearest line and stop, hidden lines included. On a tie the
// earlier one wins.
int TextLayout::IndexAt(Vector2 p) const {
    if (carets.empty()) return 0;
    // The line under the point (nearest by baseline band), then the nearest stop on it.
    int bestLine = 0;
    float bestDy = 1e30f;
    for (size_t li = 0; li < lines.size(); ++li) {
        const float mid = static_cast<float>(lines[li].baseline) + (ascent + descent) * 0.5f;
        const float dy = std::abs(p.y - mid);
        if (dy < bestDy) {
            bestDy = dy;
            bestLine = static_cast<int>(li);
        }
    }
    int best = 0;
    float bestDx = 1e30f;
    for (size_t i = 0; i < carets.size(); ++i) {
        // Past the right end of a wrapped line the best stop is the one before its last character,
        // as the stop after it lies on the next line.
        if (carets[i].line != bestLine) continue;
        const float dx = std::abs(p.x - static_cast<float>(carets[i].x));
        if (dx < bestDx) {
            bestDx = dx;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::u32string DecodeUtf8(std::string_view s) {
    // The smallest code point each sequence length may carry: anything below is an
    // overlong form, which could smuggle a "/" or a NUL past a check on the bytes.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // Continuation bytes expected after the lead byte; also the index into kSmallest.
        size_t extra;
        char32_t c;
        if (b < 0x80) {
            c = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Counts the lead byte too, so a complete sequence ends with read == extra + 1. For E2 82
        // 41 it stops at 2: one U+FFFD, then 41 decodes as 'A'.
        size_t read = 1;
        for (; read <= extra && i + read < s.size(); ++read) {
            const auto cb = static_cast<unsigned char>(s[i + read]);
            if ((cb & 0xC0) != 0x80) break;
            c = (c << 6) | (cb & 0x3F);
        }
        if (read <= extra) {
            // Cut short or interrupted: the byte that broke it starts afresh.
            out.push_back(U'\uFFFD');
            i += read;
            continue;
        }
        // The whole sequence is consumed either way, so ED A0 80 (surrogate D800) yields one
        // U+FFFD, not three.
        if (c < kSmallest[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = U'\uFFFD';
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

// Each branch puts the high bits in the lead byte and six bits in each byte after it: U+20AC
// becomes E2 82 AC.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace tw
