#pragma once
// The native bridge for development runs (`tracewild --native editor`): every call writes
// an info line "EditorNativePlugin.<operation>..." to the engine log and answers like a
// device with nothing installed in the US ("US", "en", 1000 MiB free).

#include "promotion/INativePlugin.h"

namespace tw {

class EditorNativePlugin : public INativePlugin {
public:
    void Vibrate(int64_t milliseconds) override;
    void RateThisApp() override;
    void OpenAppPage() override;
    void RunOtherApp(const std::string& appId) override;
    void ShowOtherApp(const std::string& appId) override;
    // As ShowPublisherApps("Vantrel").
    void ShowPublisherApps() override;
    void ShowPublisherApps(const std::string& publisherName) override;
    unsigned CountInstalledApps(const std::vector<std::string>& appIds) override;
    bool IsAppInstalled(const std::string& appId) override;
    std::string Country() override;
    std::string Language() override;
    int FreeSpace() override;
};

}  // namespace tw
