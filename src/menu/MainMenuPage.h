#pragma once
// The start page: the title screen with its animated figures, the play button, the music
// and sound switches and the more-games button; play opens the level map over it as a
// popup of the page (so the back key closes the map first).
//
// Each real opening of the map counts LevelMapLaunches + 1 and asks the entry's promotion
// manager to show its popups; the page only prepares the map (activated and in PopUps,
// not counted) when it is navigated to, then keeps it open if it was open when the page
// was last left (_isLevelMenuShowing, for the whole run) and centres it on the letter
// played last, else closes it and centres it on the next letter. The title figures are
// frozen while the map is open. The map's large pictures come with a real opening: a
// resource binding on the map's object is loaded then (not by the preparation) and
// emptied when the map is hidden or the page goes. So that opening does not wait for
// them to decode (about 0.2 s for the eight pictures here, far more on a phone), the
// page asks the asset store's workers for them as it arrives and holds them until it
// is left. The switches store themselves through
// the media player's mute setters at once.
//
// The more-games button is a hold-to-unlock button; it is absent (deactivated) when the
// entry's ShowExternalLinks is cleared, and its click asks the native bridge to show the
// makers' apps.
//
// Scene data: MapControllerPopUp unset takes the first map under the page; ButtonHome
// unset takes the first simple button under the map. Every frame the map is told whether
// another popup covers it.
#include <any>
#include <memory>
#include <vector>
#include "navigation/PageBase.h"
#include "platform/assets/AssetLoad.h"
#include "platform/core/Ref.h"

namespace tw {

class Button;
class MapControllerPopUp;
class MediaPlayer;
class OptionsProvider;
class SkeletonGraphic;
class ToggleContoller;
class UIButtonLockable;
class UIButtonSimple;

class MainMenuPage : public PageBase {
    TW_OBJECT(MainMenuPage, PageBase)
public:
    MainMenuPage() = default;
    // Lasts for the process.
    inline static bool _isLevelMenuShowing = false;

    // Designer-set.
    Ref<Button> PlayButton;
    Ref<UIButtonLockable> MoreGamesButton;
    Ref<ToggleContoller> MusicButton;
    Ref<ToggleContoller> SoundButton;
    Ref<tw::MapControllerPopUp> MapControllerPopUp;
    Ref<UIButtonSimple> ButtonHome;
    std::vector<Ref<SkeletonGraphic>> MainMenuAnimations;

    void OnNavigatedTo(std::any arg) override;
    void OnNavigatedFrom() override;
    bool IsMapShown() const;

protected:
    void OnCreate() override;
    void Update() override;

private:
    void UpdateLevelMenuView(bool show, bool preload);
    void BindMapPictures();
    void LoadMapPicturesAhead();
    void ReleaseMapPicturesAhead();
    static void UploadMapPictureAhead(AssetLoad* load);
    void SetupSoundButtons();
    void SetMainMenuAnimationsState(bool freeze);
    void OnMoreGamesClicked();
    void ShowSpeakerState();

    std::shared_ptr<tw::MediaPlayer> _appMediaPlayer;
    std::shared_ptr<OptionsProvider> _optionsProvider;
    std::vector<AssetLoadPtr> _mapPicturesAhead;
    bool _cornerButtonsHidden = false;
};

}  // namespace tw
