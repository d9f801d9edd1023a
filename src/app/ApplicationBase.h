#pragma once
// The screen-space entry component: the registry with the app's page links.
//
// InitNavigationController makes the scene-based controller (NavigationController) over
// StartPage; OnAppStarted adds the start-up notification queue.
// The registry's header; the steps are in startup/ApplicationBase.cpp.

#include <vector>

#include "app/EntryPointBase.h"
#include "app/PageBaseLink.h"

namespace tw {

class ApplicationBase : public EntryPointBase {
    TW_OBJECT(ApplicationBase, EntryPointBase)
public:
    ApplicationBase() = default;

    // Designer-set: the first page shown, and every page of the app with its scene name
    // and scene identifier.
    PageBaseLink StartPage;
    std::vector<PageBaseLink> PageLinkList;

    UIButtonSimpleBase* CreateUiButtonSimple(Entity* entity) override;
    UIButtonLockableBase* CreateUiButtonLockable(Entity* entity) override;
    std::shared_ptr<NavigationControllerBase> InitNavigationController() override;
    // The base's start, then InitAppNotifyManager's popups.
    void OnAppStarted() override;
    // Takes the link of the page component (PageBase) on `page`; warns and keeps the
    // start page when there is none.
    void SetStartPage(Entity* page) override;
};

}  // namespace tw
