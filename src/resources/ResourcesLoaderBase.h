#pragma once
// The one resource loader: pictures, sounds, templates and texts by resource path
// (relative to the built-in resources folder, forward slashes, no extension), wherever
// they live. Reached through EntryPointBase::ResourcesLoader; CreateResourcesLoader
// (ResourcesLoaders.h) makes the strategy of a load type:
//   ResourcesLoaderDefault          the engine's built-in resources
//   ResourcesLoaderBytes            pictures decoded from raw files with their meta text
//   ResourcesLoaderStreamingAssets  asset bundles opened page by page
//   ResourcesLoaderFromAssetBundle  built-in resources, plus a search over given bundles
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/core/TypeInfo.h"

namespace tw {

class NavigationControllerBase;

class ResourcesLoaderBase {
public:
    virtual ~ResourcesLoaderBase() = default;

    // The asset of `type` (or a type derived from it) at `path`; what a missing one gives
    // depends on the strategy (none, or std::invalid_argument "Incorrect asset name:...").
    virtual Asset* Load(std::string_view path, const TypeInfo& type) = 0;
    template <class A>
    A* Load(std::string_view path) {
        return dynamic_cast<A*>(Load(path, A::StaticType()));
    }
    // Releases an object obtained from this loader.
    virtual void Unload(Object* T) = 0;
    // The sprites cut from the sprite sheet whose picture is at `path` (the texture is
    // that picture, already loaded; not every strategy uses it). None by default.
    virtual std::vector<Ref<Sprite>> ExtractSprites(std::string_view path, Texture* texture) {
        (void)path;
        (void)texture;
        return {};
    }
    // Called once the navigation controller exists, so a strategy can follow page changes.
    virtual void SetNavigationController(
        std::shared_ptr<NavigationControllerBase> navigationController) = 0;

    // The key of a sprite sheet: the directory part of `path` (before the last slash,
    // empty if none), "/", and the file name without its extension.
    // "Images/Menu/atlas.png" -> "Images/Menu/atlas"; "atlas.png" -> "/atlas".
    static std::string SheetKey(std::string_view path);
    // The file name of `path` without its extension: "Letters/A" -> "A".
    static std::string FileNameWithoutExtension(std::string_view path);

protected:
    ResourcesLoaderBase() = default;
};

}  // namespace tw
