/*
 * Runs page changes as a chain of routines on the entry component. GoToPage starts ChangePage,
 * which drops the old scene and calls LoadScene; LoadSceneRoutine hands the new page, or null on
 * failure, to OnPageLoaded, and FinishAfterMinimumTime ends the navigation. The public calls
 * update Pages and CurrentPageIndex around GoToPage, while the loading is still ahead, so
 * _stackBefore must be taken first for RestorePageAfterFailure to undo them. IsNavigationRan stays
 * set along the whole chain and keeps a second navigation from touching that shared state.
 */
#include "navigation/NavigationController.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>

#include "app/ApplicationBase.h"
#include "navigation/PageBase.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"

namespace tw {

namespace {

SceneManager& Scenes() {
    return Engine::Current().Scenes();
}

// A page's or a hook's failure must not leave a navigation running for ever.
template <class F>
void Guarded(const char* what, F&& f) {
    // Only std::exception and types derived from it stop here; the caller then goes on with its
    // next step as if f had returned.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Navigation: ") + what + " failed: " + e.what());
    }
}

std::string Describe(const PageBaseLink& link) {
    return "with scene id \"" + link.SceneGuid + "\"";
}

}  // namespace

NavigationController::NavigationController(const IPageBaseLink& startPage)
    : NavigationControllerBase(startPage) {
    EntryPointBase* entry = EntryPointBase::Current.Get();
    if (entry && entry->GetEntity()) _applicationScene = entry->GetEntity()->GetScene();
    if (_applicationScene) _applicationSceneName = _applicationScene->GetName();

    // An entry component with no pages at all (a scene that wants only the services, as
    // the demo scenes do) has nothing to open; a start page missing among pages is an error.
    const auto* app = dynamic_cast<const ApplicationBase*>(entry);
    const PageBaseLink& start = AsPageBaseLink(_startPageLink);
    const bool pageless = app && app->PageLinkList.empty() && start.SceneGuid.empty();
    if (pageless) Log::Info("Navigation: the entry component has no pages; none is opened.");
    // An empty name means there is nothing to open. A pageless entry skips the lookup and with it
    // the error CheckedSceneName would log.
    const std::string name = pageless ? std::string() : CheckedSceneName(_startPageLink);
    Scene* alreadyLoaded = nullptr;
    // Names are gathered here and unloaded after the loop, so the indices given to GetSceneAt
    // cannot shift while it counts.
    std::vector<std::string> stray;
    SceneManager& scenes = Scenes();
    for (size_t i = 0; i < scenes.SceneCount(); ++i) {
        Scene* scene = scenes.GetSceneAt(i);
        if (scene == _applicationScene) continue;
        if (!alreadyLoaded && !name.empty() && scene->GetName() == name) {
            alreadyLoaded = scene;
        } else {
            stray.push_back(scene->GetName());
        }
    }
    for (const std::string& sceneName : stray)
        scenes.UnloadSceneAsync(sceneName);

    // Stays empty with a splash screen, so this class then adds no action of its own to the
    // start-page lock. The Ref is tested when the action runs, because the entry may be gone by
    // then.
    Action<> onPageLoad;
    if (entry && !entry->ShowSplashScreen) {
        Ref<EntryPointBase> app = entry;
        onPageLoad = [app] {
            if (app) app->OnAppStarted();
        };
    }
    // A start page that is already loaded needs no routine, so this branch leaves IsNavigationRan
    // false.
    if (alreadyLoaded) {
        scenes.SetActiveScene(alreadyLoaded);
        CurrentPage = FindPageBase(alreadyLoaded);
        if (!CurrentPage) {
            Log::Error("Navigation: the start page's scene \"" + name +
                       "\" has no page component (PageBase) on a root object; no page is shown.");
        }
        Guarded("the start page's OnNavigatedTo", [&] { InitStartPage(CurrentPage.Get()); });
        OnStartPageActive(onPageLoad);
    } else if (!name.empty()) {
        // Requests made while the start page loads would load a second page beside it.
        IsNavigationRan = true;
        LoadScene(_startPageLink, [this, onPageLoad](PageBase* page) {
            OnPageLoaded(
                page, std::any(), [this](PageBase* p) { InitStartPage(p); }, true);
            if (page) OnStartPageActive(onPageLoad);
        });
    }
    // The link goes on the stack whether or not its page could be opened, so GoToStartPage has an
    // entry to try again.
    Pages.push_back(_startPageLink);
}

// The callbacks inside the routines capture this, so a routine must not outlive the controller.
NavigationController::~NavigationController() {
    EntryPointBase* entry = EntryPointBase::Current.Get();
    if (!entry) return;
    for (const RoutineHandle& handle : _routines)
        entry->StopRoutine(handle);
}

PageBase* NavigationController::ActivPage() {
    return CurrentPage.Get();
}

// HasPopUps also drops closing and destroyed entries, so asking is not free of effects. The cast
// comes before the subtraction: an empty stack gives -1, which no valid index equals, instead of a
// huge unsigned value.
bool NavigationController::CanGoBack() {
    const bool hasPopUps = (CurrentPage && CurrentPage->HasPopUps());
    return (CurrentPageIndex == static_cast<int>(Pages.size()) - 1 && hasPopUps) ||
           CurrentPageIndex > 0;
}

void NavigationController::NavitageTo(const IPageBaseLink& next, std::any args) {
    if (IsNavigationRan) return;
    _stackBefore = {Pages, CurrentPageIndex};
    const PageBaseLink link = AsPageBaseLink(next);
    // With two pages and index 1 the index becomes 2, the slot push_back fills below. A refusal
    // happens before the push, so only the index has to be put back.
    CurrentPageIndex += 1;
    if (!GoToPage(link, std::move(args))) {
        CurrentPageIndex = _stackBefore.index;
        return;
    }
    Pages.push_back(link);
}

void NavigationController::NavitageTo(const IPageBaseLink& next, std::any args, LoadPage) {
    NavitageTo(next, std::move(args));
}

void NavigationController::GoToStartPage() {
    if (IsNavigationRan) return;
    _stackBefore = {Pages, CurrentPageIndex};
    // Must be a copy: Pages.clear() destroys the element it is read from.
    const PageBaseLink first = Pages.empty() ? _startPageLink : Pages.front();
    Pages.clear();
    CurrentPageIndex = 0;
    if (!GoToPage(first, std::any())) {
        Pages = _stackBefore.pages;
        CurrentPageIndex = _stackBefore.index;
        return;
    }
    Pages.push_back(first);
}

void NavigationController::GoToStartPage(LoadPage) {
    GoToStartPage();
}

void NavigationController::GoBack(std::any args) {
    if (IsNavigationRan) return;
    // A start page with an open popup passes this test, so the popup closes first and only a later
    // call can quit.
    if (!CanGoBack()) {
        QuitApplication();
        return;
    }
    if ((CurrentPage && CurrentPage->HasPopUps())) {
        CurrentPage->CloseTopPopUp();
        return;
    }
    _stackBefore = {Pages, CurrentPageIndex};
    const PageBaseLink previous = Pages[CurrentPageIndex - 1];
    // The stack shrinks only after GoToPage has accepted. From pages [start, A] with index 1 it
    // opens Pages[0], then leaves [start] and index 0; a refusal leaves both as they were.
    if (!GoToPage(previous, std::move(args))) return;
    Pages.pop_back();
    CurrentPageIndex -= 1;
}

void NavigationController::GoBack(std::any args, LoadPage) {
    GoBack(std::move(args));
}

// Whichever condition comes first only stores its action and returns. With a splash screen, a
// ready start page stops at the inner return and the timer call runs the list; if the timer comes
// first, it stops at the isStartPageReady test and the page's call runs it. Without a splash
// screen the page's call is enough.
void NavigationController::StartPageLocker(bool isTimer, Action<> onLoadedAction) {
    if (onLoadedAction) _onLoadedAction += onLoadedAction;
    if (isTimer) {
        isSplashScreenReady = true;
    } else {
        isStartPageReady = true;
        const EntryPointBase* entry = EntryPointBase::Current.Get();
        if (!isSplashScreenReady && entry && entry->ShowSplashScreen) return;
    }
    if (!isStartPageReady) return;
    // Run once: a later report of the start page must not start the app again.
    const Action<> run = _onLoadedAction;
    // Cleared before the copy runs, so an action that calls StartPageLocker again does not start
    // the same list a second time.
    _onLoadedAction.Clear();
    run.Invoke();
}

std::string NavigationController::GetSceneName(const IPageBaseLink& link) {
    // dynamic_cast of a null entry gives null, so a missing entry and one without page links end
    // in the same exception.
    const auto* app = dynamic_cast<const ApplicationBase*>(EntryPointBase::Current.Get());
    if (!app) throw std::out_of_range("GetSceneName: there is no entry component with page links");
    const PageBaseLink& record = AsPageBaseLink(link);
    for (const PageBaseLink& known : app->PageLinkList) {
        if (known.SceneGuid == record.SceneGuid) return known.SceneName;
    }
    throw std::out_of_range("GetSceneName: no link in PageLinkList has the scene id \"" +
                            record.SceneGuid + "\"");
}

PageBase* NavigationController::FindPageBase(Scene* scene) {
    if (!scene) return nullptr;
    for (Entity* root : scene->GetRootObjects()) {
        if (auto* page = root->GetComponent<PageBase>()) return page;
    }
    return nullptr;
}

// A null page means the load failed. An empty initPage means the ordinary OnNavigatedTo with args.
void NavigationController::OnPageLoaded(PageBase* page, std::any args, PageAction initPage,
                                        bool isStartPage) {
    if (!page) {
        // A failure while restoring ends here with no page shown; trying to restore once more
        // could repeat for ever.
        if (isStartPage || _restoring) {
            Log::Error(isStartPage ? "Navigation: the start page could not be shown."
                                   : "Navigation: the page shown before could not be loaded again; "
                                     "no page is shown.");
            _restoring = false;
            FinishNavigation();
        } else {
            RestorePageAfterFailure();
        }
        return;
    }
    _restoring = false;
    CurrentPage = page;
    Guarded("OnNavigatedTo", [&] {
        if (initPage) {
            initPage(page);
        } else {
            page->OnNavigatedTo(args);
        }
    });
    _currentArgs = args;
    // The start page counts as infinitely late, so its wait is 0. Otherwise, with the default 0.75
    // s, a page that took 0.25 s waits 0.5 s more, and one that took 1.2 s gives -0.45, which max
    // raises to 0. A restored page is still measured from the start of the failed navigation.
    const double elapsed = _hasNavigationStart && !isStartPage
                               ? Time::RealtimeSinceStartup() - _startPageNavigationTime
                               : std::numeric_limits<double>::infinity();
    const double wait = std::max(MinTimePageLoading.TotalSeconds() - elapsed, 0.0);
    if (EntryPointBase* entry = EntryPointBase::Current.Get()) {
        Track(entry->StartRoutine(
            FinishAfterMinimumTime(page, static_cast<float>(wait), isStartPage)));
    } else {
        FinishNavigation();
    }
}

bool NavigationController::GoToPage(const IPageBaseLink& next, std::any args) {
    const PageBaseLink nextLink = AsPageBaseLink(next);
    // Both refusals come before the first change of state, which lets the callers undo their own
    // stack changes and carry on.
    if (CheckedSceneName(nextLink).empty()) return false;
    EntryPointBase* entry = EntryPointBase::Current.Get();
    if (!entry) return false;

    IsNavigationRan = true;
    _hasNavigationStart = true;
    _startPageNavigationTime = Time::RealtimeSinceStartup();
    PageBase* current = CurrentPage.Get();
    PageBaseLink currentLink;
    std::string currentScene;
    if (current) {
        // The link and scene name are copied now because the page goes away with its scene before
        // the hooks in ChangePage need them.
        currentLink = current->PageBaseLink;
        try {
            currentScene = GetSceneName(currentLink);
        } catch (const std::out_of_range&) {
            // A page with a stale link of its own still leaves with its scene.
            if (Scene* own = current->GetEntity()->GetScene()) currentScene = own->GetName();
        }
        Guarded("OnNavigatedFrom", [&] { current->OnNavigatedFrom(); });
    }
    ShowLoadingScreen();
    if (current) Guarded("OnNavigatedFromCompleted", [&] { current->OnNavigatedFromCompleted(); });
    // Kept for RestorePageAfterFailure, since _currentArgs takes the next page's argument once
    // that page has loaded.
    _previousArgs = _currentArgs;
    Track(entry->StartRoutine(ChangePage(currentLink, currentScene, nextLink, std::move(args))));
    return true;
}

void NavigationController::ShowLoadingScreen() {
    if (Entity* loading = EntryPointBase::Loading.Get()) loading->SetActive(true);
}

// Without an entry or a usable scene name, onFinish gets null before this method returns;
// otherwise LoadSceneRoutine calls it when the load ends.
void NavigationController::LoadScene(const IPageBaseLink& next, PageAction onFinish) {
    EntryPointBase* entry = EntryPointBase::Current.Get();
    const std::string name = CheckedSceneName(next);
    if (!entry || name.empty()) {
        onFinish(nullptr);
        return;
    }
    Track(entry->StartRoutine(LoadSceneRoutine(name, std::move(onFinish))));
}

void NavigationController::OnStartPageActive(Action<> onPageLoad) {
    PageBase* page = CurrentPage.Get();
    if (!page) return;
    // A page that has already reported itself loaded will not raise the event for this navigation
    // again, so the lock is told directly.
    if (page->IsActiv) {
        StartPageLocker(false, onPageLoad);
        return;
    }
    // The handler needs its own id to remove itself, but Add returns the id only after the lambda
    // is built; the shared value is filled in afterwards.
    auto id = std::make_shared<HandlerId>(0);
    Ref<PageBase> pageRef = page;
    *id = page->OnPageLoaded.Add([this, onPageLoad, pageRef, id](Object*) {
        if (pageRef) pageRef->OnPageLoaded.Remove(*id);
        StartPageLocker(false, onPageLoad);
    });
}

// A path that ended a navigation without this call would leave later requests dropped and the
// loading screen up.
void NavigationController::FinishNavigation() {
    IsNavigationRan = false;
    HideLoadingScreen();
}

void NavigationController::HideLoadingScreen() {
    if (Entity* loading = EntryPointBase::Loading.Get()) loading->SetActive(false);
}

// Going from A to B, the stack is already [start, A, B] with index 2 when B fails. It goes back to
// [start, A] and index 1, and A is loaded afresh. IsNavigationRan stays set and the loading screen
// stays up meanwhile.
void NavigationController::RestorePageAfterFailure() {
    const PageBaseLink failed = _navigatingTo;
    Pages = _stackBefore.pages;
    CurrentPageIndex = _stackBefore.index;
    if (Pages.empty() || CurrentPageIndex < 0 ||
        CurrentPageIndex >= static_cast<int>(Pages.size())) {
        FinishNavigation();
        return;
    }
    const PageBaseLink back = Pages[CurrentPageIndex];
    Log::Warning("Navigation: going back to the page " + Describe(back) + ".");
    _restoring = true;
    _navigatingTo = back;
    // The hooks run again with the failed page as the one being left, so what they set up for it
    // can be exchanged for the restored page's.
    Guarded("OnUnloadScene", [&] { OnUnloadScene.Invoke(&failed, &back); });
    Guarded("OnLoadScene", [&] { OnLoadScene.Invoke(&failed, &back); });
    LoadScene(back, [this, args = _previousArgs](PageBase* page) {
        OnPageLoaded(page, args, nullptr, false);
    });
}

// Turns the exception of GetSceneName into a logged error and an empty string. GoToPage tests for
// that before changing anything, and LoadScene tests again before loading.
std::string NavigationController::CheckedSceneName(const IPageBaseLink& link) {
    const PageBaseLink& record = AsPageBaseLink(link);
    std::string name;
    try {
        name = GetSceneName(record);
    } catch (const std::out_of_range& e) {
        Log::Error("Navigation: cannot open the page " + Describe(record) + ": " + e.what() +
                   "; the current page stays.");
        return {};
    }
    if (!Scenes().SceneExists(name)) {
        Log::Error("Navigation: the scene \"" + name + "\" of the page " + Describe(record) +
                   " does not exist (no Scenes/" + name + ".json); the current page stays.");
        return {};
    }
    return name;
}

void NavigationController::Track(RoutineHandle handle) {
    // Finished handles are dropped at each call, so the list does not grow with the number of
    // navigations.
    std::erase_if(_routines, [](const RoutineHandle& h) { return !h.IsRunning(); });
    if (handle.IsRunning()) _routines.push_back(std::move(handle));
}

// The parameters are taken by value because the routine goes on after GoToPage has returned;
// references to its locals would dangle.
Routine NavigationController::ChangePage(PageBaseLink current, std::string currentScene,
                                         PageBaseLink next, std::any args) {
    // This wait also lets NavitageTo, GoBack or GoToStartPage finish its stack update before a
    // failed load can put the old stack back.
    co_await WaitFixedStep{};
    if (!currentScene.empty() && currentScene != _applicationSceneName) {
        Scenes().UnloadSceneAsync(currentScene);
    }
    // Null when no page was shown. Both pointers refer to this routine's own parameters, so a hook
    // must not keep them.
    const IPageBaseLink* from = currentScene.empty() ? nullptr : &current;
    _navigatingTo = next;
    Guarded("OnUnloadScene", [&] { OnUnloadScene.Invoke(from, &next); });
    Guarded("OnLoadScene", [&] { OnLoadScene.Invoke(from, &next); });
    LoadScene(next, [this, args](PageBase* page) { OnPageLoaded(page, args, nullptr, false); });
}

Routine NavigationController::LoadSceneRoutine(std::string sceneName, PageAction onFinish) {
    Log::Info("START Load Async");
    const AsyncOperationPtr op = Scenes().LoadSceneAsync(sceneName);
    while (!op->IsDone())
        co_await WaitEndOfFrame{};
    if (op->Failed()) {
        Log::Error("Navigation: the page scene \"" + sceneName +
                   "\" failed to load: " + op->Error());
        onFinish(nullptr);
        co_return;
    }
    Log::Info("YEAH Loaded Async");
    Scene* scene = Scenes().GetSceneByName(sceneName);
    // Done before onFinish, so the scene is already active when the page gets its OnNavigatedTo.
    if (scene) Scenes().SetActiveScene(scene);
    PageBase* page = FindPageBase(scene);
    if (!page) {
        Log::Error("Navigation: the page scene \"" + sceneName +
                   "\" has no page component (PageBase) on a root object; it is unloaded again.");
        // Left loaded, the scene would stay beside the page that is restored next. The null page
        // then takes the same path as a failed load.
        Scenes().UnloadSceneAsync(sceneName);
    }
    onFinish(page);
}

Routine NavigationController::FinishAfterMinimumTime(Ref<PageBase> page, float waitSeconds,
                                                     bool isStartPage) {
    co_await WaitRealSeconds{waitSeconds};
    // The Ref is tested again because the page may be destroyed during the wait. The start page is
    // left out here; RunStartPage gives it this call.
    if (!isStartPage && page)
        Guarded("OnNavigatedToCompleted", [&] { page->OnNavigatedToCompleted(); });
    FinishNavigation();
}

}  // namespace tw
