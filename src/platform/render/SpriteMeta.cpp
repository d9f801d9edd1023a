/*
 * Reads sprite rectangles, pixels per unit and the wrap mode out of a picture's meta text by
 * matching keys line by line. The text is first split into numbered lines, which the private
 * readers then scan; ParseSheet splits once and runs all three readers over the same lines. The
 * lines are views into the caller's text, so that text must outlive them. A bad number in a sprite
 * or in the pixels per unit leaves as NumberFormatError, while a bad wrap mode falls back to
 * repeat.
 */
#include "platform/render/SpriteMeta.h"

namespace tw {

namespace {

// The leading spaces are part of the keys: "  x: " is found in an indented line but not in "{x:
// 0.5".
constexpr std::string_view kSprites = "sprites:";
constexpr std::string_view kEmptyList = "[]";
constexpr std::string_view kName = "- name: ";
constexpr std::string_view kX = "  x: ";
constexpr std::string_view kY = "  y: ";
constexpr std::string_view kWidth = "  width: ";
constexpr std::string_view kHeight = "  height: ";
constexpr std::string_view kPixelsToUnits = "spritePixelsToUnits: ";
constexpr std::string_view kWrapMode = "    wrapMode: ";

// Where `key` first occurs in `line`. Every key but "[]" holds a colon, so only the
// colons of the line are candidate places (a plain search would restart at each of the
// many leading spaces).
size_t FindKey(std::string_view line, std::string_view key) {
    const size_t colon = key.find(':');
    if (colon == std::string_view::npos) return line.find(key);
    // Starting at the key's own colon offset keeps `start` from going below 0. For "  x: " the
    // offset is 3, so a colon at index 11 puts the key at index 8.
    for (size_t c = line.find(':', colon); c != std::string_view::npos; c = line.find(':', c + 1)) {
        const size_t start = c - colon;
        if (start + key.size() <= line.size() && line.compare(start, key.size(), key) == 0)
            return start;
    }
    return std::string_view::npos;
}

bool Has(std::string_view line, std::string_view key) {
    return FindKey(line, key) != std::string_view::npos;
}

std::string Where(std::string_view label, const SpriteMeta::Line& line) {
    std::string where(label.empty() ? "meta text" : label);
    return where + ", line " + std::to_string(line.number) + " \"" + std::string(line.text) + "\"";
}

int32_t IntOf(const SpriteMeta::Line& line, std::string_view key, std::string_view label) {
    std::string_view value = SpriteMeta::ValueOf(line.text, key);
    if (auto v = ParseInt32(value)) return *v;
    throw NumberFormatError(Where(label, line) + ": \"" + std::string(value) +
                            "\" is not a whole number");
}

float FloatOf(const SpriteMeta::Line& line, std::string_view key, std::string_view label) {
    std::string_view value = SpriteMeta::ValueOf(line.text, key);
    if (auto v = ParseFloat(value)) return *v;
    throw NumberFormatError(Where(label, line) + ": \"" + std::string(value) +
                            "\" is not a number");
}

}  // namespace

std::vector<SpriteMeta::Line> SpriteMeta::SplitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 1;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        // Empty pieces are dropped here but their line ends still count, so "a", an empty line and
        // "b" get the numbers 1 and 3. CR LF stops the scan twice, and only the LF raises the
        // count.
        if (end > start) lines.push_back({text.substr(start, end - start), number});
        if (end == text.size()) break;
        // CR LF is one line end; a lone CR or LF is one too.
        if (text[end] == '\n' || end + 1 >= text.size() || text[end + 1] != '\n') ++number;
        start = end + 1;
    }
    return lines;
}

// Skips leading separators, then takes everything up to the next one. With the key "  y: ", the
// line "    y: -8 4" gives "-8"; the second piece is ignored.
std::string_view SpriteMeta::ValueOf(std::string_view line, std::string_view key) {
    // Indexed through unsigned char, because a plain char above 127 may be negative.
    bool separator[256] = {};
    for (char c : key)
        separator[static_cast<unsigned char>(c)] = true;
    auto isSeparator = [&](char c) { return separator[static_cast<unsigned char>(c)]; };
    size_t begin = 0;
    while (begin < line.size() && isSeparator(line[begin]))
        ++begin;
    size_t end = begin;
    while (end < line.size() && !isSeparator(line[end]))
        ++end;
    return line.substr(begin, end - begin);
}

std::optional<std::vector<SpriteMetaEntry>> SpriteMeta::ParseSprites(
    std::string_view text, std::string_view label, const std::function<void(float)>& onSize) {
    return SpritesOf(SplitLines(text), label, onSize);
}

// Until a "sprites:" line is met, no other key counts. After it each value line fills `current`,
// which is stored at its height line, so height must come last in a sprite: a value that follows
// it goes to the next entry.
std::optional<std::vector<SpriteMetaEntry>> SpriteMeta::SpritesOf(
    const std::vector<Line>& lines, std::string_view label,
    const std::function<void(float)>& onSize) {
    std::vector<SpriteMetaEntry> result;
    SpriteMetaEntry current;
    bool inside = false;
    for (const Line& line : lines) {
        std::string_view s = line.text;
        if (inside) {
            if (Has(s, kPixelsToUnits)) {
                current.pixelsPerUnit = FloatOf(line, kPixelsToUnits, label);
                if (onSize) onSize(current.pixelsPerUnit);
                continue;
            }
            if (size_t at = FindKey(s, kName); at != std::string_view::npos) {
                // Taken straight from the line, not with ValueOf, which would treat n, a, m and e
                // as separators and leave nothing of a name such as "man".
                current.name = std::string(s.substr(at + kName.size()));
                continue;
            }
            if (Has(s, kX)) {
                current.rect.x = static_cast<float>(IntOf(line, kX, label));
                continue;
            }
            if (Has(s, kY)) {
                current.rect.y = static_cast<float>(IntOf(line, kY, label));
                continue;
            }
            if (Has(s, kWidth)) {
                current.rect.width = static_cast<float>(IntOf(line, kWidth, label));
                continue;
            }
            if (Has(s, kHeight)) {
                current.rect.height = static_cast<float>(IntOf(line, kHeight, label));
                result.push_back(std::move(current));
                // A fresh entry keeps the finished sprite's values out of the next one, and its 0
                // pixels per unit again means that none was given.
                current = SpriteMetaEntry{};
                continue;
            }
        }
        if (Has(s, kSprites)) {
            // No list differs from an empty one: ReadSpriteMeta then keeps the picture as a single
            // sprite.
            if (Has(s, kEmptyList)) return std::nullopt;
            inside = true;
        }
    }
    return result;
}

TextureWrapMode SpriteMeta::ParseWrapMode(std::string_view text) {
    return WrapModeOf(SplitLines(text));
}

TextureWrapMode SpriteMeta::WrapModeOf(const std::vector<Line>& lines) {
    for (const Line& line : lines) {
        if (!Has(line.text, kWrapMode)) continue;
        // The first matching line decides, and an unreadable value becomes 0 instead of raising an
        // error.
        const int32_t value = ParseInt32(ValueOf(line.text, kWrapMode)).value_or(0);
        return value == 0 ? TextureWrapMode::Repeat : TextureWrapMode::Clamp;
    }
    return TextureWrapMode::Repeat;
}

std::optional<float> SpriteMeta::FindPixelsPerUnit(std::string_view text, std::string_view label) {
    return PixelsPerUnitOf(SplitLines(text), label);
}

// Takes the first matching line even if it stands inside a sprite: 32 in the first sprite and 64
// further down give 32.
std::optional<float> SpriteMeta::PixelsPerUnitOf(const std::vector<Line>& lines,
                                                 std::string_view label) {
    for (const Line& line : lines) {
        if (Has(line.text, kPixelsToUnits)) return FloatOf(line, kPixelsToUnits, label);
    }
    return std::nullopt;
}

}  // namespace tw

namespace tw {

// An exception from a reader leaves before the sheet is returned, so the caller gets a complete
// sheet or none.
SpriteMeta::Sheet SpriteMeta::ParseSheet(std::string_view text, std::string_view label) {
    const std::vector<Line> lines = SplitLines(text);
    Sheet sheet;
    sheet.sprites = SpritesOf(lines, label, nullptr);
    sheet.pixelsPerUnit = PixelsPerUnitOf(lines, label);
    sheet.wrapMode = WrapModeOf(lines);
    return sheet;
}

}  // namespace tw
