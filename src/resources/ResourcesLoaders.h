#pragma once
// The loader of each load type (ResourcesLoadType): Default the built-in resources,
// Bytes the raw-bytes strategy, StreamingAssets the asset-bundle strategy (which looks
// for its helper in the loaded scenes as it is made).

#include <memory>

#include "app/ResourcesLoadType.h"
#include "resources/ResourcesLoaderBase.h"

namespace tw {

std::shared_ptr<ResourcesLoaderBase> CreateResourcesLoader(ResourcesLoadType loadType);

// The entry's loader (EntryPointBase::ResourcesLoader), or the built-in resources when no
// entry has made one (scenes opened alone, tests).
ResourcesLoaderBase& CurrentResourcesLoader();

}  // namespace tw
