#include "platform/assets/AssetLoad.h"

namespace tw {

void AssetLoad::Finish(Asset* asset, std::string error) {
    if (done_) return;
    done_ = true;
    asset_ = Ref<Asset>(asset);
    error_ = std::move(error);
    Completed.Invoke(this);
    // Raised once: handlers holding the request no longer keep it alive.
    Completed.Clear();
}

}  // namespace tw
