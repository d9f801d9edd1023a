#pragma once
// Base of designer data objects stored as "*.asset.json" resources:
//   {"format": "tracewild-asset", "version": 1, "type": "TypeName", "fields": {...}}
// Concrete types register their fields like components do.

#include "platform/assets/Asset.h"

namespace tw {

class DesignerAsset : public Asset {
    TW_OBJECT(DesignerAsset, Asset)
public:
    DesignerAsset() = default;
};

}  // namespace tw
