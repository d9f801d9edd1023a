#pragma once
// The native bridge on the desktop and the web: the user's locale and disk, no store.
//   Country(), Language(): from the locale as the engine's system services read it
//     (LC_ALL, LC_MESSAGES, LANG, LANGUAGE); "US" and "en" when it names none.
//   FreeSpace(): MiB available to the user on the persistent data folder's file system;
//     0 with a warning when that cannot be measured.
//   Store operations and RunOtherApp log what they would open and open nothing;
//     CountInstalledApps 0, IsAppInstalled false; Vibrate does nothing.

#include "promotion/INativePlugin.h"
#include "promotion/NativePluginContext.h"

namespace tw {

class DesktopNativePlugin : public INativePlugin {
public:
    explicit DesktopNativePlugin(NativePluginContext context);

    void Vibrate(int64_t) override {}
    void RateThisApp() override;
    void OpenAppPage() override;
    void RunOtherApp(const std::string& appId) override;
    void ShowOtherApp(const std::string& appId) override;
    void ShowPublisherApps() override;
    void ShowPublisherApps(const std::string& publisherName) override;
    unsigned CountInstalledApps(const std::vector<std::string>&) override { return 0; }
    bool IsAppInstalled(const std::string&) override { return false; }
    std::string Country() override;
    std::string Language() override;
    int FreeSpace() override;

    // ISO 639-1 code of a language ("de"); "en" for Unknown.
    static std::string LanguageCode(SystemLanguage language);

private:
    void LogStorePage(const char* operation, const std::string& appId) const;

    NativePluginContext _context;
};

}  // namespace tw
