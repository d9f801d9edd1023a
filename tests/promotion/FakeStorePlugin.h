#pragma once
// A native bridge for the promotion and more-games tests: a set of installed package
// ids, and a record of the store pages it was asked to open. Every factory hands out
// the one shared fake while Install() is in force.

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "promotion/DefaultNativePlugin.h"
#include "promotion/NativePluginFactory.h"

namespace tw::test {

class FakeStorePlugin final : public DefaultNativePlugin {
public:
    std::set<std::string> installed;
    std::vector<std::string> shown;  // ShowOtherApp ids, in order

    void ShowOtherApp(const std::string& appId) override { shown.push_back(appId); }
    unsigned CountInstalledApps(const std::vector<std::string>& appIds) override {
        return static_cast<unsigned>(
            std::count_if(appIds.begin(), appIds.end(),
                          [this](const auto& id) { return installed.count(id) != 0; }));
    }
    bool IsAppInstalled(const std::string& appId) override { return installed.count(appId) != 0; }

    static std::shared_ptr<FakeStorePlugin> Install() {
        auto fake = std::make_shared<FakeStorePlugin>();
        NativePluginFactory::SetPluginMakerForTests([fake] { return fake; });
        return fake;
    }
};

}  // namespace tw::test
