/*
 * Wraps text to a width in bytes, one source line at a time. WordWrap finds the line's end and
 * cuts pieces from it, asking BreakLine for a length whenever the rest is too long, and trims the
 * whole result last.
 */
#include "util/StringExtendetMethods.h"

#include <cctype>

namespace tw {

const std::string StringExtendetMethods::Newline = "\n";

namespace {
// The cast matters: isspace is undefined for negative values, which bytes above 127 can give.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

int StringExtendetMethods::BreakLine(std::string_view text, int pos, int max) {
    // Steps back to the last whitespace, then over its whole run, so the piece has no trailing
    // blanks. For "hello world" and max 8, i stops at 5, then 4, and 5 is returned.
    int i = max - 1;
    while (i >= 0 && !IsSpace(text[static_cast<size_t>(pos + i)])) --i;
    if (i < 0) return max;  // no whitespace: break the word
    while (i >= 0 && IsSpace(text[static_cast<size_t>(pos + i)])) --i;
    return i + 1;
}

std::string StringExtendetMethods::WordWrap(std::string_view text, int width) {
    if (width <= 0) return std::string(text);
    std::string out;
    const int length = static_cast<int>(text.size());
    int pos = 0;
    while (pos < length) {
        size_t found = text.find(Newline, static_cast<size_t>(pos));
        int eol = found == std::string_view::npos ? length : static_cast<int>(found);
        int next = found == std::string_view::npos ? length : eol + static_cast<int>(Newline.size());
        if (pos < eol) {
            do {
                int n = eol - pos;
                if (n > width) n = BreakLine(text, pos, width);
                out.append(text.substr(static_cast<size_t>(pos), static_cast<size_t>(n)));
                out += Newline;
                // BreakLine returns 0 when only whitespace precedes a long word; skipping that
                // whitespace next still moves pos forward.
                pos += n;
                while (pos < eol && IsSpace(text[static_cast<size_t>(pos)])) ++pos;
            } while (pos < eol);
        } else {
            // Keeps an empty source line as an empty line.
            out += Newline;
        }
        pos = next;
    }
    size_t first = 0;
    while (first < out.size() && IsSpace(out[first])) ++first;
    size_t last = out.size();
    while (last > first && IsSpace(out[last - 1])) --last;
    return out.substr(first, last - first);
}

}  // namespace tw
