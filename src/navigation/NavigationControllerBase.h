#pragma once
// The navigation controller's interface: forward, back, home, and the start page.
// Reached through EntryPointBase::NavigationController; NavigationController is the
// scene-based one.
//
// The back stack is process-wide: Pages[0] is the start page and CurrentPageIndex the
// page shown now. `args` is handed to the new page's OnNavigatedTo (empty for none);
// `loadType` is accepted and ignored.

#include <any>
#include <vector>

#include "app/IPageBaseLink.h"
#include "app/LoadPage.h"
#include "app/PageBaseLink.h"
#include "platform/core/Multicast.h"

namespace tw {

class PageBase;

class NavigationControllerBase {
public:
    virtual ~NavigationControllerBase() = default;

    // The back stack, made once per process; element 0 is the start page.
    inline static std::vector<PageBaseLink> Pages;
    // Index in Pages of the page shown now.
    inline static int CurrentPageIndex = 0;
    // Test hook: empties the stack. Never called by the game.
    static void ResetStackForTests();

    // The page shown now, or none.
    virtual PageBase* ActivPage() = 0;
    virtual bool CanGoBack() = 0;
    virtual void NavitageTo(const IPageBaseLink& next) { NavitageTo(next, std::any()); }
    virtual void NavitageTo(const IPageBaseLink& next, std::any args) = 0;
    virtual void NavitageTo(const IPageBaseLink& next, std::any args, LoadPage loadType) = 0;
    virtual void GoBack() { GoBack(std::any()); }
    // Writes "quit" to the engine log and asks the engine to quit.
    virtual void QuitApplication();
    // The active page's OnNavigatedToCompleted, once the application has started.
    virtual void RunStartPage();
    virtual void GoToStartPage() = 0;
    virtual void GoToStartPage(LoadPage loadType) = 0;
    virtual void GoBack(std::any args) = 0;
    virtual void GoBack(std::any args, LoadPage loadType) = 0;

    // Gives the start page its OnNavigatedTo with no argument.
    void InitStartPage(PageBase* page);

    // Scene hooks, each given the current page's link and the next page's (none when
    // there is no next page). A page change runs them right after the current page's
    // scene is unloaded and before the next one starts loading: OnUnloadScene, then
    // OnLoadScene. Either may be unset. The streaming-assets helper sets both to close
    // and open the pages' asset bundles.
    Action<const IPageBaseLink*, const IPageBaseLink*> OnUnloadScene;
    Action<const IPageBaseLink*, const IPageBaseLink*> OnLoadScene;

protected:
    explicit NavigationControllerBase(const IPageBaseLink& startPage);
    NavigationControllerBase() = default;

    // The start page given to the constructor.
    PageBaseLink _startPageLink;
};

// The link record behind an IPageBaseLink (PageBaseLink is the one kind).
const PageBaseLink& AsPageBaseLink(const IPageBaseLink& link);

}  // namespace tw
