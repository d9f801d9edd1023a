#pragma once
// Chooses the native bridge for this platform, once per factory: the first
// GetNativePlugin() makes a new plugin of the process-wide choice and later calls return
// that same plugin. Callers make a factory where they need the bridge (a plugin is cheap:
// a map and one activity handle on Android, nothing elsewhere).
//
// The choice is Android on Android and Desktop on other platforms (the desktop and the
// web); development runs pick Editor with `--native editor`. On Android the app's native
// start hands over its Java side with SetJavaBridgeSource; without one the factory logs
// an error and makes the DefaultNativePlugin.

#include <functional>
#include <memory>

#include "promotion/INativePlugin.h"
#include "promotion/NativePluginKind.h"

namespace tw {

class IJavaBridge;

class NativePluginFactory {
public:
    std::shared_ptr<INativePlugin> GetNativePlugin();

    // What factories make from now on (plugins already made stay).
    static NativePluginKind PlatformChoice() { return choice_; }
    static void SetPlatformChoice(NativePluginKind kind) { choice_ = kind; }
    // Android: gives the Java side for each new AndroidNativePlugin.
    static void SetJavaBridgeSource(std::function<std::shared_ptr<IJavaBridge>()> source) {
        javaBridgeSource_ = std::move(source);
    }
    // Test hook: the platform's choice and no Java side (and no plugin maker).
    static void ResetForTests();
    // Test hook: every new factory's plugin comes from `make` (a fake store, say) until
    // ResetForTests.
    static void SetPluginMakerForTests(std::function<std::shared_ptr<INativePlugin>()> make) {
        pluginMaker_ = std::move(make);
    }

    static constexpr NativePluginKind PlatformDefault =
#ifdef __ANDROID__
        NativePluginKind::Android;
#else
        NativePluginKind::Desktop;
#endif

private:
    std::shared_ptr<INativePlugin> _curentNativePlugin;

    inline static NativePluginKind choice_ = PlatformDefault;
    inline static std::function<std::shared_ptr<IJavaBridge>()> javaBridgeSource_;
    inline static std::function<std::shared_ptr<INativePlugin>()> pluginMaker_;
};

}  // namespace tw
