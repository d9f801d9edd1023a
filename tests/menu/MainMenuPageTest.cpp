// The menu page of the shipped game: the title screen, play opening the map as a popup of
// the page, the home button and the back key, a letter opened and the map reopened on
// the way back, the switches across a restart, the more-games button behind the child
// lock, and damaged stored progress.

#include <gtest/gtest.h>

#include <string>

#include "childlock/UIButtonLockable.h"
#include "game/GamePage.h"
#include "menu/MenuFixture.h"
#include "menu/ToggleContoller.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/render/Sprite.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/system/AppServices.h"
#include "promotion/MoreGamesPopUp.h"
#include "promotion/UIButtonMoreGames.h"
#include "ui/PopUpBase.h"

namespace tw::test {
namespace {

using MainMenuPageTest = MenuTest;

std::string SpriteName(const Entity* e) {
    const UIImage* image = e ? e->GetComponent<UIImage>() : nullptr;
    return image && image->GetSprite() ? image->GetSprite()->GetName() : "<none>";
}

bool TitleFrozen(MainMenuPage* menu) {
    for (const Ref<SkeletonGraphic>& f : menu->MainMenuAnimations) {
        if (!f->freeze) return false;
    }
    return !menu->MainMenuAnimations.empty();
}

TEST_F(MainMenuPageTest, FirstStartShowsTheTitleAndPlayOpensTheMapAsThePagesPopUp) {
    StartGame();
    MainMenuPage* menu = Menu();
    EXPECT_EQ(PageName(), "Main Menu");
    EXPECT_FALSE(menu->IsMapShown());
    EXPECT_TRUE(menu->PopUps.empty());
    EXPECT_FALSE(TitleFrozen(menu));
    EXPECT_EQ(menu->MainMenuAnimations.size(), 3u);
    EXPECT_EQ(promo_->calls, 0);
    const tw::Image title = Render();
    Keep(title, "menu-title");
    EXPECT_TRUE(Near(Pixel(title, 575, 331), Rgba8{81, 206, 102, 255}, 12));  // play

    OpenMap();
    EXPECT_TRUE(menu->IsMapShown());
    EXPECT_TRUE(TitleFrozen(menu));
    ASSERT_EQ(menu->PopUps.size(), 1u);
    EXPECT_EQ(menu->PopUps[0].Get(), Map());
    EXPECT_EQ(PopUpBase::Topmost(), Map());
    EXPECT_EQ(app_->AppOptions->LevelMapLaunches(), 1);
    EXPECT_EQ(promo_->calls, 1);
    EXPECT_FALSE(promo_->lastRunOnlyOnce);
    EXPECT_TRUE(MainMenuPage::_isLevelMenuShowing);
    EXPECT_EQ(Map()->CurrentPartIndex(), 0);

    // The home button closes it, the next play counts again.
    TapPixels({150 * kScale, 150 * kScale});
    EXPECT_FALSE(menu->IsMapShown());
    EXPECT_FALSE(TitleFrozen(menu));
    EXPECT_TRUE(menu->PopUps.empty());
    EXPECT_EQ(PopUpBase::Topmost(), nullptr);  // a hidden map is no open popup
    EXPECT_FALSE(MainMenuPage::_isLevelMenuShowing);
    OpenMap();
    EXPECT_EQ(app_->AppOptions->LevelMapLaunches(), 2);
    EXPECT_EQ(promo_->calls, 2);

    // The back key closes the map first; on the title screen it offers the exit
    // promotion once, and the next press quits.
    PressBack();
    EXPECT_FALSE(menu->IsMapShown());
    EXPECT_FALSE(E().App().QuitRequested());
    EXPECT_TRUE(Map() != nullptr);  // kept for the next opening
    PressBack();
    EXPECT_FALSE(E().App().QuitRequested());
    PressBack();
    EXPECT_TRUE(E().App().QuitRequested());
}

TEST_F(MainMenuPageTest, ALetterOpensTheGamePageAndComingBackReopensTheMapAtTheNextLetter) {
    StoreProgress(5, 3);
    StartGame();
    OpenMap();
    EXPECT_EQ(Map()->CurrentPartIndex(), 1);  // F, the next letter, is in part 1
    Steps(30);
    Keep(Render(), "menu-map-part1");
    EXPECT_FALSE(Button(5)->IsButtonBlocked);
    TapPixels(ButtonPixels(5));  // F
    Steps(90);
    ASSERT_EQ(PageName(), "Game Page");
    auto* game = dynamic_cast<GamePage*>(EntryPointBase::NavigationController->ActivPage());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->CurrentLetter(), "F");
    Keep(Render(), "menu-letter-page");
    // What the game page stores when F is traced.
    app_->AppOptions->OnLetterCompleted(6);

    Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, {150 * kScale, 150 * kScale}));
    Step();
    Input::Post(InputEvent::Touch(InputEventType::TouchUp, 0, {150 * kScale, 150 * kScale}));
    Step();  // the page's back button
    Steps(90);
    ASSERT_EQ(PageName(), "Main Menu");
    EXPECT_TRUE(Menu()->IsMapShown());
    EXPECT_EQ(Menu()->PopUps.size(), 1u);
    EXPECT_EQ(app_->AppOptions->LevelMapLaunches(), 2);
    EXPECT_EQ(promo_->calls, 2);
    EXPECT_EQ(Map()->CurrentPartIndex(), 1);  // G, after F, is in part 1
    EXPECT_EQ(Map()->NextLetterIndex(), 6);
    EXPECT_FALSE(Button(5)->DottedLetter->ActiveSelf());
    EXPECT_TRUE(Button(5)->LetterCharacterParent->ActiveSelf());  // F completed

    // Closed with the home button, the next visit shows the title screen.
    TapPixels({150 * kScale, 150 * kScale});
    EXPECT_FALSE(Menu()->IsMapShown());
}

TEST_F(MainMenuPageTest, TheSwitchesStoreThemselvesAndSurviveARestart) {
    StartGame();
    MainMenuPage* menu = Menu();
    EXPECT_TRUE(menu->MusicButton->IsFirstState());
    EXPECT_EQ(SpriteName(menu->MusicButton->GetEntity()), "music_on");
    TapPixels({150 * kScale, 150 * kScale});  // music
    TapPixels({380 * kScale, 150 * kScale});  // sound
    EXPECT_TRUE(app_->AppMediaPlayer->IsMusicMuted());
    EXPECT_TRUE(app_->AppMediaPlayer->IsMuted());
    EXPECT_FALSE(app_->AppOptions->PlayBackgroundMusic());
    EXPECT_FALSE(app_->AppOptions->PlaySounds());
    EXPECT_EQ(SpriteName(menu->MusicButton->GetEntity()), "music_off");
    EXPECT_EQ(SpriteName(menu->SoundButton->GetEntity()), "sound_off");
    // The speaker shows the change the next time the map is shown, not before.
    EXPECT_EQ(Map()->SpeakersGraphic->GetAnimationName(), "idle");
    OpenMap();
    EXPECT_EQ(Map()->SpeakersGraphic->GetAnimationName(), "speakers_off");

    RestartProcess();
    StartGame();
    menu = Menu();
    EXPECT_TRUE(app_->AppMediaPlayer->IsMusicMuted());
    EXPECT_TRUE(app_->AppMediaPlayer->MusicChannel()->GetMute());
    EXPECT_FALSE(menu->MusicButton->IsFirstState());
    EXPECT_EQ(SpriteName(menu->MusicButton->GetEntity()), "music_off");
    EXPECT_EQ(SpriteName(menu->SoundButton->GetEntity()), "sound_off");
    OpenMap();
    EXPECT_EQ(Map()->SpeakersGraphic->GetAnimationName(), "speakers_off");
    // A press in the off state switches music on again.
    TapPixels({150 * kScale, 150 * kScale});  // home: back to the title
    TapPixels({150 * kScale, 150 * kScale});  // music
    EXPECT_FALSE(app_->AppMediaPlayer->IsMusicMuted());
    EXPECT_TRUE(app_->AppOptions->PlayBackgroundMusic());
}

TEST_F(MainMenuPageTest, MoreGamesActsOnlyAfterTheHoldAndIsAbsentWithoutExternalLinks) {
    LogCapture log;
    StartGame();
    UIButtonLockable* more = Menu()->MoreGamesButton.Get();
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->GetEntity()->ActiveInHierarchy());
    EXPECT_TRUE(more->UseChildLock);
    const Vector2 at{1280 - 150 * kScale, 150 * kScale};
    // It opens the game's list of the makers' apps (the list's items lead out, each behind
    // the lock again), and only after the hold.
    EXPECT_NE(dynamic_cast<UIButtonMoreGames*>(more), nullptr);
    auto panelOpen = [] { return dynamic_cast<MoreGamesPopUp*>(PopUpBase::Topmost()) != nullptr; };
    TapPixels(at);
    Steps(10);
    EXPECT_FALSE(panelOpen());
    Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, {at.x, at.y}));
    Steps(int(2.2 * 60));
    Input::Post(InputEvent::Touch(InputEventType::TouchUp, 0, {at.x, at.y}));
    Steps(60);
    EXPECT_TRUE(panelOpen());
    EXPECT_FALSE(log.ContainsFragment("ShowPublisherApps"));  // nothing opened outside

    RestartProcess();
    StartGame([](Application& app) { app.ShowExternalLinks = false; });
    EXPECT_FALSE(Menu()->MoreGamesButton->GetEntity()->ActiveInHierarchy());
    EXPECT_FALSE(Near(Pixel(Render(), int(at.x), int(at.y)), Rgba8{180, 150, 240, 255}, 30));
}

TEST_F(MainMenuPageTest, StoredProgressOutOfRangeIsClampedWithAWarningAndNotWrittenBack) {
    struct Case {
        int openLevels, lastOpenLevel;
        int part, next;
    };
    for (const Case c : {Case{0, 0, 0, 0}, Case{27, 27, 0, -1}, Case{-3, -3, 0, 0}}) {
        SCOPED_TRACE(c.openLevels);
        RestartProcess();
        StoreProgress(c.openLevels, c.lastOpenLevel);
        LogCapture log;
        StartGame();
        const int launches = app_->AppOptions->LevelMapLaunches();
        const int completed = app_->AppOptions->CompletedLevels();
        const bool music = app_->AppOptions->PlayBackgroundMusic();
        const bool sounds = app_->AppOptions->PlaySounds();
        OpenMap();
        EXPECT_EQ(Map()->CurrentPartIndex(), c.part);
        EXPECT_EQ(Map()->OpenLevels(), std::clamp(c.openLevels, 0, 26));
        if (c.next >= 0) {
            EXPECT_EQ(Map()->NextLetterIndex(), c.next);
        }
        EXPECT_EQ(log.ContainsFragment("Level map: OpenLevels " + std::to_string(c.openLevels)),
                  c.openLevels != 0);
        EXPECT_EQ(app_->AppOptions->OpenLevels(), c.openLevels);  // the store is left alone
        EXPECT_EQ(app_->AppOptions->LastOpenLevel(), c.lastOpenLevel);
        EXPECT_EQ(app_->AppOptions->LevelMapLaunches(), launches + 1);
        EXPECT_EQ(app_->AppOptions->CompletedLevels(), completed);
        EXPECT_EQ(app_->AppOptions->PlayBackgroundMusic(), music);
        EXPECT_EQ(app_->AppOptions->PlaySounds(), sounds);
        for (int i = 0; i < 26; ++i)
            EXPECT_TRUE(Button(i) != nullptr);
    }
}

}  // namespace
}  // namespace tw::test
