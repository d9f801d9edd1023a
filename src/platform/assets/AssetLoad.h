#pragma once
// One asynchronous load of the asset store (AssetStore::LoadAsync). The file is read and,
// for kinds that can (pictures, sounds), decoded on a loader worker; the asset is made
// and entered into the store on the main thread, at the start of a frame (after the
// platform events), where Completed is raised. Poll IsDone() or subscribe.
//
// A done load holds one use of its asset, as Load does: Unload it when done with it, or
// leave it to UnloadUnusedAssets once nothing refers to it.

#include <memory>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"

namespace tw {

class AssetLoad {
public:
    bool IsDone() const { return done_; }
    // The loaded asset once done (none for a missing or failed resource, or once freed).
    Asset* GetAsset() const { return asset_.Get(); }
    template <class T>
    T* Get() const {
        return dynamic_cast<T*>(GetAsset());
    }
    // Why it failed; empty on success and for a plain missing resource.
    const std::string& Error() const { return error_; }

    // Raised once, on the main thread, when the load finishes (also on failure); its
    // handlers are dropped after that.
    Event<AssetLoad*> Completed;

    // The store's side.
    void Finish(Asset* asset, std::string error);

private:
    bool done_ = false;
    Ref<Asset> asset_;
    std::string error_;
};

using AssetLoadPtr = std::shared_ptr<AssetLoad>;

}  // namespace tw
