/*
 * Judges feed text by its form alone, using length limits and character rules; nothing is looked
 * up and the text is not changed. The letter and digit tests are written out for ASCII, so the
 * locale does not affect them.
 */
#include "notifications/FeedChecks.h"

#include <cctype>

namespace tw {

namespace {

// The prefix must be given in lower case, because only the text is lowered. The cast matters:
// std::tolower is undefined for a negative char.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    if (url.size() > 2048) return false;
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so an address may hold non-ASCII text.
        if (u <= 0x20 || u == 0x7f || c == '\\') return false;
    }
    // A host before any path, query or fragment.
    const size_t hostEnd = url.find_first_of("/?#", rest);
    const std::string_view host = url.substr(
        rest, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - rest);
    const size_t at = host.rfind('@');
    const std::string_view bare = at == std::string_view::npos ? host : host.substr(at + 1);
    return !bare.empty() && bare[0] != ':';
}

bool IsPackageName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    int parts = 0;
    size_t start = 0;
    // The <= lets a trailing dot count as an empty last part: "a.b." has size 4, start reaches 4,
    // and the empty part is refused.
    while (start <= name.size()) {
        size_t end = name.find('.', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || !IsAsciiLetter(part[0])) return false;
        for (const char c : part) {
            if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') return false;
        }
        ++parts;
        start = end + 1;
    }
    return parts >= 2;
}

bool IsNotificationIdText(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (const char c : id) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace tw
