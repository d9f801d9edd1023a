#include "menu/MainMenuPage.h"

#include "promotion/UIButtonMoreGames.h"

#include <algorithm>
#include <string>

#include "app/Application.h"
#include "audio/MediaPlayer.h"
#include "childlock/ExternalLinkButtons.h"
#include "childlock/UIButtonLockable.h"
#include "menu/MapControllerPopUp.h"
#include "menu/OptionsProvider.h"
#include "menu/ToggleContoller.h"
#include "notifications/NotifyManager.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Display.h"
#include "platform/display/DisplayModule.h"
#include "platform/gui/Button.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "promotion/INativePlugin.h"
#include "promotion/NativePluginFactory.h"
#include "resources/ResourcesLoaderSettingsBase.h"
#include "ui/QuietPage.h"
#include "ui/UIButtonSimple.h"

namespace tw {

TW_REGISTER_TYPE(MainMenuPage) {
    type.Field("PlayButton", &MainMenuPage::PlayButton)
        .Field("MoreGamesButton", &MainMenuPage::MoreGamesButton)
        .Field("MusicButton", &MainMenuPage::MusicButton)
        .Field("SoundButton", &MainMenuPage::SoundButton)
        .Field("MapControllerPopUp", &MainMenuPage::MapControllerPopUp)
        .Field("ButtonHome", &MainMenuPage::ButtonHome)
        .Field("MainMenuAnimations", &MainMenuPage::MainMenuAnimations);
}
TW_REGISTER_EXTERNAL_LINK_FIELD(MainMenuPage, MoreGamesButton)

void MainMenuPage::OnCreate() {
    PageBase::OnCreate();
    // At rest for a minute, the menu and its map stop their figures and hints.
    if (!GetComponent<QuietPage>()) GetEntity()->AddComponent<QuietPage>();
    if (!MapControllerPopUp)
        MapControllerPopUp = GetEntity()->GetComponentInChildren<tw::MapControllerPopUp>(true);
    tw::MapControllerPopUp* map = MapControllerPopUp.Get();
    if (!ButtonHome && map)
        ButtonHome = map->GetEntity()->GetComponentInChildren<UIButtonSimple>(true);
    if (Button* play = PlayButton.Get())
        play->Click.Add(this, [this] { UpdateLevelMenuView(true, false); });
    if (UIButtonSimple* home = ButtonHome.Get())
        home->Click.Add(this, [this](Object*) { UpdateLevelMenuView(false, false); });
    if (map) map->OnCloseAction.Add(this, [this] { UpdateLevelMenuView(false, false); });
    if (!map) Log::Error(GetEntity()->GetName() + ": the menu page has no level map", this);

    auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
    if (app) _appMediaPlayer = app->AppMediaPlayer;
    if (UIButtonLockable* more = MoreGamesButton.Get()) {
        const EntryPointBase* entry = EntryPointBase::Current.Get();
        if (entry && !entry->ShowExternalLinks) {
            more->GetEntity()->SetActive(false);
        } else if (!dynamic_cast<UIButtonMoreGames*>(more)) {
            // The game's button opens its own list of the makers' apps (each app's store
            // page behind the lock again); a plain lockable button goes to the store.
            more->Click.Add(this, [this](Object*) { OnMoreGamesClicked(); });
        }
    }
}

void MainMenuPage::Update() {
    PageBase::Update();
    HasPopUps();  // drops the popups that are gone
    tw::MapControllerPopUp* map = MapControllerPopUp.Get();
    if (map) map->SetCoveredByPopUp(PopUps.size() > 1);
    // A popup over the title screen (not the map, which covers it whole) hides the title
    // screen's buttons: they cannot be pressed under it, and its close cross must not seem
    // to sit on one of them.
    const bool covered = std::any_of(PopUps.begin(), PopUps.end(), [map](const Ref<PopUpBase>& p) {
        return p && p.Get() != map && p->IsShowing();
    });
    if (covered == _cornerButtonsHidden) return;
    _cornerButtonsHidden = covered;
    Entity* parents = GetEntity()->FindChild("Parents");
    for (Entity* e : {PlayButton ? PlayButton->GetEntity() : nullptr,
                      MusicButton ? MusicButton->GetEntity() : nullptr,
                      SoundButton ? SoundButton->GetEntity() : nullptr,
                      MoreGamesButton ? MoreGamesButton->GetEntity() : nullptr, parents})
        if (e) e->SetActive(!covered);
}

void MainMenuPage::OnNavigatedTo(std::any arg) {
    // Preparation only: the map becomes active, but no launch is counted, no pictures are bound
    // and the remembered state is untouched.
    UpdateLevelMenuView(true, true);
    PageBase::OnNavigatedTo(std::move(arg));
    auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
    if (app) _optionsProvider = app->AppOptions;
    // Needs the options fetched just above: if the map was open when the page was left, this
    // counts another launch. If it was closed, this ends the preparation and hides it.
    UpdateLevelMenuView(_isLevelMenuShowing, false);
    SetupSoundButtons();
    if (_appMediaPlayer) _appMediaPlayer->PlayMainBackgroundMusic();
    if (tw::MapControllerPopUp* map = MapControllerPopUp.Get()) {
        const int open = _optionsProvider ? _optionsProvider->OpenLevels() : 0;
        const int last = _optionsProvider ? _optionsProvider->LastOpenLevel() : 0;
        // With the map showing, the second value is the last open level, otherwise it equals the
        // first. With 5 open and 4 as the last, a shown map gets (5, 4) and a hidden one (5, 5).
        map->InitMap(open, _isLevelMenuShowing ? last : open);
    }
    LoadMapPicturesAhead();
}

void MainMenuPage::OnNavigatedFrom() {
    ReleaseMapPicturesAhead();
    PageBase::OnNavigatedFrom();
}

bool MainMenuPage::IsMapShown() const {
    const tw::MapControllerPopUp* map = MapControllerPopUp.Get();
    return map && map->GetEntity()->ActiveSelf();
}

void MainMenuPage::UpdateLevelMenuView(bool show, bool preload) {
    tw::MapControllerPopUp* map = MapControllerPopUp.Get();
    if (!map) return;
    // PopUps holds base-class references, so the search and the erase compare against this
    // converted one.
    const Ref<PopUpBase> asPopUp = map;
    if (show) {
        map->GetEntity()->SetActive(true);
        SetMainMenuAnimationsState(true);
        // Arriving with the map remembered as open runs this branch twice, first as preparation
        // and then for real; the check keeps a single entry, which the size test in Update relies
        // on.
        if (std::find(PopUps.begin(), PopUps.end(), asPopUp) == PopUps.end())
            PopUps.push_back(asPopUp);
        if (!preload) {
            BindMapPictures();
            if (_optionsProvider) _optionsProvider->CountLevelMapLaunch();
            if (EntryPointBase* entry = EntryPointBase::Current.Get()) {
                // An actual opening also tells the promotion manager not to show its popups; the
                // preparation leaves it alone.
                if (entry->PromoNotifyManager) entry->PromoNotifyManager->ShowPopUps(false);
            }
            _isLevelMenuShowing = true;
        }
    } else {
        SetMainMenuAnimationsState(false);
        map->GetEntity()->SetActive(false);
        std::erase(PopUps, asPopUp);
        // Only a real closing is remembered, and the next arrival restores from this flag.
        if (!preload) _isLevelMenuShowing = false;
    }
    ShowSpeakerState();
}

void MainMenuPage::BindMapPictures() {
    // The preparation on arrival activates the map for a moment; a binding following
    // that activation would decode every scenery only to drop it again. So the map's
    // binding waits for a real opening (its UnloadOnDisable still empties it on closing).
    tw::MapControllerPopUp* map = MapControllerPopUp.Get();
    auto* binding = map ? map->GetEntity()->GetComponent<ResourcesLoaderSettingsBase>() : nullptr;
    // The loaded check keeps a repeated opening from loading the same set twice.
    if (binding && !binding->IsLoaded()) binding->LoadAssets();
}

void MainMenuPage::LoadMapPicturesAhead() {
    const tw::MapControllerPopUp* map = MapControllerPopUp.Get();
    const auto* binding =
        map ? map->GetEntity()->GetComponent<ResourcesLoaderSettingsBase>() : nullptr;
    // With the map open already (back from a letter) these only hold the pictures for a
    // later opening; they are not decoded again.
    if (!binding || !EntryPointBase::UsesBuiltInResources()) return;
    ReleaseMapPicturesAhead();
    AssetStore& store = Engine::Current().Assets();
    for (const auto* list : {&binding->MaterialsToLoad, &binding->ImagesToLoad}) {
        for (const AssetToLoad& picture : *list) {
            std::string path = picture.PathWithoutExtension();
            if (!path.empty() && path.front() == '/') path.erase(0, 1);
            AssetLoadPtr load = store.LoadAsync(path, Texture::StaticType());
            if (load->IsDone())
                UploadMapPictureAhead(load.get());
            else
                load->Completed += [](AssetLoad* done) { UploadMapPictureAhead(done); };
            _mapPicturesAhead.push_back(std::move(load));
        }
    }
}

void MainMenuPage::UploadMapPictureAhead(AssetLoad* load) {
    // Held decoded until the map is shown, the eight pictures cost 87 MiB on the title
    // screen; in the renderer they cost nothing more there, and a resource's picture
    // lets its pixels go once uploaded. The opening then draws them at once.
    const auto* picture = dynamic_cast<const Texture*>(load->GetAsset());
    DisplayModule* module = DisplayModule::Current();
    DisplayBackend* display = module ? module->GetDisplay() : nullptr;
    if (picture && display) display->Upload(*picture);
}

void MainMenuPage::ReleaseMapPicturesAhead() {
    // Each load holds one use of its picture, from its delivery on; the binding holds
    // its own while the map is open.
    for (const AssetLoadPtr& load : _mapPicturesAhead) {
        if (load->IsDone()) {
            if (Asset* picture = load->GetAsset()) Engine::Current().Assets().Unload(picture);
        } else {
            // A load still under way has no picture to give back yet, so its use is returned on
            // completion. The handler captures nothing, so it does not depend on this page still
            // existing. A load that ends without a picture has nothing to return.
            load->Completed += [](AssetLoad* done) {
                if (Asset* picture = done->GetAsset()) Engine::Current().Assets().Unload(picture);
            };
        }
    }
    _mapPicturesAhead.clear();
}

void MainMenuPage::ShowSpeakerState() {
    const tw::MapControllerPopUp* map = MapControllerPopUp.Get();
    SkeletonGraphic* speaker = map ? map->SpeakersGraphic.Get() : nullptr;
    if (!speaker) return;
    // Follows the music switch, not the sound switch; without a player the speaker counts as on.
    // It is read when the map is shown or hidden.
    const bool off = _appMediaPlayer && _appMediaPlayer->IsMusicMuted();
    speaker->GetAnimationState().SetAnimation(0,
                                              off ? tw::MapControllerPopUp::SpeakersOffAnimationName
                                                  : tw::MapControllerPopUp::SpeakersOnAnimationName,
                                              true);
}

// Called with true while the map is shown, so the menu's figures stand still behind it, and with
// false when it closes.
void MainMenuPage::SetMainMenuAnimationsState(bool freeze) {
    for (const Ref<SkeletonGraphic>& figure : MainMenuAnimations) {
        if (SkeletonGraphic* f = figure.Get()) f->freeze = freeze;
    }
}

void MainMenuPage::SetupSoundButtons() {
    // The callbacks hold this shared copy, so the player stays alive as long as a button can still
    // call it.
    std::shared_ptr<tw::MediaPlayer> player = _appMediaPlayer;
    if (ToggleContoller* music = MusicButton.Get()) {
        // The button shows "on" for not muted, and the callback gets the state before the tap: a
        // tap on a button that was on passes true, which mutes. Without a player both buttons
        // start as on and their taps change nothing.
        music->InitStates(!(player && player->IsMusicMuted()), [player](bool wasOn) {
            if (player) player->SetIsMusicMuted(wasOn);
        });
    }
    if (ToggleContoller* sound = SoundButton.Get()) {
        sound->InitStates(!(player && player->IsMuted()), [player](bool wasOn) {
            if (player) player->SetIsMuted(wasOn);
        });
    }
}

void MainMenuPage::OnMoreGamesClicked() {
    auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
    // Without an Application the plugin comes from a temporary factory; the shared pointer keeps
    // it alive for the call below.
    std::shared_ptr<INativePlugin> plugin =
        app ? app->GetNativePlugin() : NativePluginFactory().GetNativePlugin();
    if (plugin) plugin->ShowPublisherApps();
}

}  // namespace tw
