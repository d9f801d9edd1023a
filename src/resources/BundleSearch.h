#pragma once
// The search over asset bundles shared by the bundle strategies: a plain prefix test of
// each asset name against the lower-cased full name, bundles in list order, each
// bundle's names in archive order. Lower-casing touches ASCII letters only (the bundler
// writes names that way).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/core/Ref.h"

namespace tw {

std::string ToLowerAscii(std::string_view text);

// The first asset of `type` whose name starts with the lower-cased `assetName`; throws
// std::invalid_argument "Incorrect asset name:" + the lower-cased name when none has one.
Asset* FindAssetInBundles(const std::vector<Ref<AssetBundle>>& bundles, std::string_view assetName,
                          const TypeInfo& type);
// The first matching asset's list of itself and its parts of `type` that is not empty;
// none when no match gives one.
std::optional<std::vector<Asset*>> FindAssetsInBundles(const std::vector<Ref<AssetBundle>>& bundles,
                                                       std::string_view assetName,
                                                       const TypeInfo& type);

}  // namespace tw
