/*
 * Makes a plugin on demand and keeps it. A call returns the kept plugin if there is one, else asks
 * the test maker if one is set, else follows the process-wide choice. The settings are shared by
 * all factories, while the plugin belongs to its factory and to whoever holds the returned
 * pointer.
 */
#include "promotion/NativePluginFactory.h"

#include "platform/core/Log.h"
#include "promotion/AndroidNativePlugin.h"
#include "promotion/DefaultNativePlugin.h"
#include "promotion/DesktopNativePlugin.h"
#include "promotion/EditorNativePlugin.h"
#include "promotion/IJavaBridge.h"
#include "promotion/NativePluginContext.h"

namespace tw {
namespace {

std::shared_ptr<INativePlugin> MakeAndroid(
    const std::function<std::shared_ptr<IJavaBridge>()>& source) {
    // An empty source is tested first, because calling an empty std::function throws; no source
    // and a source returning null end in the same fallback.
    std::shared_ptr<IJavaBridge> bridge = source ? source() : nullptr;
    if (!bridge) {
        Log::Error(
            "NativePluginFactory: the Android plugin needs the app's Java side "
            "(SetJavaBridgeSource at the native start); using DefaultNativePlugin");
        return std::make_shared<DefaultNativePlugin>();
    }
    return std::make_shared<AndroidNativePlugin>(std::move(bridge),
                                                 NativePluginContext::FromEngine());
}

}  // namespace

std::shared_ptr<INativePlugin> NativePluginFactory::GetNativePlugin() {
    if (_curentNativePlugin) return _curentNativePlugin;
    // A maker wins over the choice; if it returns null, nothing is kept and the next call asks it
    // again.
    if (pluginMaker_) return _curentNativePlugin = pluginMaker_();
    switch (choice_) {
        case NativePluginKind::Android:
            _curentNativePlugin = MakeAndroid(javaBridgeSource_);
            break;
        case NativePluginKind::Desktop:
            _curentNativePlugin =
                std::make_shared<DesktopNativePlugin>(NativePluginContext::FromEngine());
            break;
        case NativePluginKind::Editor:
            _curentNativePlugin = std::make_shared<EditorNativePlugin>();
            break;
        case NativePluginKind::Default:
            _curentNativePlugin = std::make_shared<DefaultNativePlugin>();
            break;
    }
    return _curentNativePlugin;
}

// Clears only the shared settings; a factory that already made its plugin keeps returning it.
void NativePluginFactory::ResetForTests() {
    choice_ = PlatformDefault;
    javaBridgeSource_ = nullptr;
    pluginMaker_ = nullptr;
}

}  // namespace tw
