/*
 * Serves assets by searching the open bundles, kept in two parallel vectors: the bundle and the
 * file name it was opened from share an index. A bundle can be closed elsewhere, so the methods
 * that use the vectors call Prune first and may then treat each entry as present and open. Load
 * and ExtractSprites turn a resource path into a project path and search with it. The helper found
 * at construction calls back into LoadBundles and UnloadBundle as pages change.
 */
#include "resources/ResourcesLoaderStreamingAssets.h"

#include <algorithm>

#include "platform/system/AppServices.h"
#include "platform/assets/AssetStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "resources/BundleSearch.h"

namespace tw {

namespace {

// Scenes are searched in index order and their root objects in turn; the first helper found wins
// and further ones are ignored.
StreamingAssetsHelperBase* FindHelper() {
    SceneManager& scenes = Engine::Current().Scenes();
    for (size_t i = 0; i < scenes.SceneCount(); ++i) {
        for (Entity* root : scenes.GetSceneAt(i)->GetRootObjects()) {
            if (auto* helper = root->GetComponentInChildren<StreamingAssetsHelperBase>())
                return helper;
        }
    }
    return nullptr;
}

}  // namespace

ResourcesLoaderStreamingAssets::ResourcesLoaderStreamingAssets() {
    StreamingAssetsHelperBase* helper = FindHelper();
    if (!helper) {
        Log::Warning("Can't find StreamingAssetsHelper.");
        return;
    }
    _helper = helper;
    // Init may call LoadBundles on this object before the constructor returns. That works because
    // the vectors are already constructed and _helper is already set.
    helper->Init(this);
}

ResourcesLoaderStreamingAssets::~ResourcesLoaderStreamingAssets() {
    // The helper keeps a plain pointer to this loader, which would dangle if it were not told. The
    // helper may itself be gone by now, hence the test.
    if (StreamingAssetsHelperBase* helper = _helper.Get()) helper->ForgetLoader(this);
}

void ResourcesLoaderStreamingAssets::Prune() {
    // Going backwards, an erase only shifts entries already checked: with entry 1 of 0, 1, 2
    // closed, 2 is kept, 1 is erased, and 0 comes next. Both vectors lose the same index.
    for (size_t i = _loadedAssetBundles.size(); i-- > 0;) {
        const AssetBundle* bundle = _loadedAssetBundles[i].Get();
        if (bundle && bundle->IsOpen()) continue;
        _loadedAssetBundles.erase(_loadedAssetBundles.begin() + static_cast<ptrdiff_t>(i));
        _loadedAssetBundlesFileNames.erase(_loadedAssetBundlesFileNames.begin() +
                                           static_cast<ptrdiff_t>(i));
    }
}

void ResourcesLoaderStreamingAssets::LoadBundles(const std::vector<std::string>& loadPaths,
                                                 bool isLoadAsync) {
    (void)isLoadAsync;
    Prune();
    const std::string& folder = Engine::Current().App().StreamingAssetsPath();
    for (const std::string& name : loadPaths) {
        // The list grows inside this loop, so a name given twice in loadPaths is opened once.
        // Pruning beforehand lets a bundle that was closed elsewhere be opened again.
        if (std::find(_loadedAssetBundlesFileNames.begin(), _loadedAssetBundlesFileNames.end(),
                      name) != _loadedAssetBundlesFileNames.end()) {
            continue;
        }
        // Names are data: a bundle is only ever read from inside the streaming-assets folder.
        std::string why;
        // A name such as "pages/" can pass the first check, which leaves why empty; the message
        // then supplies the trailing slash as the reason.
        if (!AssetBundle::IsSafeEntryName(name, why) || name.back() == '/') {
            Log::Error("LoadBundles: the bundle name \"" + name + "\" is refused (it has " +
                       (why.empty() ? std::string("a trailing slash") : why) +
                       "); name bundles relative to the streaming-assets folder");
            continue;
        }
        std::string error;
        AssetBundle* bundle = AssetBundle::LoadFromFile(folder + "/" + name, error);
        if (!bundle) {
            Log::Error("LoadBundles: cannot open the bundle \"" + name + "\": " + error);
            continue;
        }
        // Both vectors grow only after a successful open, which keeps their indexes in step.
        _loadedAssetBundlesFileNames.push_back(name);
        _loadedAssetBundles.emplace_back(bundle);
    }
}

void ResourcesLoaderStreamingAssets::UnloadBundle(std::string_view name,
                                                  bool isUnloadAllLoadedObjects) {
    Prune();
    for (size_t i = 0; i < _loadedAssetBundles.size(); ++i) {
        AssetBundle* bundle = _loadedAssetBundles[i].Get();
        // The match is on the bundle's own name, not on the file names that LoadBundles compares.
        if (bundle->GetName() != name) continue;
        Log::Info("Unloading Bundle " + bundle->GetName());
        // The entry leaves both vectors before the bundle is closed, so the lists do not hold a
        // closed bundle. Unused assets are not released here; that is up to the caller.
        _loadedAssetBundles.erase(_loadedAssetBundles.begin() + static_cast<ptrdiff_t>(i));
        _loadedAssetBundlesFileNames.erase(_loadedAssetBundlesFileNames.begin() +
                                           static_cast<ptrdiff_t>(i));
        bundle->Unload(isUnloadAllLoadedObjects);
        return;
    }
}

const std::vector<Ref<AssetBundle>>& ResourcesLoaderStreamingAssets::GetLoadedAssetBundles() {
    Prune();
    // This is the live list, not a copy: opening, closing or pruning bundles changes it, so a
    // caller must not do so while iterating over it.
    return _loadedAssetBundles;
}

const std::vector<std::string>& ResourcesLoaderStreamingAssets::GetLoadedAssetBundlesFileNames() {
    Prune();
    return _loadedAssetBundlesFileNames;
}

Asset* ResourcesLoaderStreamingAssets::FindAssetByFullPath(std::string_view assetName,
                                                           const TypeInfo& type) {
    Prune();
    return FindAssetInBundles(_loadedAssetBundles, assetName, type);
}

std::optional<std::vector<Asset*>> ResourcesLoaderStreamingAssets::FindAssetsByFullPath(
    std::string_view assetName, const TypeInfo& type) {
    Prune();
    return FindAssetsInBundles(_loadedAssetBundles, assetName, type);
}

Asset* ResourcesLoaderStreamingAssets::Load(std::string_view path, const TypeInfo& type) {
    // A path of "ui/a" becomes "Assets/Resources/ui/a". The path must not start with a slash, as
    // the prefix already ends in one.
    return FindAssetByFullPath("Assets/Resources/" + std::string(path), type);
}

std::vector<Ref<Sprite>> ResourcesLoaderStreamingAssets::ExtractSprites(std::string_view path,
                                                                        Texture*) {
    // Bundles hold project paths, so the key gets the same prefix as Load's paths.
    // A key without a directory ("/sheet") names a sheet at the top of the resources.
    const std::string key = SheetKey(path);
    // Exactly one slash joins the parts: "/sheet" gives "Assets/Resources/sheet", and "ui/sheet"
    // gives "Assets/Resources/ui/sheet".
    const std::string full = (key.front() == '/' ? "Assets/Resources" : "Assets/Resources/") + key;
    std::optional<std::vector<Asset*>> found = FindAssetsByFullPath(full, Sprite::StaticType());
    std::vector<Ref<Sprite>> sprites;
    if (found) {
        for (Asset* asset : *found)
            sprites.emplace_back(static_cast<Sprite*>(asset));
    }
    return sprites;
}

void ResourcesLoaderStreamingAssets::Unload(Object* T) {
    Prune();
    // A null T skips the search and goes straight to the release below.
    for (size_t i = 0; T && i < _loadedAssetBundles.size(); ++i) {
        AssetBundle* bundle = _loadedAssetBundles[i].Get();
        if (bundle != T) continue;
        _loadedAssetBundles.erase(_loadedAssetBundles.begin() + static_cast<ptrdiff_t>(i));
        bundle->Unload(false);
        _loadedAssetBundlesFileNames.erase(_loadedAssetBundlesFileNames.begin() +
                                           static_cast<ptrdiff_t>(i));
        break;
    }
    // For anything but a bundle this is the only effect: a texture passed in is not released by
    // itself, but goes only if it counts as unused.
    Engine::Current().Assets().UnloadUnusedAssets();
}

void ResourcesLoaderStreamingAssets::SetNavigationController(
    std::shared_ptr<NavigationControllerBase> navigationController) {
    // Without a helper the controller is simply dropped, and page changes then open and close no
    // bundles.
    if (StreamingAssetsHelperBase* helper = _helper.Get()) {
        helper->InitNavigationControllerActions(std::move(navigationController));
    }
}

}  // namespace tw
