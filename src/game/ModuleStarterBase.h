#pragma once
// The hooks a host learning app uses to start this game as a module: a designer asset.
// `parameters` is the host's JSON object. Nothing in this program calls them.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/DesignerAsset.h"

namespace tw {

class EntryPointBase;

class ModuleStarterBase : public DesignerAsset {
    TW_OBJECT(ModuleStarterBase, DesignerAsset)
public:
    virtual void StartModule(const std::string& appName, const std::string& exerciseName,
                             const nlohmann::json& parameters);
    // The asset bundles the module needs; none (no list) when it needs no bundles.
    virtual std::optional<std::vector<std::string>> GetModuleAssetBundles(
        const std::string& appName, const std::string& exerciseName,
        const nlohmann::json& parameters) = 0;
    // A hosted module starts without splash screens: clears the entry's
    // LoadingSplashScreenTemplate and SplashScreenTemplate and ShowSplashScreen.
    virtual void PrepareApp(EntryPointBase* entryPointBase);

protected:
    ModuleStarterBase() = default;
};

}  // namespace tw
