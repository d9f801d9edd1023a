/*
 * Chooses the strategy through which resources are loaded: one function makes a new loader per
 * call, the other returns the one in use.
 */
#include "resources/ResourcesLoaders.h"

#include "app/EntryPointBase.h"
#include "resources/ResourcesLoaderBytes.h"
#include "resources/ResourcesLoaderDefault.h"
#include "resources/ResourcesLoaderStreamingAssets.h"

namespace tw {

std::shared_ptr<ResourcesLoaderBase> CreateResourcesLoader(ResourcesLoadType loadType) {
    switch (loadType) {
        case ResourcesLoadType::Bytes:
            return std::make_shared<ResourcesLoaderBytes>();
        case ResourcesLoadType::StreamingAssets:
            return std::make_shared<ResourcesLoaderStreamingAssets>();
        default:
            return std::make_shared<ResourcesLoaderDefault>();
    }
}

ResourcesLoaderBase& CurrentResourcesLoader() {
    if (ResourcesLoaderBase* loader = EntryPointBase::ResourcesLoader.get()) return *loader;
    // Built at the first call that finds no entry loader, then shared by later such calls.
    static ResourcesLoaderDefault builtIn;
    return builtIn;
}

}  // namespace tw
