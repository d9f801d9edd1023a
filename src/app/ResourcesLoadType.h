#pragma once
// Which resource loader the entry component builds (its LoadType field).

#include "platform/core/TypeInfo.h"

namespace tw {

enum class ResourcesLoadType {
    Default = 0,          // the engine's built-in resources
    Bytes = 1,            // raw pictures with their sprite metadata
    StreamingAssets = 2,  // asset bundles in the streaming-assets folder, page by page
};

TW_DECLARE_ENUM(ResourcesLoadType)

}  // namespace tw
