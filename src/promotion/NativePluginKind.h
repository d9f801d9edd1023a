#pragma once
// Which INativePlugin the factories make in this process.
//   Android: AndroidNativePlugin over the app's Java side (the choice on Android).
//   Desktop: DesktopNativePlugin, the user's locale and disk (the choice elsewhere).
//   Editor:  EditorNativePlugin, every call logged (development runs: --native editor).
//   Default: DefaultNativePlugin, neutral answers.

#include <optional>
#include <string_view>

namespace tw {

enum class NativePluginKind { Default, Editor, Desktop, Android };

// The name of the command-line option's value: "editor", "desktop" or "default"; none for
// anything else (Android is never chosen by hand: it needs the app's Java side).
std::optional<NativePluginKind> NativePluginKindFromOption(std::string_view name);

}  // namespace tw
