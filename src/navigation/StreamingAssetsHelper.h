#pragma once
// Opens and closes asset bundles as pages change, following designer rules: each rule
// names a page (by its scene name) and the bundles it needs. Placed by a designer in the
// first scene.
//
//   Init(loader)  opens the bundles of the entry component's start page (the entry must
//                 be an ApplicationBase; without a rule for the start page an error is
//                 logged and nothing opens).
//   InitNavigationControllerActions(nav)  sets the controller's OnUnloadScene and
//                 OnLoadScene hooks (replacing what they held) to the handlers below;
//                 none forgets the controller.
//   On a page change from C to N: the bundles only C needs are unloaded with the assets
//   taken from them ("Unloading Bundle <name>" each), unused assets are released, then
//   the bundles only N needs are opened; the bundles both need stay open. A page without
//   a rule needs no bundles (a warning names it).

#include <memory>
#include <string>
#include <vector>

#include "app/IPageBaseLink.h"
#include "navigation/LoadingRules.h"
#include "resources/StreamingAssetsHelperBase.h"

namespace tw {

class StreamingAssetsHelper : public StreamingAssetsHelperBase {
    TW_OBJECT(StreamingAssetsHelper, StreamingAssetsHelperBase)
public:
    StreamingAssetsHelper() = default;

    // Designer-set.
    std::vector<LoadingRules> Rules;

    void Init(ResourcesLoaderStreamingAssets* loader) override;
    void InitNavigationControllerActions(
        std::shared_ptr<NavigationControllerBase> navigationController) override;
    void ForgetLoader(const ResourcesLoaderStreamingAssets* loader) override;

private:
    void OnUnloadScene(const IPageBaseLink* current, const IPageBaseLink* next);
    void OnLoadScene(const IPageBaseLink* current, const IPageBaseLink* next);
    // The bundles of the rule for `page`'s scene name; empty for none (`warn`: say so).
    std::vector<std::string> BundlesOf(const IPageBaseLink* page, bool warn) const;

    // Not owned: the loader tells the helper when it goes (ForgetLoader).
    ResourcesLoaderStreamingAssets* _loader = nullptr;
    std::weak_ptr<NavigationControllerBase> _navController;
};

}  // namespace tw
