/*
 * Finds assets by name across several bundles. Both searches share one walk, which hands each name
 * that begins with the lower-cased prefix to a visitor until the visitor returns true. They differ
 * in what they load and in how they report that nothing was found: one throws, the other returns
 * an empty optional.
 */
#include "resources/BundleSearch.h"

#include <stdexcept>

namespace tw {

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

namespace {

template <class Visit>
void ForEachMatch(const std::vector<Ref<AssetBundle>>& bundles, const std::string& prefix,
                  Visit&& visit) {
    // A copy of the handles: the caller's list may change while assets load.
    const std::vector<Ref<AssetBundle>> walk = bundles;
    for (const Ref<AssetBundle>& ref : walk) {
        const AssetBundle* bundle = ref.Get();
        // Empty references and closed bundles are passed over without an error.
        if (!bundle || !bundle->IsOpen()) continue;
        const std::vector<std::string>& names = bundle->GetAllAssetNames();
        for (size_t i = 0; i < names.size(); ++i) {
            // Being a prefix test, "images/a" also accepts "images/ab.png", and an empty prefix
            // accepts every name. When several names fit, list and archive order decide.
            if (names[i].compare(0, prefix.size(), prefix) != 0) continue;
            // Loading decodes data only (no scene callbacks run), so the bundle and its
            // names stay as they are.
            if (visit(*ref.Get(), names[i])) return;
        }
    }
}

}  // namespace

Asset* FindAssetInBundles(const std::vector<Ref<AssetBundle>>& bundles, std::string_view assetName,
                          const TypeInfo& type) {
    const std::string lower = ToLowerAscii(assetName);
    Asset* found = nullptr;
    ForEachMatch(bundles, lower, [&](AssetBundle& bundle, const std::string& name) {
        // A null result does not end the search: the walk goes on to the next matching name, also
        // in later bundles.
        found = bundle.LoadAsset(name, type);
        return found != nullptr;
    });
    if (!found) throw std::invalid_argument("Incorrect asset name:" + lower);
    return found;
}

std::optional<std::vector<Asset*>> FindAssetsInBundles(const std::vector<Ref<AssetBundle>>& bundles,
                                                       std::string_view assetName,
                                                       const TypeInfo& type) {
    const std::string lower = ToLowerAscii(assetName);
    std::optional<std::vector<Asset*>> found;
    ForEachMatch(bundles, lower, [&](AssetBundle& bundle, const std::string& name) {
        std::vector<Asset*> assets = bundle.LoadAssetWithSubAssets(name, type);
        // An empty list counts as no match, so a returned optional with a value never holds an
        // empty vector.
        if (assets.empty()) return false;
        found = std::move(assets);
        return true;
    });
    return found;
}

}  // namespace tw
