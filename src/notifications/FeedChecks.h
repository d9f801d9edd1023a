#pragma once
// Checks on values that come from the news feed, before anything acts on them.

#include <string_view>

namespace tw {

// An http:// or https:// address (scheme in any case) with a host, without spaces,
// control characters or a backslash, at most 2048 bytes.
bool IsWebAddress(std::string_view url);
// An address the news may be fetched from: a web address over https, or over plain
// http to this machine only (127.0.0.0/8, [::1] or localhost: the development feed).
// Anyone on the way could change what a plain download from elsewhere says.
bool IsFetchAddress(std::string_view url);
// 127.0.0.0/8 in dotted decimal, [::1] or localhost (any case).
bool IsLoopbackHost(std::string_view host);
// A plain store package name: two or more dot-separated parts, each a letter followed
// by letters, digits or underscores ("com.vantrel.animals"), at most 255 bytes.
bool IsPackageName(std::string_view name);
// A notification id, which names an options entry: 1 to 64 letters, digits, '_', '-' or '.'.
bool IsNotificationIdText(std::string_view id);

}  // namespace tw
