/*
 * Combines the built-in resources with a search over bundles that the caller supplies. Load and
 * ExtractSprites go to the helpers of ResourcesLoaderDefault and never look into the bundles. The
 * bundle list set by SetAssetBundles is what the search, the name test and the mass unload work
 * on, so until it is set they find nothing.
 */
#include "resources/ResourcesLoaderFromAssetBundle.h"

#include "resources/BundleSearch.h"
#include "resources/ResourcesLoaderDefault.h"

namespace tw {

Asset* ResourcesLoaderFromAssetBundle::Load(std::string_view path, const TypeInfo& type) {
    return ResourcesLoaderDefault::LoadBuiltIn(path, type);
}

void ResourcesLoaderFromAssetBundle::Unload(Object*) {}

std::vector<Ref<Sprite>> ResourcesLoaderFromAssetBundle::ExtractSprites(std::string_view path,
                                                                        Texture*) {
    return ResourcesLoaderDefault::BuiltInSheet(path);
}

void ResourcesLoaderFromAssetBundle::SetNavigationController(
    std::shared_ptr<NavigationControllerBase>) {}

// Bundles of the previous list are not unloaded here; call UnloadAllAssetBundles first if they
// should be.
void ResourcesLoaderFromAssetBundle::SetAssetBundles(std::vector<Ref<AssetBundle>> assetBundles) {
    _assetBundles = std::move(assetBundles);
}

void ResourcesLoaderFromAssetBundle::SetAppName(std::string appName) {
    _appName = std::move(appName);
}

Asset* ResourcesLoaderFromAssetBundle::FindAssetByFullPath(std::string_view assetName,
                                                           const TypeInfo& type) {
    return FindAssetInBundles(_assetBundles, assetName, type);
}

std::optional<std::vector<Asset*>> ResourcesLoaderFromAssetBundle::FindAssetsByFullPath(
    std::string_view assetName, const TypeInfo& type) {
    return FindAssetsInBundles(_assetBundles, assetName, type);
}

void ResourcesLoaderFromAssetBundle::UnloadAllAssetBundles() {
    // The list is moved out before the first bundle is unloaded, so the member is already empty
    // while the unloading runs. References that no longer point to a bundle are skipped.
    std::vector<Ref<AssetBundle>> bundles = std::move(_assetBundles);
    _assetBundles.clear();
    for (const Ref<AssetBundle>& ref : bundles) {
        if (AssetBundle* bundle = ref.Get()) bundle->Unload(true);
    }
}

bool ResourcesLoaderFromAssetBundle::IsAssetBundleLoaded(std::string_view assetBundleName) const {
    for (const Ref<AssetBundle>& ref : _assetBundles) {
        // The name comparison is case-sensitive, and an empty reference counts as not loaded.
        if (const AssetBundle* bundle = ref.Get(); bundle && bundle->GetName() == assetBundleName)
            return true;
    }
    return false;
}

}  // namespace tw
