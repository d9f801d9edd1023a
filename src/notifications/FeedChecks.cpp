/*
 * Pure text checks that look nothing up and change nothing. IsWebAddress tests the overall form,
 * and IsFetchAddress builds on it, sending plain http hosts on to IsLoopbackHost. Both read the
 * host through Authority, so they agree on which part of the address it is. The package name and
 * id checks stand alone.
 */
#include "notifications/FeedChecks.h"

#include <cctype>

namespace tw {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be given in lower case. The cast matters
        // because tolower is undefined for negative values other than EOF.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Compares ranges directly, so the answer does not depend on the C locale.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The host and port part of an http(s) address, without the user: empty when there is
// none or the address is not a web address.
std::string_view Authority(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return {};
    }
    // A host before any path, query or fragment.
    const size_t hostEnd = url.find_first_of("/?#", rest);
    const std::string_view host = url.substr(
        rest, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - rest);
    // The last '@' ends the user part: "user@host:80" gives "host:80".
    const size_t at = host.rfind('@');
    return at == std::string_view::npos ? host : host.substr(at + 1);
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    if (url.size() > 2048) return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass. Without the cast they would be negative where char is signed,
        // and be refused as control characters.
        if (u <= 0x20 || u == 0x7f || c == '\\') return false;
    }
    const std::string_view bare = Authority(url);
    // A port with no host before it, such as ":80", does not count as a host.
    return !bare.empty() && bare[0] != ':';
}

bool IsLoopbackHost(std::string_view host) {
    if (host == "[::1]" || (host.size() == 9 && StartsWithNoCase(host, "localhost"))) return true;
    int parts = 0;
    size_t start = 0;
    // The test is <= so that a trailing dot is seen: in "127.0.0.1." the last start equals the
    // size, the part is empty and the host is refused. An empty host fails the same way.
    while (start <= host.size()) {
        size_t end = host.find('.', start);
        if (end == std::string_view::npos) end = host.size();
        const std::string_view part = host.substr(start, end - start);
        if (part.empty() || part.size() > 3) return false;
        int value = 0;
        for (const char c : part) {
            if (!IsAsciiDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255 || (parts == 0 && value != 127)) return false;
        ++parts;
        start = end + 1;
    }
    // Short forms such as "127.1" are refused.
    return parts == 4;
}

bool IsFetchAddress(std::string_view url) {
    if (!IsWebAddress(url)) return false;
    if (StartsWithNoCase(url, "https://")) return true;
    std::string_view host = Authority(url);
    // The port goes; an IPv6 address keeps its brackets.
    const size_t colon = host.rfind(':');
    // "localhost:8080" loses its port. In "[::1]" the last colon has a ']' after it, so nothing is
    // cut; in "[::1]:8080" it comes after the bracket, and "[::1]" remains.
    if (colon != std::string_view::npos && host.find(']', colon) == std::string_view::npos) {
        host = host.substr(0, colon);
    }
    return IsLoopbackHost(host);
}

bool IsPackageName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    int parts = 0;
    size_t start = 0;
    // As in IsLoopbackHost, <= makes a trailing dot show up as an empty part, so "a.b." fails.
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
    // A single word such as "game" is not enough; "a.b" is.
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
