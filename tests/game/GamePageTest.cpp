// The game page on the shipped game: the application starts, the navigation opens the
// game page with a letter, and the tracing bot plays it through the real input path,
// frame by frame at 60 fps. Progress, the appearing sounds, the cartoons, the next
// letter's arrival, leaving the page, one game's determinism, and the progress a run of
// the game binary leaves for a fresh process. TW_SCREENSHOTS=dir keeps one letter's
// phases as pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "app/EntryPointBase.h"
#include "audio/MediaPlayer.h"
#include "game/CurveHint.h"
#include "game/DragablePoint.h"
#include "game/GamePage.h"
#include "game/LetterAnimationsBase.h"
#include "game/LetterOption.h"
#include "game/LetterSet.h"
#include "game/LetterTask.h"
#include "game/PageOption.h"
#include "game/WordController.h"
#include "menu/OptionsProvider.h"
#include "navigation/NavigationController.h"
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/system/AppServices.h"
#include "platform/system/Preferences.h"
#include "support/EngineTest.h"
#include "support/Screenshots.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;

class GamePageTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(7); }
    void TearDown() override { Shutdown(); }

    void Boot(uint64_t seed) {
        EntryPointBase::ResetRegistryForTests();
        LetterOption::ResetForTests();
        LetterSetOption::ResetForTests();
        PageOption::ResetForTests();
        GamePage::SetAutoplayOption(true);
        EngineOptions o;  // the shipped assets, or a changed copy
        if (assets_) o.assetsFolder = assets_->Path() + "/assets";
        o.randomSeed = seed;
        o.fixedDeltaTime = static_cast<float>(kFrame);
        o.screenWidth = 1280;
        o.screenHeight = 800;
        engine_ = std::make_unique<Engine>(o);
        ASSERT_EQ(engine_->Scenes().LoadSceneNow("Application"), "");
        frame_ = 0;
    }
    void Shutdown() {
        GamePage::SetAutoplayOption(false);
        EntryPointBase::ResetRegistryForTests();
        engine_.reset();
    }

    void Step() {
        engine_->Step(kFrame);
        ++frame_;
        if (onFrame_) onFrame_();
    }
    // Frames stepped until `done` holds; fails the test after `limit` frames.
    bool StepUntil(const std::function<bool()>& done, int limit, const char* what) {
        return test::StepUntil([this] { Step(); }, done, limit, what);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Step();
    }

    std::shared_ptr<NavigationController> Nav() {
        return std::dynamic_pointer_cast<NavigationController>(
            EntryPointBase::NavigationController);
    }
    std::shared_ptr<OptionsProvider> Options() {
        return std::dynamic_pointer_cast<OptionsProvider>(EntryPointBase::Options);
    }
    std::shared_ptr<MediaPlayer> Player() {
        return std::dynamic_pointer_cast<MediaPlayer>(EntryPointBase::MediaPlayer);
    }
    GamePage* Page() {
        auto nav = Nav();
        return nav ? dynamic_cast<GamePage*>(nav->CurrentPage.Get()) : nullptr;
    }

    // Starts the application, waits for its start page and opens the game page with
    // `letter` as the level map does; returns once the page has started its game.
    GamePage* Open(const std::string& letter, const std::function<void()>& beforeGame = {}) {
        if (!StepUntil(
                [&] {
                    return Nav() && Nav()->CurrentPage && Nav()->isStartPageReady &&
                           Nav()->isSplashScreenReady && !Nav()->IsNavigationRan;
                },
                600, "the start page"))
            return nullptr;
        Steps(30);  // the splash's fade
        if (beforeGame) beforeGame();
        PageBaseLink game;
        game.SceneTitle = "Game";
        game.SceneName = "Game";
        game.SceneGuid = "page-game";
        Nav()->NavitageTo(game, std::any(letter));
        if (!StepUntil([&] { return Page() && !Nav()->IsNavigationRan; }, 300, "the game page"))
            return nullptr;
        return Page();
    }
    void GoBack() {
        Nav()->GoBack(std::any());
        StepUntil([&] { return !Nav()->IsNavigationRan && !Page(); }, 300, "the start page again");
    }

    bool CartoonPlaying() {
        GamePage* p = Page();
        return p && p->CurrentCartoon() && p->CurrentCartoon()->timeScale == 1;
    }
    // Plays until the page has moved on to `letter`.
    bool PlayUntilLetter(const std::string& letter, int limit = 2400) {
        return StepUntil([&] { return Page() && Page()->CurrentLetter() == letter; }, limit,
                         ("the letter " + letter).c_str());
    }

    tw::Image Capture() {
        DisplayModule::Of(*engine_).CaptureNextFrame();
        Step();
        return DisplayModule::Of(*engine_).LastCapture();
    }

    // A digest of the page: every object's name, activity, world place and scale and the
    // sprite colours, the letter, the stored progress and the frame.
    uint64_t PageHash() {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](uint64_t v) {
            h ^= v;
            h *= 1099511628211ull;
        };
        auto mixF = [&](float f) { mix(static_cast<uint64_t>(std::llround(f * 1000.0f))); };
        std::function<void(Entity*)> walk = [&](Entity* e) {
            for (char c : e->GetName())
                mix(static_cast<uint8_t>(c));
            mix(e->ActiveSelf());
            const Vector3 p = e->GetTransform()->GetPosition();
            const Vector3 s = e->GetTransform()->GetLocalScale();
            mixF(p.x), mixF(p.y), mixF(s.x), mixF(s.y);
            if (auto* r = e->GetComponent<SpriteRenderer>()) mixF(r->color.a);
            for (size_t i = 0; i < e->ChildCount(); ++i)
                walk(e->GetChild(i));
        };
        for (Entity* root : Page()->GetEntity()->GetScene()->GetRootObjects())
            walk(root);
        for (char c : Page()->CurrentLetter())
            mix(static_cast<uint8_t>(c));
        mix(Options()->OpenLevels());
        mix(Options()->CompletedLevels());
        mix(frame_);
        return h;
    }

    // A copy of the shipped assets to change, made by CopyAssets.
    void CopyAssets() {
        assets_ = std::make_unique<TempDir>();
        assets_->LinkCopy(TW_ASSETS_DIR, "assets");
    }

    std::unique_ptr<TempDir> assets_;
    std::unique_ptr<Engine> engine_;
    long frame_ = 0;
    std::function<void()> onFrame_;
};

// The first letter stands at full size at once on its background; progress is stored as
// the letter starts and completes; the next letter grows in over 3 s while the
// background cross-fades over 2.4 s.
TEST_F(GamePageTest, CAtOpenLevelsFiveSavesProgressThenDGrowsInWithTheCrossFade) {
    GamePage* page = Open("C", [&] {
        Options()->SetOpenLevels(5);
        Options()->SetCompletedLevels(2);
    });
    ASSERT_NE(page, nullptr);
    LetterTask* c = page->CurrentLetterTask();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(page->CurrentLetter(), "C");
    EXPECT_EQ(Options()->LastOpenLevel(), 3);
    EXPECT_FLOAT_EQ(c->GetEntity()->GetTransform()->GetLocalScale().x, 1.5f);
    EXPECT_EQ(page->Background1->sprite.Get(), c->BackgroundSprite.Get());
    EXPECT_FLOAT_EQ(page->Background2->color.a, 0.0f);
    EXPECT_EQ(c->GetEntity()->GetParent(), page->ItemsParent.Get());
    EXPECT_TRUE(c->WordController->LetterAnimation);

    ASSERT_TRUE(
        StepUntil([&] { return Options()->CompletedLevels() == 3; }, 1500, "C to complete"));
    EXPECT_EQ(Options()->LastOpenLevel(), 3);
    EXPECT_EQ(Options()->OpenLevels(), 5);  // only upwards
    EXPECT_FALSE(page->DraggablePoint->IsListenPointers);
    ASSERT_NE(page->CurrentCartoon(), nullptr);
    EXPECT_EQ(page->CartoonObject()->GetName(), "CAT");
    EXPECT_FLOAT_EQ(page->CurrentCartoon()->timeScale, 0.0f);  // frozen and invisible
    EXPECT_FLOAT_EQ(page->CurrentCartoon()->GetAlpha(), 0.0f);

    ASSERT_TRUE(StepUntil([&] { return CartoonPlaying(); }, 900, "the cartoon"));
    EXPECT_FLOAT_EQ(page->CurrentCartoon()->GetAlpha(), 1.0f);
    EXPECT_FALSE(c->LetterSprite->IsEnabled());
    EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::NeverSleep);
    ASSERT_TRUE(Player()->EffectsChannel()->GetClip());
    EXPECT_EQ(Player()->EffectsChannel()->GetClip()->GetName(), "C");

    ASSERT_TRUE(PlayUntilLetter("D", 600));
    LetterTask* d = page->CurrentLetterTask();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(page->CartoonObject(), nullptr);
    EXPECT_EQ(Screen::GetSleepTimeout(), 0);
    EXPECT_NEAR(d->GetEntity()->GetTransform()->GetLocalScale().x, 1.0f, 0.05f);  // grows from 1
    Steps(72);  // 1.2 s: half the cross-fade
    EXPECT_NEAR(page->Background2->color.a, 0.5f, 0.05f);
    EXPECT_EQ(page->Background2->sprite.Get(), d->BackgroundSprite.Get());
    EXPECT_NE(page->Background1->sprite.Get(), d->BackgroundSprite.Get());
    Steps(76);
    EXPECT_EQ(page->Background1->sprite.Get(), d->BackgroundSprite.Get());
    EXPECT_GT(std::abs(d->GetEntity()->GetTransform()->GetLocalScale().x - 1.5f), 1e-3f);
    Steps(40);  // past 3 s
    EXPECT_NEAR(d->GetEntity()->GetTransform()->GetLocalScale().x, 1.5f, 1e-4);
    EXPECT_EQ(Options()->LastOpenLevel(), 3);  // written again when D completes
}

// A letter without its cartoon goes straight on to the next, whose background still
// cross-fades in: the cross-fade must not ride on the still's finished storyboard.
TEST_F(GamePageTest, WithoutACartoonTheNextLetterStillGetsItsOwnBackground) {
    Shutdown();
    CopyAssets();
    std::filesystem::remove(assets_->Path() +
                            "/assets/Resources/Prefabs/Cartoons/CAT.template.json");
    Boot(7);
    GamePage* page = Open("C");
    ASSERT_NE(page, nullptr);
    LogCapture log;
    ASSERT_TRUE(PlayUntilLetter("D"));
    EXPECT_TRUE(log.ContainsFragment("the cartoon \"Prefabs/Cartoons/CAT\" did not load"));
    LetterTask* d = page->CurrentLetterTask();
    ASSERT_NE(d, nullptr);
    Steps(160);  // past the 2.4 s cross-fade
    EXPECT_EQ(page->Background1->sprite.Get(), d->BackgroundSprite.Get());
}

TEST_F(GamePageTest, AfterZComesA) {
    GamePage* page = Open("Z");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(PlayUntilLetter("A"));
    EXPECT_EQ(Options()->OpenLevels(), 26);
    EXPECT_EQ(Options()->LastOpenLevel(), 26);
    EXPECT_EQ(page->PatternObject()->GetName().substr(0, 1), "A");
}

// The animal-appearing sounds run 1 .. 9 over the visit and start again with 1.
TEST_F(GamePageTest, TheTenthLetterPlaysAppearingSoundOneAgain) {
    std::vector<int> heard;
    std::vector<bool> was(10, false);
    onFrame_ = [&] {
        auto player = Player();
        if (!player) return;
        for (int n = 1; n <= 9; ++n) {
            auto it = player->NameSoundMap.find("Effects/Appearing/Appearing" + std::to_string(n));
            const bool now =
                it != player->NameSoundMap.end() && it->second && it->second->IsPlaying();
            if (now && !was[n]) heard.push_back(n);
            was[n] = now;
        }
    };
    GamePage* page = Open("A");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(StepUntil([&] { return heard.size() >= 10; }, 10 * 1500, "ten letters"));
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 1}));
    EXPECT_EQ(page->ApearingSoundCounter(), 2);
    onFrame_ = {};
    // Only the letter in hand keeps its voice-overs cached, not the ten before it.
    int voiceOvers = 0;
    for (const auto& [name, source] : Player()->NameSoundMap)
        voiceOvers += name.starts_with("VoiceOvers.");
    EXPECT_LE(voiceOvers, 2);
}

// The letter's name is said in the interface language where its clip is shipped (Z has
// one form there); the animal's name stays the word on screen; a language the game is
// not made in hears English.
TEST_F(GamePageTest, TheLetterNameIsSaidInTheInterfaceLanguage) {
    struct Case {
        SystemLanguage device;
        const char* letter;
        const char* letterName;
    };
    // No other language's clips are shipped yet: a copy of the assets gets a German A and
    // a Spanish Z, while French has none and falls back to English like an unsupported one.
    Shutdown();
    CopyAssets();
    const std::string names = assets_->Path() + "/assets/Resources/Sounds/VoiceOvers.LetterNames/";
    for (const auto& [language, letter] : {std::pair{"German", "A"}, std::pair{"Spanish", "Z"}}) {
        std::filesystem::create_directories(names + language);
        std::filesystem::copy_file(std::string(TW_ASSETS_DIR) +
                                       "/Resources/Sounds/VoiceOvers.LetterNames/" + letter +
                                       ".ogg",
                                   names + language + "/" + letter + ".ogg");
    }
    for (const Case& c : {Case{SystemLanguage::German, "A", "VoiceOvers.LetterNames/German/A"},
                          Case{SystemLanguage::Spanish, "Z", "VoiceOvers.LetterNames/Spanish/Z"},
                          Case{SystemLanguage::French, "A", "VoiceOvers.LetterNames/A"},
                          Case{SystemLanguage::Italian, "A", "VoiceOvers.LetterNames/A"}}) {
        SCOPED_TRACE(c.letterName);
        Shutdown();
        Boot(7);
        engine_->App().SetSystemLanguage(c.device);
        ASSERT_NE(Open(c.letter), nullptr);
        std::vector<std::string> said;
        ASSERT_TRUE(StepUntil(
            [&] {
                said.clear();
                for (const auto& [name, source] : Player()->NameSoundMap)
                    if (name.starts_with("VoiceOvers.")) said.push_back(name);
                return said.size() >= 2;
            },
            1500, "the voice-overs"));
        std::sort(said.begin(), said.end());
        const std::string animal =
            std::string("VoiceOvers.AnimalNames/") + (c.letter[0] == 'Z' ? "Z_british" : c.letter);
        EXPECT_EQ(said, (std::vector<std::string>{animal, c.letterName}));
    }
}

// Leaving restores the sleep timeout (0 before any cartoon), stops the sounds and the
// task, and releases the letter and the cartoon.
TEST_F(GamePageTest, LeavingDuringTheCartoonAndBeforeAnyCartoon) {
    enum class When { Tracing, VoiceOvers, Cartoon };
    struct Case {
        const char* name;
        When when;
    };
    for (const Case& c :
         {Case{"during the cartoon", When::Cartoon}, Case{"before any cartoon", When::Tracing},
          Case{"during the voice-overs", When::VoiceOvers}}) {
        SCOPED_TRACE(c.name);
        Shutdown();
        Boot(7);
        GamePage* page = Open("B");
        ASSERT_NE(page, nullptr);
        if (c.when == When::Cartoon) {
            ASSERT_TRUE(StepUntil([&] { return CartoonPlaying(); }, 2400, "the cartoon"));
            EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::NeverSleep);
            EXPECT_TRUE(Player()->EffectsChannel()->IsPlaying());
        } else if (c.when == When::VoiceOvers) {
            ASSERT_TRUE(StepUntil([&] { return Options()->CompletedLevels() == 1; }, 2400,
                                  "the letter to complete"));
        } else {
            Steps(20);
            Screen::SetSleepTimeout(SleepTimeout::SystemSetting);
        }
        Ref<Entity> pattern = page->PatternObject();
        Ref<Entity> cartoon = page->CartoonObject();
        GoBack();
        EXPECT_EQ(Screen::GetSleepTimeout(), 0);
        EXPECT_FALSE(Player()->EffectsChannel()->IsPlaying());
        for (const auto& [name, source] : Player()->NameSoundMap)
            EXPECT_FALSE(source && source->IsPlaying()) << name;
        EXPECT_FALSE(pattern);
        EXPECT_FALSE(cartoon);
        // Nothing of the game goes on on the page it went back to.
        Steps(8 * 60);
        EXPECT_FALSE(Player()->EffectsChannel()->IsPlaying());
        for (const auto& [name, source] : Player()->NameSoundMap)
            EXPECT_FALSE(name.starts_with("Effects/Appearing") && source && source->IsPlaying())
                << name;
        EXPECT_EQ(Options()->CompletedLevels(), c.when == When::Tracing ? 0 : 1);
    }
}

// One seed replays one game exactly; another seed plays another.
TEST_F(GamePageTest, ThreeLettersPlayTheSameForOneSeedAndDifferentlyForAnother) {
    auto play = [&](uint64_t seed) {
        Shutdown();
        Boot(seed);
        GamePage* page = Open("K");
        if (!page) return uint64_t{0};
        StepUntil([&] { return Page()->LettersPlayed() == 3; }, 3 * 1500, "three letters");
        return PageHash();
    };
    const uint64_t first = play(11);
    EXPECT_EQ(play(11), first);
    EXPECT_NE(play(12), first);
}

// The next letter loads in the background while the cartoon plays, and the cartoon's end
// takes it, waiting for what is still loading: the same game whether the loads finished
// long before (here the frames wait for them) or not at all, nothing decoded twice, and
// nothing decoded at the letter change when they were in time.
TEST_F(GamePageTest, BackgroundLoadsEarlyOrLateGiveTheSameGame) {
    struct Run {
        uint64_t hash = 0;
        size_t decodes = 0, changeDecodes = 0;
    };
    auto play = [&](bool waitForLoads) {
        Run run;
        Shutdown();
        Boot(11);
        size_t before = 0;
        int played = 0;
        onFrame_ = [&] {
            GamePage* page = Page();
            if (!page) return;
            AssetStore& store = engine_->Assets();
            if (page->LettersPlayed() != played) {
                played = page->LettersPlayed();
                run.changeDecodes += store.Decodes() - before;
            }
            if (waitForLoads && CartoonPlaying()) {
                for (int i = 0; i < 5000 && store.PendingLoads() > 0; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    store.ProcessAsyncLoads();
                }
            }
            before = store.Decodes();
        };
        if (!Open("K")) return run;
        StepUntil([&] { return Page()->LettersPlayed() == 2; }, 2 * 1500, "two letters");
        onFrame_ = {};
        run.hash = PageHash();
        // The third letter's loads have begun; counted once all are in, however slow the
        // workers are.
        AssetStore& store = engine_->Assets();
        for (int i = 0; i < 20000 && store.PendingLoads() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            store.ProcessAsyncLoads();
        }
        run.decodes = store.Decodes();
        return run;
    };
    const Run early = play(true);
    const Run late = play(false);
    EXPECT_NE(early.hash, 0u);
    EXPECT_EQ(early.hash, late.hash);
    EXPECT_EQ(early.decodes, late.decodes);
    EXPECT_EQ(early.changeDecodes, 0u);
}

// A page not shown holds no large picture: back on the start page, the game's
// backgrounds, still pictures and letter pictures are out of the store.
TEST_F(GamePageTest, BackOnTheStartPageNoPictureOfTheGameIsLoaded) {
    GamePage* page = Open("A");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(StepUntil([&] { return CartoonPlaying(); }, 2400, "the cartoon"));
    Steps(60);  // the next letter's pictures load meanwhile
    GoBack();
    AssetStore& store = engine_->Assets();
    // The loads the page left running arrive in their own time.
    for (int i = 0; i < 5000 && store.PendingLoads() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    Steps(2);
    for (const char* picture :
         {"Backgrounds/meadow", "Backgrounds/river", "Animals/Stills/ANTELOPE",
          "Animals/Stills/BEAVER", "Letters/A", "Letters/B"}) {
        EXPECT_EQ(store.FindLoaded(picture, Texture::StaticType()), nullptr) << picture;
    }
}

// A letter's phases, drawn: tracing, the pattern half grown, the word, the still picture,
// the cartoon, the next letter growing in.
TEST_F(GamePageTest, OneLettersPhasesOnScreen) {
    GamePage* page = Open("F");
    ASSERT_NE(page, nullptr);
    auto* pen = page->DraggablePoint.Get();
    ASSERT_TRUE(StepUntil([&] { return pen->T > 0.1f; }, 600, "the bot to trace"));
    Keep(Capture(), "game-1-tracing");
    ASSERT_TRUE(StepUntil([&] { return pen->T > 0.5f; }, 600, "half the stroke"));
    Keep(Capture(), "game-2-pattern-half-grown");
    LetterTask* task = page->CurrentLetterTask();
    ASSERT_TRUE(
        StepUntil([&] { return !task->IsTracing() && !pen->IsListenPointers; }, 1500, "the word"));
    Steps(90);
    Keep(Capture(), "game-3-word");
    ASSERT_TRUE(StepUntil([&] { return task->NextAnimalPreview->color.a > 0.9f; }, 900,
                          "the still picture"));
    const tw::Image still = Capture();
    Keep(still, "game-4-still");
    ASSERT_TRUE(StepUntil([&] { return CartoonPlaying(); }, 300, "the cartoon"));
    Steps(60);
    const tw::Image cartoon = Capture();
    Keep(cartoon, "game-5-cartoon");
    EXPECT_GT(still.width, 0);
    ASSERT_TRUE(PlayUntilLetter("G", 600));
    Steps(60);
    Keep(Capture(), "game-6-next-letter-growing");
}

// A run of the game binary on a data folder of its own plays C, D and E; this process
// reads what it stored.
TEST(GameProcessTest, ThreeLettersPlayedByTheGameAreReadBackByAFreshProcess) {
    TempDir data;
    const std::string command = "XDG_DATA_HOME='" + data.Path() + "' SDL_AUDIODRIVER=dummy '" +
                                TW_TRACEWILD_BINARY +
                                "' --headless --seed 5 --page Game --letter C --autoplay "
                                "--frames 3400 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path store = fs::path(data.Path()) / "tracewild" / "preferences.db";
    ASSERT_TRUE(fs::exists(store));
    Preferences prefs(store.string());
    EXPECT_EQ(prefs.GetInt("CompletedLevelsValue"), 3);
    EXPECT_EQ(prefs.GetInt("OpenLevelsValue"), 5);
    EXPECT_EQ(prefs.GetInt("LastOpenLevelValue"), 5);
    EXPECT_EQ(prefs.GetString("OpenLevelsType"), "Int");
}

// A letter on each of the six backgrounds, drawn: its dark edge stands in the frame
// (the contrast itself is measured by the content checks).
TEST_F(GamePageTest, ALetterOnEachBackground) {
    for (const char* letter : {"A", "B", "C", "Q", "L", "U"}) {
        SCOPED_TRACE(letter);
        ASSERT_NE(Open(letter), nullptr);
        Steps(420);  // grown in and traced for a while
        const tw::Image frame = Capture();
        int edge = 0;
        for (int y = 0; y < frame.height; y += 2)
            for (int x = 0; x < frame.width; x += 2) {
                const Rgba8 p = frame.At(x, y);
                edge += std::abs(p.r - 0x3D) + std::abs(p.g - 0x2B) + std::abs(p.b - 0x1F) < 30;
            }
        EXPECT_GT(edge, 500) << "the letter's edge drawn";
        Keep(frame, std::string("background-") + letter);
        Shutdown();
        Boot(7);
    }
}

// A small letter plays as its capital does: its own object and picture, the capital's
// animal and cartoon, the name in small letters; progress goes to the small letters'
// keys only, and z is followed by a.
TEST_F(GamePageTest, ASmallLetterPlaysItsCapitalsAnimalAndKeepsItsOwnProgress) {
    GamePage* page = Open("Small/z");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PatternObject()->GetName(), "z");
    auto* pen = page->DraggablePoint.Get();
    ASSERT_TRUE(StepUntil([&] { return pen->T > 0.3f; }, 600, "the bot to trace"));
    Keep(Capture(), "small-1-tracing");
    LetterTask* task = page->CurrentLetterTask();
    ASSERT_TRUE(
        StepUntil([&] { return !task->IsTracing() && !pen->IsListenPointers; }, 1500, "the word"));
    Steps(90);
    Keep(Capture(), "small-2-word");
    ASSERT_TRUE(StepUntil([&] { return CartoonPlaying(); }, 900, "the cartoon"));
    EXPECT_EQ(page->CartoonObject()->GetName(), "ZEBRA");
    ASSERT_TRUE(PlayUntilLetter("Small/a"));
    EXPECT_EQ(Options()->OpenLevels("Small"), 26);
    EXPECT_EQ(Options()->LastOpenLevel("Small"), 26);
    EXPECT_EQ(Options()->CompletedLevels("Small"), 1);
    EXPECT_TRUE(Options()->HasSticker("Small", 'z'));
    EXPECT_EQ(Options()->OpenLevels(), 0) << "the capitals untouched";
    EXPECT_EQ(Options()->LastOpenLevel(), 0);
    EXPECT_EQ(Options()->CompletedLevels(), 0);
    EXPECT_EQ(Options()->Stickers(OptionsProvider::CapitalsStickers), "");
}

// A number counts its animals, one by one, then the next number comes; zero shows an
// empty meadow with its name.
TEST_F(GamePageTest, ANumberCountsItsAnimalsThenTheNextNumberComes) {
    struct Case {
        const char* number;
        int animals;
        const char* next;
    };
    for (const Case& c : {Case{"Numbers/3", 3, "Numbers/4"}, Case{"Numbers/0", 0, "Numbers/1"},
                          Case{"Numbers/9", 9, "Numbers/0"}}) {
        SCOPED_TRACE(c.number);
        GamePage* page = Open(c.number);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(
            StepUntil([&] { return page->CountedObject() != nullptr; }, 3000, "the counting"));
        EXPECT_EQ(page->CartoonObject(), nullptr);
        // One animal after another.
        int shown = 0, most = 0, allAt = -100;
        for (int f = 0; f < 60 * 12 && page->CountedObject(); ++f) {
            Step();
            if (!page->CountedObject()) break;
            shown = 0;
            Entity* group = page->CountedObject();
            for (size_t i = 0; i < group->ChildCount(); ++i)
                shown += group->GetChild(i)->GetTransform()->GetLocalScale().x > 0.2f;
            EXPECT_GE(shown, most) << "none goes again while counting";
            if (shown > most) {
                EXPECT_EQ(shown, most + 1) << "one at a time";
                most = shown;
                if (most == c.animals) allAt = f;
            }
            // The last one settled.
            if (f == allAt + 25 && std::string(c.number) == "Numbers/3")
                Keep(Capture(), "numbers-3-counted");
            if (most == 0 && f == 60 && c.animals == 0) Keep(Capture(), "numbers-0-meadow");
        }
        EXPECT_EQ(most, c.animals);
        ASSERT_TRUE(PlayUntilLetter(c.next, 600));
        EXPECT_EQ(Options()->CompletedLevels("Numbers"), 1);
        EXPECT_EQ(Options()->CompletedLevels(), 0) << "the capitals untouched";
        Shutdown();
        Boot(7);
    }
}

// tracewild --set small --page Game --letter a: the page opened without a letter plays
// the chosen set's.
TEST_F(GamePageTest, TheSetChosenAtStartUpIsPlayedWhenNoLetterIsGiven) {
    struct Case {
        const char* set;
        const char* letter;
        const char* expected;
    };
    for (const Case& c : {Case{"small", "a", "Small/a"}, Case{"numbers", "7", "Numbers/7"},
                          Case{"small", "", "Small/a"}, Case{"capitals", "k", "K"},
                          Case{"numbers", "b", "Numbers/0"}}) {
        SCOPED_TRACE(std::string(c.set) + " " + c.letter);
        ASSERT_TRUE(LetterSetOption::Set(c.set));
        if (*c.letter) {
            ASSERT_TRUE(LetterOption::Set(c.letter));
        }
        GamePage* page = Open("");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->CurrentLetter(), c.expected);
        ASSERT_NE(page->CurrentLetterTask(), nullptr);
        Shutdown();
        Boot(7);
    }
}

}  // namespace
}  // namespace tw::test
