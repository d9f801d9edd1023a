/*
 * Fills the entry component from designer data and gives it its place in the process-wide
 * registry. Creation publishes the component as Current; the resource loader is built separately
 * by InitResourcesLoader, which OnValidate also calls. Because the registry is static, a loader
 * made for one component is what the next one finds, until ResetRegistryForTests lets go of it.
 */
#include "app/EntryPointBase.h"

#include "audio/MediaPlayerBase.h"
#include "navigation/NavigationControl.h"
#include "navigation/NavigationControllerBase.h"
#include "navigation/SplashScreenPageBase.h"
#include "notifications/NotifyManager.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "resources/ResourcesLoaderBase.h"
#include "resources/ResourcesLoaders.h"
#include "storage/OptionsProviderBase.h"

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
    // A LoadPage value, the loading style of navigation buttons. LoadType, registered last, is a
    // ResourcesLoadType and picks the resource loader.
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

// Drops only the registry's own references. A service shared elsewhere lives on, such as the
// options store, of which a MediaPlayer keeps its own share.
void EntryPointBase::ResetRegistryForTests() {
    Current.Reset();
    Options.reset();
    MediaPlayer.reset();
    ResourcesLoader.reset();
    NavigationController.reset();
    Loading.Reset();
}

void EntryPointBase::OnCreate() {
    Current = this;
}

// The LoadType seen by the first call decides. If it was Default and a designer then picks Bytes,
// OnValidate comes back here, finds a loader and leaves the default one in place.
void EntryPointBase::InitResourcesLoader() {
    // Made once per process; later entry components keep it.
    if (ResourcesLoader) return;
    ResourcesLoader = CreateResourcesLoader(LoadType);
}

void EntryPointBase::OnValidate() {
    InitResourcesLoader();
}

void EntryPointBase::Log(std::string_view text) {
    tw::Log::Info(text, this);
}

void EntryPointBase::SetReturnFromStoreAction(Action<> action) {
    ReturnFromStoreAction = std::move(action);
}

namespace {

Routine WaitOneFrame() {
    co_await WaitNextFrame{};
}

}  // namespace

RoutineHandle EntryPointBase::BackgroundLoadImage(std::string imageUrl, Action<Ref<Asset>> action) {
    (void)imageUrl;
    (void)action;
    return StartRoutine(WaitOneFrame());
}

}  // namespace tw
