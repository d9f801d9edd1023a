#pragma once
// The asset-bundle strategy: assets come from bundles (platform/AssetBundle.h) opened
// from the streaming-assets folder, page by page as a StreamingAssetsHelper directs.
//
// Made, it finds the first StreamingAssetsHelperBase in the loaded scenes and hands
// itself over (the helper opens the start page's bundles); without one it warns "Can't
// find StreamingAssetsHelper." and serves only the bundles callers open themselves.
//
//   Load<T>(path)    the first asset of type T whose bundle name starts with the
//                    lower-cased "Assets/Resources/" + path (bundles in load order, each
//                    in archive order); none has one: std::invalid_argument "Incorrect
//                    asset name:" + that lower-cased name.
//   ExtractSprites(path, _)  the sprites of the first such match of "Assets/Resources/"
//                    + SheetKey(path) (a leading "/" of the key dropped) that has any;
//                    empty when none has.
//   Unload(T)        a loaded bundle is closed (keeping what was taken from it) and
//                    forgotten; in every case unused assets are then released.
//   LoadBundles      opens the named bundles not yet open, in order; a name that leaves
//                    the streaming-assets folder, or a bundle that cannot be opened, is
//                    skipped with an error naming it.
//   UnloadBundle     closes the first open bundle of that name, logging "Unloading Bundle "
//                    + its name, with or without destroying what was taken from it.
// Bundle opening is synchronous: it reads the archive's directory on the main thread.

#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/core/Ref.h"
#include "resources/ResourcesLoaderBase.h"
#include "resources/StreamingAssetsHelperBase.h"

namespace tw {

class ResourcesLoaderStreamingAssets : public ResourcesLoaderBase {
public:
    ResourcesLoaderStreamingAssets();
    ~ResourcesLoaderStreamingAssets() override;
    ResourcesLoaderStreamingAssets(const ResourcesLoaderStreamingAssets&) = delete;
    ResourcesLoaderStreamingAssets& operator=(const ResourcesLoaderStreamingAssets&) = delete;

    using ResourcesLoaderBase::Load;
    Asset* Load(std::string_view path, const TypeInfo& type) override;
    void Unload(Object* T) override;
    std::vector<Ref<Sprite>> ExtractSprites(std::string_view path, Texture* texture) override;
    void SetNavigationController(
        std::shared_ptr<NavigationControllerBase> navigationController) override;

    // `isLoadAsync` is accepted; both forms return with the bundles open.
    void LoadBundles(const std::vector<std::string>& loadPaths, bool isLoadAsync);
    void UnloadBundle(std::string_view name, bool isUnloadAllLoadedObjects);
    // The open bundles in load order, and the file name each was opened from.
    const std::vector<Ref<AssetBundle>>& GetLoadedAssetBundles();
    const std::vector<std::string>& GetLoadedAssetBundlesFileNames();

private:
    Asset* FindAssetByFullPath(std::string_view assetName, const TypeInfo& type);
    std::optional<std::vector<Asset*>> FindAssetsByFullPath(std::string_view assetName,
                                                            const TypeInfo& type);
    // Forgets bundles that were closed or destroyed behind the loader's back.
    void Prune();

    std::vector<Ref<AssetBundle>> _loadedAssetBundles;
    std::vector<std::string> _loadedAssetBundlesFileNames;
    Ref<StreamingAssetsHelperBase> _helper;
};

}  // namespace tw
