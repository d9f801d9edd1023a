#pragma once
// Text helpers: word wrapping to a width. Widths and positions count bytes, which is
// characters for the game's ASCII texts.

#include <string>
#include <string_view>

namespace tw {

class StringExtendetMethods {
public:
    // The platform's line separator, taken once.
    static const std::string Newline;

    // Breaks each line of `text` at the last whitespace within `width`, or hard at
    // `width` when a word is longer; the result has no leading or trailing whitespace.
    // A width of 0 or less returns the text unchanged.
    static std::string WordWrap(std::string_view text, int width);
    // Length of the part of text[pos, pos + max) to keep on this line.
    static int BreakLine(std::string_view text, int pos, int max);
};

}  // namespace tw
