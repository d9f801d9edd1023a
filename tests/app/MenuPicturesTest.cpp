// The shipped menu in each interface language (word buttons with their pressed pictures,
// the parents' label, the balloon's words, the loading screen's words) and its large
// pictures only while they are shown: the level map's parts and letter sheets while the
// map is open, the splash and loading pictures while they show, a visited page's
// pictures gone once the menu is back.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "childlock/UIButtonLockable.h"
#include "childlock/UIChildLockBannerBalloon.h"
#include "menu/MenuFixture.h"
#include "menu/ParentsCornerPage.h"
#include "navigation/SplashScreenPageBase.h"
#include "platform/assets/AssetStore.h"
#include "platform/gui/Button.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/system/AppServices.h"
#include "ui/PopUpBase.h"

namespace tw::test {
namespace {

// The helpers turn what is on screen or in memory into asset paths, markers and counts, so the
// tests compare plain text and numbers and a failed check prints the picture it found.
class MenuPicturesTest : public MenuTest {
protected:
    // A null from FindLoaded means the store holds no texture under that path. The type is passed
    // too, so the path has to be loaded as a texture to count.
    bool Resident(const std::string& picture) {
        return E().Assets().FindLoaded(picture, Texture::StaticType()) != nullptr;
    }
    static std::string PictureOf(const Sprite* s) {
        return s && s->GetTexture() ? s->GetTexture()->GetPath() : "<none>";
    }
    static std::string Shown(const Entity* e) {
        const UIImage* image = e ? e->GetComponent<UIImage>() : nullptr;
        return image ? PictureOf(image->GetSprite()) : "<no image>";
    }
    // Each bool adds 0 or 1: two letter sheets and six sceneries give 8 when all are loaded and 0
    // when none is. The tests expect exactly one of these two, so a partly loaded map fails as
    // well.
    int MapPicturesResident() {
        int n = Resident("Map/Letters") + Resident("Map/DottedLetters");
        for (int p = 0; p < 6; ++p)
            n += Resident("Map/Scenery" + std::to_string(p));
        return n;
    }
    // Background loads finish in real time: frames with short pauses until none is left.
    void WaitForBackgroundLoads() {
        // Simulated frames alone could run through faster than the workers decode, so each pass
        // also sleeps 2 ms of real time. The wait ends when the store reports no pending load.
        test::StepUntil(
            [this] {
                Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            },
            [this] { return E().Assets().PendingLoads() == 0; }, 5000, "the background loads");
    }
    // Looks the loading page up anew at each call, since it exists only around a page change.
    // Without one the result is null, which Shown reports as "<no image>".
    Entity* LoadingWords() {
        Entity* loading = EntryPointBase::Loading.Get();
        return loading ? loading->FindChild("Words") : nullptr;
    }
};

// Each row is a whole run of the game: menu, balloon, more-games panel, loading screen and
// parents' corner. The Japanese row expects the English folder and texts, which pins down the
// fallback for a device language without pictures of its own.
TEST_F(MenuPicturesTest, TheMenuInEachLanguage) {
    struct Case {
        SystemLanguage device;
        const char* folder;
        const char* parents;
        const char* corner;      // the parents' corner's title
        // Entry i belongs to counts[i] further down. 0 and 1 are separate entries because
        // languages differ there: French uses the singular for both ("0 lettre", "1 lettre"),
        // Spanish only for 1 ("0 letras", "1 letra").
        const char* summary[4];  // its summary with 0, 1, 2 and 26 letters done
        const char* moreGames;
    };
    for (const Case& c : {Case{SystemLanguage::English,
                               "English",
                               "Parents",
                               "Parents' corner",
                               {"0 of 26 letters completed", "1 of 26 letters completed",
                                "2 of 26 letters completed", "26 of 26 letters completed"},
                               "More games"},
                          Case{SystemLanguage::German,
                               "German",
                               "Eltern",
                               "Elternbereich",
                               {"0 von 26 Buchstaben geschafft", "1 von 26 Buchstaben geschafft",
                                "2 von 26 Buchstaben geschafft", "26 von 26 Buchstaben geschafft"},
                               "Mehr Spiele"},
                          Case{SystemLanguage::French,
                               "French",
                               "Parents",
                               "Espace parents",
                               {"0 lettre terminée sur 26", "1 lettre terminée sur 26",
                                "2 lettres terminées sur 26", "26 lettres terminées sur 26"},
                               "Plus de jeux"},
                          Case{SystemLanguage::Spanish,
                               "Spanish",
                               "Padres",
                               "Rincón de los padres",
                               {"0 letras completadas de 26", "1 letra completada de 26",
                                "2 letras completadas de 26", "26 letras completadas de 26"},
                               "Más juegos"},
                          Case{SystemLanguage::Japanese,
                               "English",
                               "Parents",
                               "Parents' corner",
                               {"0 of 26 letters completed", "1 of 26 letters completed",
                                "2 of 26 letters completed", "26 of 26 letters completed"},
                               "More games"}}) {
        SCOPED_TRACE(c.folder);
        const std::string folder = std::string("LocalizedTextures/") + c.folder;
        // The device language is set before the game starts, so the first menu that is built
        // already has to choose its pictures by it.
        E().App().SetSystemLanguage(c.device);
        StartGame();
        tw::Button* play = Menu()->PlayButton.Get();
        EXPECT_EQ(Shown(play->GetEntity()), folder + "/Menu/btn_play");
        EXPECT_EQ(PictureOf(play->spriteState.pressedSprite.Get()),
                  folder + "/Menu/btn_play_pressed");
        Entity* more = Menu()->MoreGamesButton->GetEntity();
        EXPECT_EQ(Shown(more), folder + "/Menu/btn_more_games");
        EXPECT_EQ(PictureOf(more->GetComponent<tw::Button>()->spriteState.pressedSprite.Get()),
                  folder + "/Menu/btn_more_games_pressed");
        Entity* parents = Menu()->GetEntity()->FindChild("Parents");
        ASSERT_NE(parents, nullptr);
        EXPECT_EQ(parents->FindChild("Label")->GetComponent<UIText>()->text, c.parents);
        const tw::Image menu = Render();
        Keep(menu, std::string("menu-") + c.folder);
        EXPECT_TRUE(Near(Pixel(menu, 500, 331), Rgba8{81, 206, 102, 255}, 12)) << "play drawn";

        // Holding the more-games button: the balloon counts in the language's words.
        const Vector3 at = more->GetTransform()->GetPosition();
        // Positions count upwards from the bottom and touches downwards from the top of an 800
        // high screen, hence the flip: a button at y 100 is touched at y 700.
        Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, {at.x, 800 - at.y}));
        // Long enough for the balloon to appear, yet short of the unlock. The finger stays down,
        // because the balloon and the panel after it are both checked within one hold.
        Steps(20);
        auto* balloon = more->GetComponentInChildren<UIChildLockBannerBalloon>();
        ASSERT_NE(balloon, nullptr);
        // Only German, French and Spanish have a suffix picture in their own folder. English, and
        // Japanese with it, use the common picture outside the localized folders.
        const std::string words = c.device == SystemLanguage::German ||
                                          c.device == SystemLanguage::French ||
                                          c.device == SystemLanguage::Spanish
                                      ? folder + "/ChildLock/seconds"
                                      : std::string("ChildLock/Balloon");
        EXPECT_EQ(PictureOf(balloon->Suffix->GetSprite()), words);
        Keep(Render(), std::string("menu-balloon-") + c.folder);
        // Held on, the makers' games open with their title in the language.
        Steps(2 * 60);
        // The touch is released only now, after 20 + 120 = 140 frames, and at the point where it
        // began. An earlier release would end the hold before the panel opens.
        Input::Post(InputEvent::Touch(InputEventType::TouchUp, 0, {at.x, 800 - at.y}));
        Steps(60);
        PopUpBase* panel = PopUpBase::Topmost();
        ASSERT_NE(panel, nullptr);
        Entity* panelTitle = panel->GetEntity()->FindChild("Panel/Title");
        ASSERT_NE(panelTitle, nullptr);
        EXPECT_EQ(panelTitle->GetComponent<UIText>()->text, c.moreGames);
        // The panel is closed and given 60 frames to go, so that the page change below starts from
        // the bare menu.
        panel->Close(nullptr);
        Steps(60);

        // The loading screen's words from its very first frame, then the parents' corner.
        EntryPointBase::NavigationController->NavitageTo(
            Application::GetSceneLink("ParentsCorner"));
        // Exactly one frame: the words must be right as soon as the loading screen appears, and a
        // longer wait could miss a wrong first picture.
        Step();
        EXPECT_EQ(Shown(LoadingWords()), folder + "/Splash/Loading");
        Keep(Render(), std::string("loading-") + c.folder);
        // Gives the page change time to finish. If another page were still active, the cast below
        // would yield null and the assertion would end the test there.
        Steps(90);
        auto* corner =
            dynamic_cast<ParentsCornerPage*>(EntryPointBase::NavigationController->ActivPage());
        ASSERT_NE(corner, nullptr);
        Entity* title = corner->GetEntity()->FindChild("Header/Title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetComponent<UIText>()->text, c.corner);
        // Nothing has been completed in this fresh run, so the page itself shows the text for 0.
        // The other counts are asked of SummaryText directly, which spares storing progress for
        // each.
        EXPECT_EQ(corner->Summary->text, c.summary[0]);
        const int counts[4] = {0, 1, 2, 26};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(corner->SummaryText(counts[i]), c.summary[i]) << counts[i] << " done";
        Keep(Render(), std::string("parents-") + c.folder);
        // Renews the whole fixture between languages, so no loaded picture or static carries over.
        // The calls stay paired with gtest's own: its SetUp serves the first row, and the SetUp
        // after the last row is matched by its final TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(MenuPicturesTest, TheSplashShowsTheTitleOfEachLanguageFromItsFirstFrame) {
    for (const auto& [device, folder] :
         {std::pair{SystemLanguage::English, "English"},
          std::pair{SystemLanguage::German, "German"}, std::pair{SystemLanguage::French, "French"},
          std::pair{SystemLanguage::Spanish, "Spanish"},
          std::pair{SystemLanguage::Japanese, "English"}}) {
        SCOPED_TRACE(folder);
        E().App().SetSystemLanguage(device);
        // Loads the entry scene directly, because StartGame returns only when the splash is
        // already over. LoadSceneNow returns an error text, and an empty one means success.
        ASSERT_EQ(E().Scenes().LoadSceneNow("Application"), "");
        Step();
        auto* splash =
            EntryPointBase::Current->GetEntity()->GetComponentInChildren<SplashScreenPageBase>();
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(Shown(splash->GetEntity()->FindChild("Title")),
                  std::string("LocalizedTextures/") + folder + "/Splash/Title");
        Keep(Render(), std::string("splash-") + folder);
        // 300 frames outlast the splash. After them its component must be gone from below the
        // entry, and the checks that follow show that its pictures left memory too instead of
        // merely being hidden.
        Steps(5 * 60);
        EXPECT_EQ(
            EntryPointBase::Current->GetEntity()->GetComponentInChildren<SplashScreenPageBase>(),
            nullptr);
        EXPECT_FALSE(Resident("Splash/Splash"));
        EXPECT_FALSE(Resident("Splash/Words/Title"));
        EXPECT_FALSE(Resident(std::string("LocalizedTextures/") + folder + "/Splash/Title"));
        TearDown();
        SetUp();
    }
}

// Follows one visit through menu, map, game page and back, asking at each stop which pictures are
// in memory. The stops build on each other, so their order matters.
TEST_F(MenuPicturesTest, LargePicturesStayOnlyWhileShown) {
    StoreProgress(5, 3);
    StartGame();
    // Past the splash its picture is gone; the loading screen's comes with each page change.
    EXPECT_FALSE(Resident("Splash/Splash"));
    EXPECT_FALSE(Resident("Splash/Loading"));
    EXPECT_TRUE(Resident("Menu/Background"));
    // The map's pictures decode on the store's workers while the title shows, so that
    // opening the map decodes nothing.
    WaitForBackgroundLoads();
    EXPECT_EQ(MapPicturesResident(), 8);
    // The count is taken only once no load is pending. A decode still under way would raise it
    // later and make the opening of the map look as if it had decoded something.
    const size_t decodes = E().Assets().Decodes();

    OpenMap();
    EXPECT_EQ(E().Assets().Decodes(), decodes);
    EXPECT_EQ(Shown(Button(5)->LetterImage->GetEntity()), "Map/Letters");
    EXPECT_TRUE(Near(Pixel(Render(), 640, 40), Rgba8{191, 233, 253, 255}, 30)) << "the map's sky";
    TapPixels({150 * kScale, 150 * kScale});  // home
    Steps(2);
    EXPECT_FALSE(Menu()->IsMapShown());
    EXPECT_EQ(Shown(Button(5)->LetterImage->GetEntity()), "<none>") << "the map's slots emptied";
    EXPECT_EQ(MapPicturesResident(), 8) << "kept for the next opening while the page shows";

    OpenMap();
    Steps(30);
    TapPixels(ButtonPixels(5));  // F
    // One frame after the tap the loading picture must already be in memory. After the 90 frames
    // below it must be gone again, together with everything that belonged to the menu.
    Step();
    EXPECT_TRUE(Resident("Splash/Loading"));
    Steps(90);
    ASSERT_EQ(PageName(), "Game Page");
    EXPECT_FALSE(Resident("Splash/Loading"));
    EXPECT_FALSE(Resident("Menu/Background"));
    // All eight go at once when the menu is left, so the game page does not share memory with the
    // map.
    EXPECT_EQ(MapPicturesResident(), 0);
    EXPECT_TRUE(Resident("Letters/F"));

    PressBack();
    Steps(90);
    ASSERT_EQ(PageName(), "Main Menu");
    EXPECT_TRUE(Menu()->IsMapShown());
    // The map is open again on return, so its pictures must be there already, before the wait for
    // background loads below.
    EXPECT_EQ(MapPicturesResident(), 8);
    WaitForBackgroundLoads();
    TapPixels({150 * kScale, 150 * kScale});  // home: the map reopened on return closes
    Steps(2);
    EXPECT_EQ(MapPicturesResident(), 8);
    // What only the game page held went with its scene.
    EXPECT_FALSE(Resident("Letters/F"));
    EXPECT_FALSE(Resident("Animals/Stills/FLAMINGO"));
}

TEST_F(MenuPicturesTest, TheMapsPicturesWaitInTheRendererAndEveryPartShowsThem) {
    StoreProgress(9, 9);  // the map opens on part 2 (I-L)
    // A display from the start, as a window has: headless it is made at the first capture.
    StartGame([this](Application&) { ASSERT_TRUE(Display().UseSoftwareDisplay()); });
    WaitForBackgroundLoads();
    // Plain pointers are enough here: the menu page stays up for the whole test, and it keeps
    // these eight textures loaded.
    std::vector<const Texture*> pictures;
    for (const char* name : {"Map/Scenery0", "Map/Scenery1", "Map/Scenery2", "Map/Scenery3",
                             "Map/Scenery4", "Map/Scenery5", "Map/Letters", "Map/DottedLetters"}) {
        // The cast passes null through, so a picture that is not loaded and an asset of another
        // type both stop at the assertion below.
        const auto* t =
            dynamic_cast<const Texture*>(E().Assets().FindLoaded(name, Texture::StaticType()));
        ASSERT_NE(t, nullptr) << name;
        EXPECT_FALSE(t->HasPixelsInMemory()) << name << ": uploaded ahead, its pixels gone";
        pictures.push_back(t);
    }
    // Names the first texture whose pixels are back in memory, so a failure tells which picture
    // was decoded again. Called after the opening frame and after all swipes.
    auto noneDecoded = [&] {
        for (const Texture* t : pictures)
            if (t->HasPixelsInMemory()) return ::testing::AssertionFailure() << t->GetPath();
        return ::testing::AssertionSuccess();
    };

    OpenMap();
    EXPECT_EQ(Map()->CurrentPartIndex(), 2);
    // Indexed by part and not by the order of visit. The map opens on 2, the swipes go on to 5 and
    // then back to 0, so the slots fill in the order 2, 3, 4, 5, 1, 0.
    std::vector<Image> parts(6);
    parts[2] = Render();
    EXPECT_TRUE(noneDecoded()) << "the opening frame drew from the renderer";
    const int width = 1280;
    for (int part = 3; part < 6; ++part) {
        // 0.4 of 1280 is 512 pixels: the finger goes from x 1000 to 488, and on the way back from
        // 300 to 812. Both paths stay on the screen, and each must turn exactly one part.
        Swipe({1000, 60}, -0.4f * width, 30);
        Settle();
        ASSERT_EQ(Map()->CurrentPartIndex(), part);
        parts[part] = Render();
    }
    // Starts at 4 because the loop above ended on 5. Parts 4, 3 and 2 already have their pictures,
    // so only their index is checked and just 1 and 0 are rendered.
    for (int part = 4; part >= 0; --part) {
        Swipe({300, 60}, 0.4f * width, 30);
        Settle();
        ASSERT_EQ(Map()->CurrentPartIndex(), part);
        if (part < 2) parts[part] = Render();
    }
    EXPECT_TRUE(noneDecoded()) << "no frame decoded a picture";

    // The same parts drawn from pictures read again and uploaded at their draw.
    for (int part = 0; part < 6; ++part) {
        // Reset before each part, so every reference picture is drawn without textures left from
        // an earlier draw. This comes last because it brings pixels back that noneDecoded would
        // report.
        Display().GetDisplay()->ResetRenderer();
        Map()->CenterMap(part, true, nullptr);
        Step();
        const Image want = Render();
        // Samples a grid instead of every pixel: y 40, 230, 420 and 610 with x 40, 340, 640, 940
        // and 1240 make 20 points for each part, compared with a tolerance of 8.
        for (int y = 40; y < 800; y += 190)
            for (int x = 40; x < 1280; x += 300)
                ASSERT_TRUE(Near(Pixel(parts[part], x, y), Pixel(want, x, y), 8))
                    << "part " << part << " at " << x << "," << y;
    }
}

}  // namespace
}  // namespace tw::test
