/*
 * Turns the designer's rules into load and unload calls on the bundle loader. Init keeps the
 * loader and opens the start page's bundles; the two scene hooks then compare the rule of the page
 * being left with that of the page being entered and touch only the difference. The hooks do
 * nothing without a loader, which ForgetLoader takes away again.
 */
#include "navigation/StreamingAssetsHelper.h"

#include <algorithm>

#include "app/ApplicationBase.h"
#include "app/PageBaseLink.h"
#include "navigation/NavigationControllerBase.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "resources/ResourcesLoaderStreamingAssets.h"

namespace tw {

TW_REGISTER_TYPE(StreamingAssetsHelper) {
    type.Field("Rules", &StreamingAssetsHelper::Rules);
}

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Distinct names of `from` that `other` lacks, in `from`'s order.
std::vector<std::string> OnlyIn(const std::vector<std::string>& from,
                                const std::vector<std::string>& other) {
    std::vector<std::string> out;
    for (const std::string& name : from) {
        // From {a, b, a, c} against {b} the result is {a, c}: b is shared, and the second a is
        // already in the output.
        if (!Contains(other, name) && !Contains(out, name)) out.push_back(name);
    }
    return out;
}

}  // namespace

// The first rule with the page's scene name wins, so a later rule for the same scene has no
// effect. A null page, or a link that is not a PageBaseLink, gives an empty list without a
// warning.
std::vector<std::string> StreamingAssetsHelper::BundlesOf(const IPageBaseLink* page,
                                                          bool warn) const {
    const auto* link = dynamic_cast<const PageBaseLink*>(page);
    if (!link) return {};
    for (const LoadingRules& rule : Rules) {
        if (rule.Page.SceneName == link->SceneName) return rule.Bundles;
    }
    if (warn) {
        tw::Log::Warning("StreamingAssetsHelper: no loading rule for the page scene \"" +
                             link->SceneName + "\"; it gets no bundles. Add a rule to Rules.",
                         this);
    }
    return {};
}

void StreamingAssetsHelper::Init(ResourcesLoaderStreamingAssets* loader) {
    // Kept before the checks below, so page changes still open and close bundles when the start
    // page has no rule.
    _loader = loader;
    const auto* app = dynamic_cast<const ApplicationBase*>(EntryPointBase::Current.Get());
    if (!app) {
        tw::Log::Error(
            "StreamingAssetsHelper: the entry component is not an ApplicationBase, so there is no "
            "start page; no bundles were opened.",
            this);
        return;
    }
    for (const LoadingRules& rule : Rules) {
        if (rule.Page.SceneName == app->StartPage.SceneName) {
            if (_loader) _loader->LoadBundles(rule.Bundles, false);
            return;
        }
    }
    tw::Log::Error("StreamingAssetsHelper: no loading rule for the start page scene \"" +
                       app->StartPage.SceneName +
                       "\"; no bundles were opened. Add a rule to Rules.",
                   this);
}

void StreamingAssetsHelper::InitNavigationControllerActions(
    std::shared_ptr<NavigationControllerBase> navigationController) {
    if (!navigationController) {
        _navController.reset();
        return;
    }
    // Held weakly, so the helper does not keep the controller alive.
    _navController = navigationController;
    navigationController->OnLoadScene.Clear();
    navigationController->OnLoadScene.Add(this, &StreamingAssetsHelper::OnLoadScene);
    navigationController->OnUnloadScene.Clear();
    navigationController->OnUnloadScene.Add(this, &StreamingAssetsHelper::OnUnloadScene);
}

void StreamingAssetsHelper::ForgetLoader(const ResourcesLoaderStreamingAssets* loader) {
    // A notice from an earlier loader leaves a newer one in place.
    if (_loader == loader) _loader = nullptr;
}

void StreamingAssetsHelper::OnUnloadScene(const IPageBaseLink* current, const IPageBaseLink* next) {
    if (!_loader) return;
    // Leaving a page with {a, b} for one with {b, c} unloads a here, and OnLoadScene opens c. Each
    // hook warns about one side only, so a change between two different pages does not name the
    // same page in both.
    for (const std::string& name : OnlyIn(BundlesOf(current, true), BundlesOf(next, false))) {
        _loader->UnloadBundle(name, true);
    }
    // Comes after the loop, so that assets freed by the unloaded bundles can go too; it also runs
    // when no bundle was unloaded.
    Engine::Current().Assets().UnloadUnusedAssets();
}

void StreamingAssetsHelper::OnLoadScene(const IPageBaseLink* current, const IPageBaseLink* next) {
    if (!_loader) return;
    const std::vector<std::string> leaving = BundlesOf(current, false);
    const std::vector<std::string> entering =
        next ? BundlesOf(next, true) : std::vector<std::string>();
    _loader->LoadBundles(OnlyIn(entering, leaving), false);
}

}  // namespace tw
