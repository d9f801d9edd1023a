#pragma once
// The native bridge on Android: calls by name on the app's current activity (the static
// `currentActivity` of the engine's player activity class) and on two Android system
// classes, through an IJavaBridge.
//
// Java exceptions are not caught here: the bridge turns each into a JavaException
// (class and message) that reaches the caller; every Java object this plugin takes is
// released on every path. Without an activity the activity-based operations do nothing
// and answer 0, false or "". Store-page operations of a build missing from the store map
// throw std::out_of_range. Not copyable: it owns the activity handle.

#include <map>
#include <memory>
#include <string>

#include "promotion/INativePlugin.h"
#include "promotion/JavaRef.h"
#include "promotion/NativePluginContext.h"

namespace tw {

class IJavaBridge;

class AndroidNativePlugin : public INativePlugin {
public:
    static constexpr const char* PlayerActivityClass = "com.vantrel.engine.PlayerActivity";
    static constexpr const char* ActivityClass = "android.app.Activity";
    static constexpr const char* PublisherName = "Vantrel Educational Games for Kids";

    // Reads the activity; a Java exception while doing so propagates (nothing is kept).
    AndroidNativePlugin(std::shared_ptr<IJavaBridge> java, NativePluginContext context);
    AndroidNativePlugin(const AndroidNativePlugin&) = delete;
    AndroidNativePlugin& operator=(const AndroidNativePlugin&) = delete;

    bool HasActivity() const { return static_cast<bool>(_currentActivity); }

    // Opens `appId` in the store of `storeName` (the BuildName when empty) with the
    // activity's method for that store. Throws std::out_of_range for a name missing from
    // the map.
    void ShowAppForCurrentStore(const std::string& appId, const std::string& storeName = "");

    void Vibrate(int64_t milliseconds) override;
    void RateThisApp() override;
    void OpenAppPage() override;
    void RunOtherApp(const std::string& appId) override;
    void ShowOtherApp(const std::string& appId) override;
    void ShowPublisherApps() override;
    // Amazon builds open "amzn://apps/android?p=<this app's id>&showAll=1" (the name is
    // not used), others "market://search?q=pub:<name>", logged first as
    // "Showing MoreGames. URL=<address>". Needs no activity.
    void ShowPublisherApps(const std::string& publisherName) override;
    unsigned CountInstalledApps(const std::vector<std::string>& appIds) override;
    bool IsAppInstalled(const std::string& appId) override;
    std::string Country() override;
    std::string Language() override;
    // Available blocks times block size of an android.os.StatFs over the persistent data
    // folder (the long-valued methods above SDK 17, the int-valued ones below), in whole
    // MiB. Products past the 64-bit range and MiB past the int range are capped.
    int FreeSpace() override;

private:
    std::string CallString(const char* method);

    // Declared first so the handles below are released while the bridge lives.
    std::shared_ptr<IJavaBridge> _java;
    NativePluginContext _context;
    std::map<std::string, std::string> _buildStoreMap;
    JavaRef _currentActivity;
};

}  // namespace tw
