#pragma once
// A strategy over bundles that its user opens and hands over (SetAssetBundles). Load,
// ExtractSprites and the rest work on the built-in resources as ResourcesLoaderDefault
// does (Unload does nothing); the bundles are reached through FindAssetByFullPath and
// FindAssetsByFullPath, which search them as the streaming strategy does (see
// BundleSearch.h). The entry component never picks this strategy.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/core/Ref.h"
#include "resources/ResourcesLoaderBase.h"

namespace tw {

class ResourcesLoaderFromAssetBundle : public ResourcesLoaderBase {
public:
    ResourcesLoaderFromAssetBundle() = default;

    using ResourcesLoaderBase::Load;
    Asset* Load(std::string_view path, const TypeInfo& type) override;
    void Unload(Object* T) override;
    std::vector<Ref<Sprite>> ExtractSprites(std::string_view path, Texture* texture) override;
    void SetNavigationController(
        std::shared_ptr<NavigationControllerBase> navigationController) override;

    // Replaces the bundle list.
    void SetAssetBundles(std::vector<Ref<AssetBundle>> assetBundles);
    void SetAppName(std::string appName);
    const std::string& GetAppName() const { return _appName; }

    // The first asset of `type` whose name starts with the lower-cased `assetName`, by
    // the list's order; std::invalid_argument "Incorrect asset name:" + the lower-cased
    // name when none has one.
    Asset* FindAssetByFullPath(std::string_view assetName, const TypeInfo& type);
    template <class T>
    T* FindAssetByFullPath(std::string_view assetName) {
        return static_cast<T*>(FindAssetByFullPath(assetName, T::StaticType()));
    }
    // Unloads every bundle, destroying what was taken from them, and empties the list.
    void UnloadAllAssetBundles();
    // True when a bundle of the list has exactly that name.
    bool IsAssetBundleLoaded(std::string_view assetBundleName) const;

protected:
    std::optional<std::vector<Asset*>> FindAssetsByFullPath(std::string_view assetName,
                                                            const TypeInfo& type);

private:
    std::vector<Ref<AssetBundle>> _assetBundles;
    std::string _appName;
};

}  // namespace tw
