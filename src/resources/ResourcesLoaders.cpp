#include "resources/ResourcesLoaders.h"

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

}  // namespace tw
