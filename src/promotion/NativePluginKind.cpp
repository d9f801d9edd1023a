/*
 * Matches the whole value case-sensitively, so "Editor", "android" and an empty value all give
 * nullopt.
 */
#include "promotion/NativePluginKind.h"

namespace tw {

std::optional<NativePluginKind> NativePluginKindFromOption(std::string_view name) {
    if (name == "editor") return NativePluginKind::Editor;
    if (name == "desktop") return NativePluginKind::Desktop;
    if (name == "default") return NativePluginKind::Default;
    return std::nullopt;
}

}  // namespace tw
