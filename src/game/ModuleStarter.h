#pragma once
// The game's module starter (designer asset "TasksManagers/ModuleStarter"): the game
// needs no asset bundles of the host.

#include "game/ModuleStarterBase.h"

namespace tw {

class ModuleStarter : public ModuleStarterBase {
    TW_OBJECT(ModuleStarter, ModuleStarterBase)
public:
    ModuleStarter() = default;
    // None (no list).
    std::optional<std::vector<std::string>> GetModuleAssetBundles(
        const std::string& appName, const std::string& exerciseName,
        const nlohmann::json& parameters) override;
};

}  // namespace tw
