/*
 * Stands in for the native bridge by logging each call and returning fixed answers. It keeps no
 * state and touches neither store, locale nor disk, so results are the same on every machine and
 * the log shows what the game asked for.
 */
#include "promotion/EditorNativePlugin.h"

#include "platform/core/Log.h"

namespace tw {

void EditorNativePlugin::Vibrate(int64_t milliseconds) {
    Log::Info("EditorNativePlugin.Vibrate(" + std::to_string(milliseconds) + ")");
}

void EditorNativePlugin::RateThisApp() {
    Log::Info("EditorNativePlugin.RateThisApp");
}

void EditorNativePlugin::OpenAppPage() {
    Log::Info("EditorNativePlugin.OpenAppPage");
}

void EditorNativePlugin::RunOtherApp(const std::string& appId) {
    Log::Info("EditorNativePlugin.RunOtherApp(" + appId + ")");
}

void EditorNativePlugin::ShowOtherApp(const std::string& appId) {
    Log::Info("EditorNativePlugin.ShowOtherApp(" + appId + ")");
}

// Goes through the overload, so both forms leave the same kind of log line with a name in it.
void EditorNativePlugin::ShowPublisherApps() {
    ShowPublisherApps("Vantrel");
}

void EditorNativePlugin::ShowPublisherApps(const std::string& publisherName) {
    Log::Info("EditorNativePlugin.ShowPublisherApps(" + publisherName + ")");
}

unsigned EditorNativePlugin::CountInstalledApps(const std::vector<std::string>&) {
    // The log line uses a longer name than the method, which matters when searching the log.
    Log::Info("EditorNativePlugin.GetCountInstalledApps");
    return 0;
}

bool EditorNativePlugin::IsAppInstalled(const std::string&) {
    Log::Info("EditorNativePlugin.IsAppInstalled");
    return false;
}

std::string EditorNativePlugin::Country() {
    Log::Info("EditorNativePlugin.Country");
    return "US";
}

std::string EditorNativePlugin::Language() {
    Log::Info("EditorNativePlugin.Language");
    return "en";
}

// The disk is not measured: code that compares free space with a need sees 1000 each time.
int EditorNativePlugin::FreeSpace() {
    Log::Info("FreeSpace");
    return 1000;
}

}  // namespace tw
