/*
 * Brings the app up in two steps and holds the services that other code reaches through the
 * current entry component. OnCreate makes the resource loader, counts the launch, switches the
 * pages off, puts up the splash screen and fills the two notification managers. Start then adds
 * the loading screen, the news fetch and the navigation controller. The start page is run by
 * OnAppStarted, which is reached when the splash has finished hiding or, if a splash was wanted
 * but could not be made, from Start.
 */
#include "app/EntryPointBase.h"

#include "audio/MediaPlayerBase.h"
#include "navigation/LoadingPageSplashScreenBase.h"
#include "navigation/NavigationControl.h"
#include "navigation/NavigationController.h"
#include "navigation/SplashScreenPageBase.h"
#include "notifications/HttpFetch.h"
#include "notifications/NewsHelper.h"
#include "notifications/NotificationBase.h"
#include "notifications/NotifyManager.h"
#include "notifications/RateThisAppHelper.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Image.h"
#include "platform/display/ImageHeader.h"
#include "platform/display/Screen.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Transform.h"
#include "platform/system/AppServices.h"
#include "promotion/AppData.h"
#include "promotion/PromotionsHelper.h"
#include "resources/ResourcesLoaderBase.h"
#include "resources/ResourcesLoaderDefault.h"
#include "resources/ResourcesLoaders.h"
#include "storage/OptionsProviderBase.h"
#include "util/EntityExtendetMethods.h"

namespace tw {

TW_REGISTER_TYPE(EntryPointBase) {
    type.Field("NewsUrl", &EntryPointBase::NewsUrl);
    type.Field("NewsJsonFile", &EntryPointBase::NewsJsonFile);
    type.Field("ShortName", &EntryPointBase::ShortName);
    type.Field("BuildName", &EntryPointBase::BuildName);
    type.Field("NewsNotify", &EntryPointBase::NewsNotify);
    type.Field("RateAppNotify", &EntryPointBase::RateAppNotify);
    type.Field("RateUsTemplate", &EntryPointBase::RateUsTemplate);
    type.Field("ShowPromotion", &EntryPointBase::ShowPromotion);
    type.Field("Promos", &EntryPointBase::Promos);
    type.Field("ShowExternalLinks", &EntryPointBase::ShowExternalLinks);
    type.Field("BackNavigationByEscape", &EntryPointBase::BackNavigationByEscape);
    type.Field("LoadTypeBase", &EntryPointBase::LoadTypeBase);
    type.Field("ShowSplashScreen", &EntryPointBase::ShowSplashScreen);
    type.Field("SplashScreenTemplate", &EntryPointBase::SplashScreenTemplate);
    type.Field("LoadingSplashScreenTemplate", &EntryPointBase::LoadingSplashScreenTemplate);
    type.Field("ChildLockTemplate", &EntryPointBase::ChildLockTemplate);
    type.Field("MoreGamesTemplate", &EntryPointBase::MoreGamesTemplate);
    type.Field("ImagePopUpTemplate", &EntryPointBase::ImagePopUpTemplate);
    type.Field("InputPopUpTemplate", &EntryPointBase::InputPopUpTemplate);
    type.Field("PopUpTemplate", &EntryPointBase::PopUpTemplate);
    type.Field("SettingsTemplate", &EntryPointBase::SettingsTemplate);
    type.Field("LoadType", &EntryPointBase::LoadType);
}

bool EntryPointBase::UsesBuiltInResources() {
    // Having no loader counts as built-in, in step with CurrentResourcesLoader, which falls back
    // to those resources.
    return !ResourcesLoader || dynamic_cast<ResourcesLoaderDefault*>(ResourcesLoader.get());
}

void EntryPointBase::ResetRegistryForTests() {
    // First, while Current still lives: the controller stops its routines on it.
    NavigationController.reset();
    NavigationControllerBase::ResetStackForTests();
    Current.Reset();
    Options.reset();
    MediaPlayer.reset();
    ResourcesLoader.reset();
    Loading.Reset();
    NewsHelper::ResetForTests();
    NotificationBase::Options.reset();
    NotifyManager::ResetForTests();
    // The app catalogue is read once per process from the resources of its time.
    AppData::ResetForTests();
}

void EntryPointBase::OnCreate() {
    // Has to be set before CreateSplashScreen, which reads its template through Current.
    Current = this;
    InitResourcesLoader();
    AppServices& app = Engine::Current().App();
    app.SetTargetFrameRate(60);
    // Counts this launch. Options must have been set before this method runs, as
    // Application::OnCreate does; without a store the count is skipped.
    if (Options) Options->SetLaunchCount(Options->LaunchCount() + 1);

    // Pages left active in the scene are switched off so that they do not show before navigation
    // reaches them. This comes before CreateSplashScreen adds its child to the same object, so
    // nothing inside the splash can be collected or switched off here.
    _allPages.clear();
    for (NavigationControl* page : GetEntity()->GetComponentsInChildren<NavigationControl>(true)) {
        _allPages.push_back(page);
        page->GetEntity()->SetActive(false);
    }

    if (ShowSplashScreen) CreateSplashScreen();

    // The managers must exist before FillNotifies pushes into them, and Init comes last so that it
    // sees the filled lists. FillNotifies may put another manager into PromoNotifyManager, as
    // Application does, so Init is called through the field afterwards.
    InitAppNotifyManager = std::make_shared<NotifyManager>();
    PromoNotifyManager = std::make_shared<NotifyManager>();
    FillNotifies();
    InitAppNotifyManager->Init();
    PromoNotifyManager->Init();

    // A width of exactly 800 still lowers the level; 801 does not.
    if (Screen::Width() <= 800) app.DecreaseLevel();
}

void EntryPointBase::CreateSplashScreen() {
    const EntryPointBase* current = Current.Get();
    Entity* splashTemplate = current ? current->SplashScreenTemplate.Get() : nullptr;
    Entity* splash = splashTemplate
                         ? EntityExtendetMethods::AddChild(GetEntity(), splashTemplate, true)
                         : nullptr;
    SplashScreen = splash ? splash->GetComponent<SplashScreenPageBase>() : nullptr;
    if (!SplashScreen) {
        // Waiting for a splash that never comes would keep the app from starting.
        tw::Log::Error(
            splash ? "ShowSplashScreen is set but SplashScreenTemplate has no splash screen "
                     "component (SplashScreenPageBase); starting without a splash screen."
                   : "ShowSplashScreen is set but SplashScreenTemplate is not; starting "
                     "without a splash screen.",
            this);
        // An instance without the component has nothing to hide it, so it would stay on the
        // screen.
        if (splash) Destroy(splash);
        // Tells Start to run the app start that the hide event would have triggered. It cannot run
        // here, because the navigation controller is not made until Start.
        _splashMissing = true;
        return;
    }
    // Subscribed before the hiding is started below, so that even a splash that finishes at once
    // is heard.
    SplashScreen->StartHideEvent.Add(this, &EntryPointBase::OnFinishHideSplashScreen);
    OnSplashScreenStarted();
}

void EntryPointBase::Start() {
    // A loading screen that is already in place is kept, so a second one is not stacked on top of
    // it.
    if (LoadingSplashScreenTemplate && !Loading) CreateLoadingScreen();
    if (NewsNotify && !NewsUrl.empty()) StartNewsFetch();
    InitNavigationController();
    // Must come after InitNavigationController, which fills NavigationController; earlier, the
    // loader would not be given the new controller.
    if (ResourcesLoader) ResourcesLoader->SetNavigationController(NavigationController);
    if (_splashMissing) {
        // Stands in for the splash whose display time would have ended.
        Ref<EntryPointBase> self = this;
        // The action may run later than this method, so it holds a Ref instead of a bare pointer:
        // if the component has been destroyed by then, it does nothing.
        Action<> start = [self] {
            if (self) self->OnAppStarted();
        };
        // Only tw::NavigationController has the locker; with any other controller the app starts
        // at once.
        if (auto nav = std::dynamic_pointer_cast<tw::NavigationController>(NavigationController)) {
            nav->StartPageLocker(true, start);
        } else {
            start.Invoke();
        }
    }
}

void EntryPointBase::CreateLoadingScreen() {
    Entity* loading = Instantiate(LoadingSplashScreenTemplate.Get(), GetEntity());
    if (!loading) return;
    Loading = loading;
    loading->SetName("Loading Page");
    loading->GetTransform()->SetLocalScale({1, 1, 1});
    loading->GetTransform()->SetLocalPosition({0, 0, 0});
    if (auto* screen = loading->GetComponent<LoadingPageSplashScreenBase>()) {
        screen->Init();
    } else {
        tw::Log::Warning(
            "LoadingSplashScreenTemplate has no loading screen component "
            "(LoadingPageSplashScreenBase); "
            "add one. The loading screen is hidden until a navigation shows it.",
            this);
        loading->SetActive(false);
    }
}

void EntryPointBase::OnApplicationFocus(bool hasFocus) {
    // Losing focus does nothing, and neither does gaining it while no action is stored, so
    // ordinary switches between apps start no routine.
    if (!hasFocus || !ReturnFromStoreAction) return;
    StartRoutine(RunReturnFromStoreAction());
}

Routine EntryPointBase::RunReturnFromStoreAction() {
    co_await WaitEndOfFrame{};
    // Read at the end of the frame: an action stored meanwhile is the one that runs.
    const Action<> action = ReturnFromStoreAction;
    // Cleared before the call, so the action runs once and can itself store a new one for the next
    // return without having it wiped.
    ReturnFromStoreAction.Clear();
    action.Invoke();
}

void EntryPointBase::OnAppStarted() {
    // The start page is run before AppStarted is raised, so listeners find navigation already
    // under way.
    if (NavigationController) NavigationController->RunStartPage();
    AppStarted.Invoke();
}

void EntryPointBase::OnFinishHideSplashScreen() {
    OnAppStarted();
}

void EntryPointBase::OnSplashScreenStarted() {
    if (SplashScreen) SplashScreen->StartHide();
}

void EntryPointBase::InitResourcesLoader() {
    // Made once per process; later entry components keep it.
    if (ResourcesLoader) return;
    ResourcesLoader = CreateResourcesLoader(LoadType);
}

void EntryPointBase::OnValidate() {
    // Makes a loader only when there is none: changing LoadType afterwards does not replace the
    // existing one.
    InitResourcesLoader();
}

void EntryPointBase::Log(std::string_view text) {
    tw::Log::Info(text, this);
}

void EntryPointBase::ShowExitPromotion(NavigationControl* page) {
    PromotionsHelper helper;
    helper.PreparePromotion(page);
}

void EntryPointBase::SetReturnFromStoreAction(Action<> action) {
    ReturnFromStoreAction = std::move(action);
}

std::string EntryPointBase::NewsAddress() const {
    // The parts "base", "build", "app" and "news.json" give "base/build/app/news.json". An empty
    // part keeps its slash: without a BuildName the result is "base//app/news.json".
    return NewsUrl + "/" + BuildName + "/" + ShortName + "/" + NewsJsonFile;
}

void EntryPointBase::StartNewsFetch() {
    StartRoutine(NewsHelper::Instance()->FetchNotification(NewsAddress(), this));
}

void EntryPointBase::FillNotifies() {
    if (NewsNotify) {
        // This is the same shared helper that StartNewsFetch uses, so the entry queued here is the
        // one the fetch works with. The rate helper below is made anew for each call.
        const auto& news = NewsHelper::Instance();
        news->Priority = 20;
        news->Status = NotifyStatus::Optional;
        PromoNotifyManager->Notifies.push_back(news);
    }
    if (RateAppNotify) {
        auto rate = std::make_shared<RateThisAppHelper>();
        rate->Priority = 10;
        rate->Status = NotifyStatus::Optional;
        PromoNotifyManager->Notifies.push_back(std::move(rate));
    }
}

namespace {

// Pictures larger than this on a side are refused: the popup never needs them.
constexpr int kMaxPictureSide = 4096;

// Checks the declared size before any pixel memory is taken, then decodes on the asset
// store's workers: an 8192 x 8192 picture decoded on the main thread froze the frame
// for more than half a second.
Routine LoadPicture(std::string url, Action<Ref<Asset>> action) {
    // The fetch is given a limit on the body size. The picture's dimensions are checked separately
    // below, because a small compressed file can still unpack to very many pixels.
    auto fetch = std::make_shared<HttpFetch>(url, HttpFetch::MaxPictureBytes);
    co_await RunHttpFetch(fetch);
    Ref<Asset> result;
    std::string error = fetch->Error();
    ImageHeader header;
    if (!fetch->Succeeded()) {
        // The fetch's error says why.
    } else if (!ReadImageHeader(fetch->Body().data(), fetch->Body().size(), header, error)) {
        error = "not a picture (" + error + ")";
    } else if (header.width > kMaxPictureSide || header.height > kMaxPictureSide) {
        // One side over the limit is enough: 4097 x 10 is refused, while 4096 x 4096 goes on to
        // decoding.
        error = std::to_string(header.width) + " x " + std::to_string(header.height) +
                " pixels, larger than " + std::to_string(kMaxPictureSide) + " on a side";
    } else {
        struct Decoded {
            Image image;
            std::string error;
            bool ok = false;
            bool done = false;
        };
        // The worker's function shares ownership of both this and the fetch. If the routine is
        // stopped while a decode is running, the input bytes and the result stay alive until the
        // worker is finished with them.
        auto decoded = std::make_shared<Decoded>();
        auto decode = [fetch, decoded] {
            decoded->ok = DecodeImage(fetch->Body().data(), fetch->Body().size(), decoded->image,
                                      decoded->error);
        };
        // The completion callback sets `done`, and the routine looks at it once a frame. Without a
        // store the decode runs right here and blocks until it ends, so `done` is not needed on
        // that path.
        if (AssetStore* store = AssetStore::Current()) {
            store->RunOnWorker(std::move(decode), [decoded] { decoded->done = true; });
            while (!decoded->done) co_await WaitNextFrame{};
        } else {
            decode();
        }
        if (decoded->ok) {
            // Created only after a successful decode, so a failed picture leaves no empty texture
            // behind. The pixels are moved in, as `decoded` has no further use for them.
            Texture* texture = Texture::Create(0, 0, "News picture");
            texture->SetImage(std::move(decoded->image));
            result = texture;
        } else {
            error = "not a picture (" + decoded->error + ")";
        }
    }
    // Each failure above ends here with `result` still empty. The action is called all the same,
    // so a caller must test the reference it receives.
    if (!result) tw::Log::Warning("The picture " + url + " could not be loaded: " + error);
    action.Invoke(result);
}

}  // namespace

// LoadPicture takes its arguments by value, so the routine's own frame keeps the address and the
// action across its waits; references would dangle once this method returned.
RoutineHandle EntryPointBase::BackgroundLoadImage(std::string imageUrl, Action<Ref<Asset>> action) {
    return StartRoutine(LoadPicture(std::move(imageUrl), std::move(action)));
}

}  // namespace tw
