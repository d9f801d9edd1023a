#pragma once
// An asset named by its resource path and loaded when asked for, not when the file that
// names it is read: for values only some runs need, such as one language's picture out
// of several. Written as an asset reference is, {"asset": "LocalizedTextures/French/
// ChildLock/second", "name": "second"}: the path, and optionally the part of the asset
// (a sprite of a picture).

#include <string>

#include "platform/core/TypeInfo.h"

namespace tw {

class Asset;

struct AssetLink {
    TW_RECORD(AssetLink)
public:
    std::string asset;
    std::string name;

    bool IsSet() const { return !asset.empty(); }
    // The asset (or its part `name`) of `type`, loaded by the running engine's store or
    // found loaded there; none, and `error` saying why, when it is missing, damaged or of
    // another type. Costs a store lookup once loaded.
    Asset* Load(const TypeInfo& type, std::string& error) const;
};

}  // namespace tw
