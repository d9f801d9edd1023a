/*
 * Answers each bundle request with std::nullopt rather than an empty list, ignoring its three
 * arguments.
 */
#include "game/ModuleStarter.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(ModuleStarter) {}

std::optional<std::vector<std::string>> ModuleStarter::GetModuleAssetBundles(
    const std::string&, const std::string&, const nlohmann::json&) {
    return std::nullopt;
}

}  // namespace tw
