#pragma once
// The resource binding placed on pages (see ResourcesLoaderSettingsBase.h).

#include "resources/ResourcesLoaderSettingsBase.h"

namespace tw {

class ResourcesLoaderSettingsCanvas final : public ResourcesLoaderSettingsBase {
    TW_OBJECT(ResourcesLoaderSettingsCanvas, ResourcesLoaderSettingsBase)
public:
    ResourcesLoaderSettingsCanvas() = default;
};

}  // namespace tw
