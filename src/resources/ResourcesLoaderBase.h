#pragma once
// The one resource loader: pictures, sounds, templates and texts by resource path
// (relative to the built-in resources folder, forward slashes, no extension), wherever
// they live. Reached through EntryPointBase::ResourcesLoader.
//
// Resource loading supplies the strategies (built-in, raw bytes, streaming assets) and
// ExtractSprites(path, texture), the third operation, once the engine has textures and
// sprites.

#include <memory>
#include <string_view>

#include "platform/Asset.h"
#include "platform/TypeInfo.h"

namespace tw {

class NavigationControllerBase;

class ResourcesLoaderBase {
public:
    virtual ~ResourcesLoaderBase() = default;

    // The asset of `type` (or a type derived from it) at `path`; what a missing one gives
    // depends on the strategy.
    virtual Asset* Load(std::string_view path, const TypeInfo& type) = 0;
    template <class A>
    A* Load(std::string_view path) {
        return dynamic_cast<A*>(Load(path, A::StaticType()));
    }
    // Releases an object obtained from this loader.
    virtual void Unload(Object* T) = 0;
    // Called once the navigation controller exists, so a strategy can follow page changes.
    virtual void SetNavigationController(
        std::shared_ptr<NavigationControllerBase> navigationController) = 0;

protected:
    ResourcesLoaderBase() = default;
};

}  // namespace tw
