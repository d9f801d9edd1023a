#pragma once
// The component that drives the streaming-assets loader page by page. The loader finds
// the first one in the loaded scenes when it is made and hands itself over (Init); the
// entry component later hands over the navigation controller
// (InitNavigationControllerActions, through the loader's SetNavigationController).

#include <memory>

#include "platform/scene/Component.h"

namespace tw {

class NavigationControllerBase;
class ResourcesLoaderStreamingAssets;

class StreamingAssetsHelperBase : public Component {
    TW_OBJECT(StreamingAssetsHelperBase, Component)
public:
    virtual void Init(ResourcesLoaderStreamingAssets* loader) = 0;
    virtual void InitNavigationControllerActions(
        std::shared_ptr<NavigationControllerBase> navigationController) = 0;
    // Called by a loader that goes away, so the helper stops using it.
    virtual void ForgetLoader(const ResourcesLoaderStreamingAssets* loader) = 0;

protected:
    StreamingAssetsHelperBase() = default;
};

}  // namespace tw
