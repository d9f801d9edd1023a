#pragma once
// The scene-based navigation controller: one page scene at a time, loaded additively
// beside the application scene (the entry component's scene, never unloaded), with the
// back stack of NavigationControllerBase and the entry's loading screen over every
// page change.
//
// Made by the entry component on its first frame. The constructor unloads every page
// scene except the start page's, then loads the start page (or takes it as it is when
// its scene is already loaded). While a navigation runs (IsNavigationRan) NavitageTo,
// GoBack and GoToStartPage are dropped without a message.
//
// One navigation from A to B, frame by frame: A OnNavigatedFrom, loading screen shown,
// A OnNavigatedFromCompleted; at the next fixed step A's scene is unloaded (end of that
// frame), OnUnloadScene and OnLoadScene run, B's scene is asked for; it loads at the
// start of the next frame and is made the active scene after that frame's Update
// ("START Load Async" / "YEAH Loaded Async" in the log); B OnNavigatedTo(args); after
// MinTimePageLoading from the start of the navigation (real time; at once when loading
// took longer) B OnNavigatedToCompleted, IsNavigationRan cleared, loading screen hidden.
//
// Back closes the top popup of the page first, then goes back one page, and on the
// start page quits. The start-page lock (StartPageLocker) runs the entry's start once
// both the start page has reported itself loaded and, with a splash screen, the splash
// display time is over.
//
// Bad pages: a link that no PageLinkList entry knows, or a scene file that does not
// exist, is refused before anything changes (an error naming the link or scene is
// logged). A scene that fails to load or has no page component on a root object is
// found only after the current page's scene is gone: the error names the scene, the
// stack goes back to what it was, the page the user was on is loaded again with the
// argument it had, and the loading screen goes away as after any navigation.

#include <any>
#include <functional>
#include <string>

#include "navigation/NavigationControllerBase.h"
#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/core/TimeSpan.h"
#include "platform/scene/Routine.h"

namespace tw {

class PageBase;
class Scene;

class NavigationController : public NavigationControllerBase {
public:
    using PageAction = std::function<void(PageBase*)>;

    explicit NavigationController(const IPageBaseLink& startPage);
    // Stops the routines it runs on the entry component.
    ~NavigationController() override;

    // The page shown now; none while its scene is being replaced by a failed one.
    Ref<PageBase> CurrentPage;
    // True while a navigation is in progress.
    bool IsNavigationRan = false;
    // Least time from the start of a navigation to the end of the loading screen.
    TimeSpan MinTimePageLoading = TimeSpan::FromSeconds(0.75);
    // The two conditions of the start-page lock.
    bool isSplashScreenReady = false;
    bool isStartPageReady = false;

    using NavigationControllerBase::GoBack;
    using NavigationControllerBase::GoToStartPage;
    using NavigationControllerBase::NavitageTo;

    PageBase* ActivPage() override;
    // True on a page above the start page, or on the top page with a popup open.
    bool CanGoBack() override;
    void NavitageTo(const IPageBaseLink& next, std::any args) override;
    void NavitageTo(const IPageBaseLink& next, std::any args, LoadPage loadType) override;
    void GoToStartPage() override;
    void GoToStartPage(LoadPage loadType) override;
    void GoBack(std::any args) override;
    void GoBack(std::any args, LoadPage loadType) override;

    // The start-page lock: adds `onLoadedAction` (may be empty) to what runs once both
    // conditions hold; `isTimer` marks the splash time over, otherwise the start page
    // ready. What has gathered runs once, when the later condition comes.
    void StartPageLocker(bool isTimer, Action<> onLoadedAction);

    // Scene name of `link` in the entry's PageLinkList, looked up by SceneGuid. Throws
    // std::out_of_range when no link has it (or there is no entry with page links).
    virtual std::string GetSceneName(const IPageBaseLink& link);
    // The PageBase of the first root object of `scene` that has one, or none.
    static PageBase* FindPageBase(Scene* scene);

protected:
    // After a page scene loaded (page none: it failed; see Bad pages above).
    virtual void OnPageLoaded(PageBase* page, std::any args, PageAction initPage, bool isStartPage);
    // Starts replacing the current page with `next`; false (and an error logged) when
    // `next` cannot be shown, in which case nothing changed.
    virtual bool GoToPage(const IPageBaseLink& next, std::any args);
    // Activates the entry's loading screen, when there is one.
    virtual void ShowLoadingScreen();
    // Loads the scene of `next` additively and hands its page (none on failure) to
    // `onFinish`.
    virtual void LoadScene(const IPageBaseLink& next, PageAction onFinish);

private:
    struct StackState {
        std::vector<PageBaseLink> pages;
        int index = 0;
    };

    void OnStartPageActive(Action<> onPageLoad);
    void FinishNavigation();
    void HideLoadingScreen();
    void RestorePageAfterFailure();
    // Resolves the scene of `link` for a navigation; logs and returns "" when it cannot.
    std::string CheckedSceneName(const IPageBaseLink& link);
    void Track(RoutineHandle handle);

    Routine ChangePage(PageBaseLink current, std::string currentScene, PageBaseLink next,
                       std::any args);
    Routine LoadSceneRoutine(std::string sceneName, PageAction onFinish);
    Routine FinishAfterMinimumTime(Ref<PageBase> page, float waitSeconds, bool isStartPage);

    std::string _applicationSceneName;
    Scene* _applicationScene = nullptr;
    // Real time when the running navigation began; none for the start page.
    double _startPageNavigationTime = 0;
    bool _hasNavigationStart = false;
    Action<> _onLoadedAction;
    // What the stack was before the running navigation, and the current page's argument,
    // to put the user back where they were when the next page fails.
    StackState _stackBefore;
    PageBaseLink _navigatingTo;
    std::any _currentArgs;
    std::any _previousArgs;
    bool _restoring = false;
    std::vector<RoutineHandle> _routines;
};

}  // namespace tw
