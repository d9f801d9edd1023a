#pragma once
// The entry component: the first component of the application and the registry of the
// shared services. It lives on the root object of the application scene, which stays
// loaded for the whole run; every other part reaches the services and the settings
// below through it.
//
// The statics hold the one instance of each service. They are process-wide: filled
// once at start-up and never cleared or replaced by the game (a second entry component
// keeps the existing resource loader). ResetRegistryForTests() empties them.
//
// Start-up, in order. On creation: Current, the resource loader (InitResourcesLoader),
// 60 frames per second, LaunchCount + 1 stored, the page components under this object
// collected into _allPages and their objects deactivated, the splash screen (when
// ShowSplashScreen), the two notification managers with FillNotifies, and one quality
// step down on screens at most 800 pixels wide. On the first frame: the hidden loading
// screen ("Loading Page" under this object), the navigation controller
// (InitNavigationController), which starts loading the start page, handed to the
// resource loader. The app counts as started (OnAppStarted: the start page's
// OnNavigatedToCompleted, then AppStarted) when the splash begins to fade, or, without
// a splash, as soon as the start page reports itself loaded. When focus comes back with
// a return-from-store action stored, it runs once at the end of that frame and is
// cleared.
//
// News: on the first frame, with NewsNotify set and NewsUrl not empty, the news helper's
// fetch routine runs on this component for NewsUrl/BuildName/ShortName/NewsJsonFile.
// NewsUrl is empty by default and in the shipped scene, so a default run makes no
// network connection (docs/notifications.md says how to point the game at a feed).
// FillNotifies registers the news helper (priority 20, NewsNotify) and the rate-this-app
// helper (priority 10, RateAppNotify) with the promotion manager; the start-up manager
// stays empty. Both managers are then Init()ed, the start-up manager first.
//
// A splash switched on without a usable template (none, or no SplashScreenPageBase on
// it) logs an error, and the app starts as soon as the start page is ready.
//
// This header names the services by forward declaration only, so every framework folder
// may include it (docs/framework.md); the start-up steps are in startup/EntryPointBase.cpp,
// the top folder, which alone sees them all.
//
// Inside derived classes the member Log() hides the engine log class: write tw::Log.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/LoadPage.h"
#include "app/ResourcesLoadType.h"
#include "platform/assets/Asset.h"
#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Routine.h"

namespace tw {

class MediaPlayerBase;
class NavigationControl;
class NavigationControllerBase;
class NotifyManager;
class OptionsProviderBase;
class ResourcesLoaderBase;
class SplashScreenPageBase;
class UIButtonLockableBase;
class UIButtonSimpleBase;

class EntryPointBase : public Component {
    TW_OBJECT(EntryPointBase, Component)
public:
    // The registry.
    // The entry component itself; set first on creation.
    inline static Ref<EntryPointBase> Current;
    // The options store; the game's OptionsProvider.
    inline static std::shared_ptr<OptionsProviderBase> Options;
    // The media player; the game's MediaPlayer.
    inline static std::shared_ptr<MediaPlayerBase> MediaPlayer;
    // The resource loader chosen by LoadType; made once per process.
    inline static std::shared_ptr<ResourcesLoaderBase> ResourcesLoader;
    inline static std::shared_ptr<NavigationControllerBase> NavigationController;
    // The loading screen shown during navigation; none without LoadingSplashScreenTemplate.
    inline static Ref<Entity> Loading;

    // True when assets come from the built-in resources (no loader yet, or the default
    // one), so code may ask the asset store for them ahead, in the background; another
    // loader strategy may find them elsewhere.
    static bool UsesBuiltInResources();

    // Test hook: empties every static above (and forgets the app catalogue), so each
    // test starts from a fresh process state. Never called by the game.
    static void ResetRegistryForTests();

    // Designer-set fields.
    // Base address of the news feed; the feed is NewsUrl/BuildName/ShortName/NewsJsonFile.
    // Empty: no feed is fetched.
    std::string NewsUrl;
    std::string ShortName;
    // Also this app's key in the promotions' build relations.
    std::string BuildName;
    // Fetch the news feed and register the news helper.
    bool NewsNotify = true;
    // Register the rate-this-app helper.
    bool RateAppNotify = true;
    Ref<Entity> RateUsTemplate;
    // The promotion flow on the back key, with the promotions to offer.
    bool ShowPromotion = false;
    std::vector<std::string> Promos;
    // Cleared: the main menu hides its more-games button.
    bool ShowExternalLinks = true;
    // The device back key navigates back; other parts clear and set it at run time.
    bool BackNavigationByEscape = true;
    // The navigation buttons' default loading style.
    LoadPage LoadTypeBase = LoadPage::Scrolling;
    bool ShowSplashScreen = false;
    Ref<Entity> SplashScreenTemplate;
    // The loading screen shown while a page scene loads.
    Ref<Entity> LoadingSplashScreenTemplate;
    // Templates for the child lock banner, the more-games list and the page popups.
    Ref<Entity> ChildLockTemplate;
    Ref<Entity> MoreGamesTemplate;
    Ref<Entity> ImagePopUpTemplate;
    Ref<Entity> InputPopUpTemplate;
    Ref<Entity> PopUpTemplate;
    Ref<Entity> SettingsTemplate;
    ResourcesLoadType LoadType = ResourcesLoadType::Default;

    // Run-time fields.
    // The start-up manager (run once the application has started) and the promotion
    // manager (run each time the level map opens).
    std::shared_ptr<NotifyManager> InitAppNotifyManager;
    std::shared_ptr<NotifyManager> PromoNotifyManager;
    // Called once the application has started; other parts may set it.
    Action<> AppStarted;

    // A new simple button (UIButtonSimple) on `entity`.
    virtual UIButtonSimpleBase* CreateUiButtonSimple(Entity* entity) = 0;
    // A new hold-to-unlock button (UIButtonLockable) on `entity`.
    virtual UIButtonLockableBase* CreateUiButtonLockable(Entity* entity) = 0;
    // Creates the navigation controller, stores it in NavigationController and returns it.
    virtual std::shared_ptr<NavigationControllerBase> InitNavigationController() = 0;
    // Makes the page on `page` the start page.
    virtual void SetStartPage(Entity* page) = 0;

    // Creates the resource loader chosen by LoadType unless one exists.
    virtual void InitResourcesLoader();
    // For designer tooling after a field edit: InitResourcesLoader().
    virtual void OnValidate();

    // The active page's OnNavigatedToCompleted, then AppStarted.
    virtual void OnAppStarted();
    // OnAppStarted(); subscribed to the splash screen's start of hiding.
    virtual void OnFinishHideSplashScreen();
    // Starts the splash screen's display timer.
    virtual void OnSplashScreenStarted();
    // Writes `text` to the engine log (info).
    virtual void Log(std::string_view text);
    // The exit promotion on `page` (PromotionsHelper::PreparePromotion), for the page's
    // back key on the start page.
    virtual void ShowExitPromotion(NavigationControl* page);

    // NewsUrl/BuildName/ShortName/NewsJsonFile.
    std::string NewsAddress() const;
    // Starts the news helper's fetch routine on this component for NewsAddress() (the
    // first frame does this when NewsNotify is set and NewsUrl is not empty).
    void StartNewsFetch();
    // The action to run when the user comes back from a store page; replaces an earlier one.
    void SetReturnFromStoreAction(Action<> action);
    // Fetches a picture (http(s), at most 4 MiB, PNG or JPEG) in a routine on this
    // component, polled once per frame, and calls `action` once with the new texture, or
    // with none after a warning when the picture cannot be fetched or decoded.
    RoutineHandle BackgroundLoadImage(std::string imageUrl, Action<Ref<Asset>> action);

protected:
    EntryPointBase() = default;

    void OnCreate() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    // Registers the notification helpers with the managers (see above).
    virtual void FillNotifies();

    // Designer-set: the feed file's name.
    std::string NewsJsonFile = "notification.json";
    // Run-time: the splash screen, every page component under this object, and the
    // return-from-store action.
    Ref<SplashScreenPageBase> SplashScreen;
    std::vector<Ref<NavigationControl>> _allPages;
    Action<> ReturnFromStoreAction;

private:
    void CreateSplashScreen();
    void CreateLoadingScreen();
    Routine RunReturnFromStoreAction();

    bool _splashMissing = false;
};

}  // namespace tw
