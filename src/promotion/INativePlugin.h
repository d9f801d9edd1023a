#pragma once
// The bridge to the operating system beyond the engine: store pages, other apps,
// country and language, vibration, free space. Take one from NativePluginFactory.

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

class INativePlugin {
public:
    virtual ~INativePlugin() = default;

    virtual void Vibrate(int64_t milliseconds) = 0;
    // Opens this app's page in the build's store, where the user can rate it.
    virtual void RateThisApp() = 0;
    virtual void OpenAppPage() = 0;
    // Starts the installed app with that package id and finishes this one.
    virtual void RunOtherApp(const std::string& appId) = 0;
    // Opens the store page of that package id in the build's store.
    virtual void ShowOtherApp(const std::string& appId) = 0;
    // The makers' apps in the store, with the built-in publisher name or a given one.
    virtual void ShowPublisherApps() = 0;
    virtual void ShowPublisherApps(const std::string& publisherName) = 0;
    // How many of the package ids are installed.
    virtual unsigned CountInstalledApps(const std::vector<std::string>& appIds) = 0;
    virtual bool IsAppInstalled(const std::string& appId) = 0;
    // The device's country code ("US") and language code ("en"); empty when unknown.
    virtual std::string Country() = 0;
    virtual std::string Language() = 0;
    // Free storage in the persistent data folder, in MiB.
    virtual int FreeSpace() = 0;

protected:
    INativePlugin() = default;
    INativePlugin(const INativePlugin&) = default;
    INativePlugin& operator=(const INativePlugin&) = default;
};

}  // namespace tw
