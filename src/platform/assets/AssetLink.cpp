/*
 * Registers the two fields of a link and resolves it through the current asset store: load by
 * path, step to the named part if there is one, then check the type, with a reason given for each
 * failure.
 */
#include "platform/assets/AssetLink.h"

#include "platform/assets/Asset.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(AssetLink) {
    type.Field("asset", &AssetLink::asset);
    type.Field("name", &AssetLink::name);
}

Asset* AssetLink::Load(const TypeInfo& type, std::string& error) const {
    error.clear();
    AssetStore* store = AssetStore::Current();
    if (!store) {
        error = "no asset store to load \"" + asset + "\" from";
        return nullptr;
    }
    // A part is found in its container, whatever the container's kind.
    Asset* found = store->Load(asset, name.empty() ? type : Asset::StaticType(), error);
    if (!found) {
        // The store may return none without a reason, so one is supplied.
        if (error.empty()) error = "missing asset \"" + asset + "\" (" + type.Name() + ")";
        return nullptr;
    }
    if (!name.empty()) {
        Asset* part = found->GetSubAsset(name);
        if (!part) {
            error = "asset \"" + asset + "\" has no part named \"" + name + "\"";
            return nullptr;
        }
        found = part;
    }
    // Matters most for parts, whose container was loaded as any Asset.
    if (!found->GetType().IsA(type)) {
        error =
            "asset \"" + asset + "\" is a " + found->GetType().Name() + ", not a " + type.Name();
        return nullptr;
    }
    return found;
}

}  // namespace tw
