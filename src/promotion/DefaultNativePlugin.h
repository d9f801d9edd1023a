#pragma once
// The native bridge that does nothing and answers neutrally: no store, no other apps,
// "US" and "en", and FreeSpace() throws std::logic_error (not implemented).

#include "promotion/INativePlugin.h"

namespace tw {

class DefaultNativePlugin : public INativePlugin {
public:
    void Vibrate(int64_t) override {}
    void RateThisApp() override {}
    void OpenAppPage() override {}
    void RunOtherApp(const std::string&) override {}
    void ShowOtherApp(const std::string&) override {}
    void ShowPublisherApps() override {}
    void ShowPublisherApps(const std::string&) override {}
    unsigned CountInstalledApps(const std::vector<std::string>&) override { return 0; }
    bool IsAppInstalled(const std::string&) override { return false; }
    std::string Country() override { return "US"; }
    std::string Language() override { return "en"; }
    int FreeSpace() override;
};

}  // namespace tw
