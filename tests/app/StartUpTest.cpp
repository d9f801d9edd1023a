// The entry component's start-up: what it builds on creation and on its first frame,
// when the app counts as started (with and without the splash), the splash's fade, the
// return-from-store action, the quality step, the launch count across two real runs of
// the game, and the shipped game from splash to the menu, a letter and back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "audio/MediaPlayer.h"
#include "demos/DemoSceneTest.h"
#include "menu/MainMenuPage.h"
#include "menu/OptionsProvider.h"
#include "navigation/NavigationController.h"
#include "navigation/PageBase.h"
#include "navigation/SplashScreenPage.h"
#include "notifications/CustomRateThisAppHelper.h"
#include "notifications/NewsHelper.h"
#include "notifications/NotifyManager.h"
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/display/Input.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "platform/system/AppServices.h"
#include "platform/system/Preferences.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/PageScenes.h"
#include "support/ScreenTest.h"
#include "ui/ImagePopUpBase.h"
#include "ui/InputPopUpBase.h"
#include "ui/PopUpBase.h"
#include "ui/SimpleImagePopUpBase.h"
#include "ui/TextPopUpBase.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// Steps the entry component by hand through small scenes and templates written here, so that
// start-up moments can be checked on the engine's clock. SetUp writes the resources, LoadApp
// writes and loads the entry scene and hooks AppStarted, and RunUntil then steps while that
// handler fills startedAt_. The entry keeps its services in static members, so a test that loads
// the app repeatedly pairs Restart with ResetRegistryForTests between loads. The later tests leave
// this fixture: two start the built program as a separate process on a folder of their own, and
// the last ones drive the shipped scenes by taps, back presses and rendered pixels.
class StartUpTest : public EngineTest {
protected:
    // Both templates have to be in place before LoadApp, whose scene refers to them by name. The
    // page wait of 1 second is a default: a test that needs another calls WritePages again before
    // it loads the app.
    void SetUp() override {
        EngineTest::SetUp();
        WriteResource("Prefabs/Loading.template.json", LoadingTemplateJson());
        WriteResource("Prefabs/Splash.template.json", SplashTemplateJson());
        WritePages("1");
    }
    // The registry is cleared after the base has taken the engine down, so no static service
    // pointer from this test is left for the next one.
    void TearDown() override {
        EngineTest::TearDown();
        EntryPointBase::ResetRegistryForTests();
    }
    // startWait is pasted into the JSON as it stands, so it must be the text of a JSON number,
    // such as "5". Start gets the wait; Other is written without one.
    void WritePages(const std::string& startWait) {
        WriteScene("Start",
                   PageSceneJson("Start", "SimplePage", R"("WaitTimeLoadScreen": )" + startWait));
        WriteScene("Other", PageSceneJson("Other", "SimplePage"));
    }
    // fields holds extra JSON members for the entry component, without a leading comma: the comma
    // is added here when there are any. The result is null if the scene, its root or the component
    // is missing, so callers assert on it before going on.
    Application* LoadApp(const std::string& fields = "", const std::string& children = "") {
        WriteScene("App", AppSceneJson(
                              {"Start", "Other"},
                              R"("LoadingSplashScreenTemplate": {"template": "Prefabs/Loading"})" +
                                  (fields.empty() ? "" : ", " + fields),
                              children));
        // LoadSceneNow returns an error text, empty on success; comparing it with "" prints the
        // reason when a load fails.
        EXPECT_EQ(E().Scenes().LoadSceneNow("App"), "");
        Scene* scene = E().Scenes().GetSceneByName("App");
        Entity* root = scene ? scene->FindRoot("App") : nullptr;
        Application* app = root ? root->GetComponent<Application>() : nullptr;
        if (app) {
            // Hooked after the load has returned, so a start raised during the load itself would
            // not be recorded; the tests rely on the start coming in a later Step.
            app->AppStarted += [this] { startedAt_.push_back(Time::RealtimeSinceStartup()); };
        }
        return app;
    }
    // Null until the first frame has made the controller, and also while no page is current, so it
    // can be polled from the very first step.
    PageBase* Page() {
        auto* nav = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
        return nav ? nav->CurrentPage.Get() : nullptr;
    }
    // Seconds from the start at which the start page reported itself loaded.
    template <class F>
    double RunUntil(F done, double limitSeconds = 10) {
        // The limit is a moment on the engine's clock, not a span from the call: RunUntil(done,
        // 9.0) called at second 5 runs for at most 4 more. If done never holds, the time returned
        // is the limit or just past it, and the callers' time checks fail on that.
        while (!done() && Time::RealtimeSinceStartup() < limitSeconds)
            Step();
        return Time::RealtimeSinceStartup();
    }

    // One entry for each AppStarted. Its size therefore shows a second start, and it outlives
    // Restart, so a test that loops has to clear it.
    std::vector<double> startedAt_;
};

TEST_F(StartUpTest, CreationBuildsTheServicesBeforeAnyPageShows) {
    // Stored before the load, because the entry counts the launch while it is created: 4 becomes
    // 5.
    OptionsProvider().SetLaunchCount(4);
    Application* app =
        LoadApp("", R"({"name": "Stray Page", "components": [{"type": "SimplePage"}]})");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(EntryPointBase::Options->LaunchCount(), 5);
    EXPECT_EQ(E().Scenes().SceneCount(), 1u);  // no page scene yet
    EXPECT_EQ(E().App().TargetFrameRate(), 60);
    const auto loader = EntryPointBase::ResourcesLoader;
    ASSERT_NE(loader, nullptr);
    // Runs two creation steps a second time; the pointer compared below shows that neither
    // replaces the loader already made.
    app->InitResourcesLoader();
    app->OnValidate();
    EXPECT_EQ(EntryPointBase::ResourcesLoader, loader);  // made once per process
    EXPECT_NE(app->InitAppNotifyManager, nullptr);
    EXPECT_NE(app->PromoNotifyManager, nullptr);
    EXPECT_NE(app->InitAppNotifyManager, app->PromoNotifyManager);
    ASSERT_NE(app->AppMediaPlayer, nullptr);
    EXPECT_EQ(EntryPointBase::MediaPlayer, app->AppMediaPlayer);
    EXPECT_NE(app->NativePlugin, nullptr);
    // Pages under the entry are collected and switched off.
    EXPECT_FALSE(app->GetEntity()->FindChild("Stray Page")->ActiveSelf());
    // The loading screen and the controller come with the first frame.
    EXPECT_FALSE(EntryPointBase::Loading);
    EXPECT_EQ(EntryPointBase::NavigationController, nullptr);
    // One step is the first frame. The checks before it see the state after creation alone, so
    // moving it up would hide a service that is made too early or too late.
    Step();
    ASSERT_TRUE(EntryPointBase::Loading);
    EXPECT_FALSE(EntryPointBase::Loading->ActiveSelf());
    EXPECT_NE(dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get()),
              nullptr);
}

// The news switch decides both the registration and the fetch of the first frame.
TEST_F(StartUpTest, TheNewsSwitchRegistersTheNewsHelperAndFetchesTheFeedOnTheFirstFrame) {
    // The server answers at /b/s/, which is made of the BuildName and ShortName passed to LoadApp
    // below; a change to either has to be made in both places.
    const std::string feed =
        R"({"id": "1", "type": "text", "data": {"ok_button": {"action": "https://a.example"}}})";
    LoopbackServer server({{"/b/s/notification.json", {"200 OK", "", feed, -1, 0}}});
    // The round without news goes first because the server and its request count live across both
    // rounds: 0 is expected, then 1. The other way round, the count of 1 would still stand when 0
    // is expected.
    for (const bool news : {false, true}) {
        SCOPED_TRACE(news);
        Restart();
        EntryPointBase::ResetRegistryForTests();
        Application* app =
            LoadApp(std::string(R"("NewsNotify": )") + (news ? "true" : "false") +
                    R"(, "BuildName": "b", "ShortName": "s", "NewsUrl": ")" + server.Url() + "\"");
        ASSERT_NE(app, nullptr);
        const auto& list = app->PromoNotifyManager->Notifies;
        // With news the list is the news helper followed by the rating helper; without it the
        // rating helper stands alone. The last entry is thus the rating helper in both rounds.
        ASSERT_EQ(list.size(), news ? 2u : 1u);
        EXPECT_EQ(list[0] == NewsHelper::Instance(), news);
        const auto& last = *list.back();
        EXPECT_EQ(typeid(last), typeid(CustomRateThisAppHelper));
        // The fetch goes over a real socket and takes real time, which engine steps do not wait
        // for. Hence a wall-clock deadline of 5 seconds and a short sleep between steps.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (news && !NewsHelper::Instance()->IsFetchOver &&
               std::chrono::steady_clock::now() < until) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Extra frames after the fetch, so that a repeated request, or a first one with news off,
        // has a chance to show in the count.
        Steps(5);
        EXPECT_EQ(server.Requests(), news ? 1 : 0);
        EXPECT_EQ(NewsHelper::Instance()->IsFetched, news);
    }
}

TEST_F(StartUpTest, TheMuteFlagsFollowTheStoredSwitches) {
    // The two switches get opposite values in each round, so that flags swapped by mistake would
    // fail. With sounds false, music is true: the player must be muted and its music not.
    for (bool sounds : {false, true}) {
        SCOPED_TRACE(sounds);
        OptionsProvider options;
        // Stored before LoadApp, since the flags are checked straight after the load with no frame
        // in between.
        options.SetPlaySounds(sounds);
        options.SetPlayBackgroundMusic(!sounds);
        Application* app = LoadApp();
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(app->AppMediaPlayer->IsMuted(), !sounds);
        EXPECT_EQ(app->AppMediaPlayer->IsMusicMuted(), sounds);
        Restart();
        EntryPointBase::ResetRegistryForTests();
    }
}

// When the app counts as started: the start page ready, and the splash time over.
TEST_F(StartUpTest, TheAppStartsOnceWhenTheStartPageAndTheSplashAreBothReady) {
    struct Case {
        bool splash;
        const char* pageWait;
        double startsAt;  // seconds
    };
    // The start falls at the later of the page's wait and the splash's 3.5 seconds: a wait of 1
    // gives 1.0 without a splash and 3.5 with one, while a wait of 5 outlasts the splash and gives
    // 5.0.
    const Case cases[] = {{false, "1", 1.0}, {true, "1", 3.5}, {true, "5", 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.splash ? "splash, page wait " : "no splash, page wait ") +
                     c.pageWait);
        WritePages(c.pageWait);
        Application* app = LoadApp(
            c.splash
                ? R"("ShowSplashScreen": true, "SplashScreenTemplate": {"template": "Prefabs/Splash"})"
                : "");
        ASSERT_NE(app, nullptr);
        auto* splash = app->GetEntity()->GetComponentInChildren<SplashScreenPage>();
        ASSERT_EQ(splash != nullptr, c.splash);
        // The splash destroys itself during the run. The Ref then turns false, where the plain
        // pointer would dangle.
        Ref<SplashScreenPage> splashRef = splash;
        // Stops in the frame the start page becomes active; with a splash the app has not
        // necessarily started by then.
        const double ready = RunUntil([&] { return Page() && Page()->IsActiv; });
        if (!c.splash) {
            ASSERT_EQ(startedAt_.size(), 1u);  // in the frame the page reported itself
            // Equal to the last bit, not merely near: both times are read from the clock of the
            // same frame.
            EXPECT_DOUBLE_EQ(startedAt_[0], ready);
        }
        bool opaque = true;  // the splash up to the start
        // Looks at the splash before each step for as long as the app has not started; the alpha
        // is left out after that because the fade is then allowed to lower it. Without a splash
        // the start is already recorded, so this returns at once and opaque stays true.
        const double started = RunUntil([&] {
            if (startedAt_.empty() && splashRef)
                opaque = opaque && splashRef->CanvasGroup->alpha == 1.0f;
            return !startedAt_.empty();
        });
        // The start may come up to 0.1 seconds late, which leaves room for whole frames, but not
        // early.
        EXPECT_GE(started, c.startsAt);
        EXPECT_LT(started, c.startsAt + 0.1);
        EXPECT_TRUE(opaque);
        if (c.splash) {
            ASSERT_TRUE(splashRef);
            const double gone = RunUntil([&] { return !splashRef; });
            EXPECT_NEAR(gone - started, 0.3, 0.05);
        }
        // Runs on to second 9 with a condition that never holds, to catch a second start. The
        // latest case starts at 5.0 and loses its splash near 5.3, so more than 3 seconds are
        // still watched.
        RunUntil([] { return false; }, 9.0);
        EXPECT_EQ(startedAt_.size(), 1u);
        Restart();
        EntryPointBase::ResetRegistryForTests();
        // Left filled, it would make the next round look started before its first step.
        startedAt_.clear();
    }
}

TEST_F(StartUpTest, ASplashWithoutItsComponentIsReportedAndTheAppStillStarts) {
    // Capturing begins before LoadApp, since the error is expected during the load.
    LogCapture log;
    Application* app = LoadApp(
        R"("ShowSplashScreen": true, "SplashScreenTemplate": {"template": "Prefabs/Loading"})");
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(log.ContainsFragment("SplashScreenTemplate has no splash screen component"));
    const double started = RunUntil([&] { return !startedAt_.empty(); });
    // The page's wait of 1 second decides alone: had the 3.5 seconds of a splash still counted,
    // the start would come far later than 1.2.
    EXPECT_LT(started, 1.2);
}

// The framework's splash: 3.5 s, then a 0.3 s fade, then it is destroyed.
TEST_F(StartUpTest, TheSplashFadesAfterItsTimeAndDestroysItself) {
    Entity* object = Entity::Create("Splash");
    auto* splash = object->AddComponent<SplashScreenPageBase>();
    Ref<Entity> alive = object;
    std::vector<std::string> events;
    double fadeBegan = 0;
    splash->StartHideEvent += [&] {
        events.push_back("start");
        fadeBegan = Time::RealtimeSinceStartup();
    };
    splash->AnimationTick += [&](float v) {
        // The end values get names of their own so that the order can be checked. The fade has to
        // finish on exactly 0, because the last tick is expected to be "tick 0".
        events.push_back(v == 0.0f ? "tick 0" : v < 1.0f ? "tick" : "tick 1");
    };
    splash->FinishHideEvent +=
        [&] { events.push_back(alive ? "finish (alive)" : "finish (gone)"); };
    splash->StartHide();
    const double gone = RunUntil([&] { return !alive; });
    EXPECT_NEAR(fadeBegan, 3.5, 0.05);
    EXPECT_NEAR(gone - fadeBegan, 0.3, 0.05);
    // Start, at least one earlier tick, the tick at 0 and the finish make four. The assertion also
    // keeps the index size() - 2 below in range.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front(), "start");
    EXPECT_EQ(events[events.size() - 2], "tick 0");
    EXPECT_EQ(events.back(), "finish (alive)");
}

TEST_F(StartUpTest, TheReturnFromStoreActionRunsOnceAtTheEndOfTheFocusFrame) {
    Application* app = LoadApp();
    ASSERT_NE(app, nullptr);
    Steps(3);
    int runs = 0;
    // No frame has this number, so an action that never ran cannot match the expected frame.
    int64_t ranInFrame = -1;
    app->SetReturnFromStoreAction([&] {
        ++runs;
        ranInFrame = Time::FrameCount();
    });
    E().PostFocus(false);
    Step();
    // Losing the focus must not run the action; coming back does.
    EXPECT_EQ(runs, 0);
    E().PostFocus(true);
    // The focus event is posted now and handled in the next step, hence the frame after the
    // current one.
    const int64_t frame = Time::FrameCount() + 1;
    Step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranInFrame, frame);
    // A second trip away and back without setting the action again: it was used up by the first
    // return, so the count stays at 1.
    E().PostFocus(false);
    Step();
    E().PostFocus(true);
    Steps(2);
    EXPECT_EQ(runs, 1);
}

class QualityStepTest : public StartUpTest {
protected:
    // Read when an engine is made, so a new width_ takes effect at the next Restart, not at once.
    // The initial 800 serves the engine made in SetUp.
    EngineOptions MakeOptions() override {
        EngineOptions o = StartUpTest::MakeOptions();
        o.screenWidth = width_;
        return o;
    }
    int width_ = 800;
};

TEST_F(QualityStepTest, NarrowScreensGetOneQualityStepLess) {
    // The two widths lie on either side of the limit: 800 still counts as narrow and loses a step,
    // 801 keeps its level.
    for (int width : {800, 801}) {
        SCOPED_TRACE(width);
        width_ = width;
        Restart();
        EntryPointBase::ResetRegistryForTests();
        // Has to be read before LoadApp, which is where the level is lowered.
        const int before = E().App().QualityLevel();
        ASSERT_NE(LoadApp(), nullptr);
        EXPECT_EQ(E().App().QualityLevel(), width <= 800 ? before - 1 : before);
    }
}

// Two runs of the real game on one data folder count two launches there.
TEST(GameProcessTest, EachRunOfTheGameCountsOneLaunchInTheUsersDataFolder) {
    TempDir data;
    // The data folder is redirected so that the runs share one store and leave the user's own
    // alone, and the dummy driver spares them a sound device. The paths stand in single quotes, so
    // they may contain spaces but no single quote.
    const std::string command = "XDG_DATA_HOME='" + data.Path() + "' SDL_AUDIODRIVER=dummy '" +
                                TW_TRACEWILD_BINARY + "' --headless --frames 3 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path store = fs::path(data.Path()) / "tracewild" / "preferences.db";
    ASSERT_TRUE(fs::exists(store));
    // Opened after both processes have ended, so their writes are finished. One option takes two
    // keys here, its name with "Value" and with "Type".
    Preferences prefs(store.string());
    EXPECT_EQ(prefs.GetInt("LaunchCountValue"), 2);
    EXPECT_EQ(prefs.GetString("LaunchCountType"), "Int");
}

// A file that cannot be opened gives an empty string, not an exception, so a check on the output
// then fails with nothing to show.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The real game started on a copy of the shipped assets (folders made, files linked)
// with one file damaged: it opens and runs past the splash into the menu, the damaged
// file named in an error, with its stand-in, only when the run needs the file.
TEST(GameProcessTest, OneDamagedPictureOrFontDoesNotKeepTheGameFromOpening) {
    const struct {
        const char* file;
        const char* language;
        const char* error;  // nullptr: the run needs nothing of the file, no error at all
    } cases[] = {
        {"LocalizedTextures/French/ChildLock/second.png", "English", nullptr},
        {"LocalizedTextures/French/ChildLock/second.png", "French", nullptr},
        {"LocalizedTextures/French/Menu/btn_play.png", "English", nullptr},
        {"LocalizedTextures/French/Menu/btn_play.png", "French",
         "ImageLocalizer on Play: the picture LocalizedTextures/French/Menu/btn_play is damaged; "
         "the English one is shown."},
        {"ChildLock/Balloon.png", "English", "ChildLock/BalloonBanner.template.json: "},
        {"Fonts/Andika-Bold.ttf", "English",
         "Fonts/Andika-Bold.ttf: no font data; Fonts/Andika-Regular is used in its place"},
        {"Fonts/Andika-Regular.ttf", "English",
         "Fonts/Andika-Regular.ttf: no font data; Fonts/DejaVuSans is used in its place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " in " + c.language);
        TempDir dir;
        dir.LinkCopy(TW_ASSETS_DIR, "assets");
        const fs::path assets = fs::path(dir.Path()) / "assets";
        const fs::path damaged = assets / "Resources" / c.file;
        ASSERT_TRUE(fs::is_symlink(damaged));
        // Removes the link, not the file it points to. Without this the stream below would write
        // through the link and empty the shipped asset itself, which is also why the link is
        // asserted first.
        fs::remove(damaged);
        std::ofstream(damaged, std::ios::binary).flush();  // zero bytes
        const std::string log = dir.Path() + "/log.txt";
        // At 60 frames a second, 300 frames are 5 seconds, enough for the splash's 3.5 seconds and
        // its 0.3 second fade with the menu after them. Both output streams go to the log, where
        // the errors are looked up.
        const std::string command = "XDG_DATA_HOME='" + dir.Path() + "' SDL_AUDIODRIVER=dummy '" +
                                    TW_TRACEWILD_BINARY + "' --headless --frames 300 --lang " +
                                    c.language + " --assets '" + assets.string() + "' >'" + log +
                                    "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(log);
        const std::string output = ReadText(log);
        if (c.error) {
            EXPECT_NE(output.find("[error] "), std::string::npos) << output;
            EXPECT_NE(output.find(c.error), std::string::npos) << output;
        } else {
            // Looks for the file's name rather than for an error mark, so a mere warning about the
            // damaged file would fail here too.
            EXPECT_EQ(output.find(c.file), std::string::npos) << output;
        }
    }
}

// The shipped game, drawn headless: the splash with the game's name, the menu page, the
// level map, the loading screen, a letter's page, and back.
class GameTest : public DemoSceneTest {
protected:
    // Besides the registry, the navigation stack and the flag for the open level map are static.
    // Left set, they would carry one test's place in the game into the next.
    void TearDown() override {
        DemoSceneTest::TearDown();
        EntryPointBase::ResetRegistryForTests();
        NavigationControllerBase::ResetStackForTests();
        MainMenuPage::_isLevelMenuShowing = false;
    }
    // Gives a readable word instead of failing when there is no controller or page, so a
    // comparison shows what was found.
    std::string PageName() {
        auto* nav = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
        PageBase* page = nav ? nav->CurrentPage.Get() : nullptr;
        return page ? page->GetEntity()->GetName() : "<none>";
    }
    // Fixes the tolerance at 12 for this fixture. The namespace has to be written out in the call,
    // because this member hides the free function of the same name.
    static ::testing::AssertionResult Near(Rgba8 got, Rgba8 want) {
        return test::Near(got, want, 12);
    }
};

constexpr Rgba8 kSplashCream{255, 248, 231, 255};
constexpr Rgba8 kSky{191, 233, 253, 255};
// Sampled at (575, 331), this green tells the two views of the menu page apart: it shows while the
// play button is visible and is gone while the map is open.
constexpr Rgba8 kPlayGreen{81, 206, 102, 255};

TEST_F(GameTest, SplashThenTheMenuThenALetterFromTheMapAndBack) {
    // Switched on before the scene loads, so that the last check covers the whole run.
    E().App().SetRecordOpenedUrls(true);
    ASSERT_EQ(E().Scenes().LoadSceneNow("Application"), "");
    auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->NewsUrl.empty());  // no feed address is configured
    // Half a second, well inside the splash's 3.5 seconds.
    Steps(30);
    const tw::Image splash = Render();
    EXPECT_TRUE(Near(Pixel(splash, 10, 10), kSplashCream));
    EXPECT_EQ(PageName(), "Main Menu");  // loaded under the splash

    // With the 30 frames before, this makes 270, or 4.5 seconds: past the splash and its fade,
    // which end at about 3.8.
    Steps(4 * 60);
    const tw::Image start = Render();
    EXPECT_TRUE(Near(Pixel(start, 10, 300), kSky));
    EXPECT_TRUE(Near(Pixel(start, 575, 331), kPlayGreen));

    auto clicked = [&] {
        bool any = false;
        // Searches inactive children too, and compares the clip's path because another sound may
        // be playing under the entry at the same time.
        for (AudioSource* source : app->GetEntity()->GetComponentsInChildren<AudioSource>(true)) {
            any = any || (source->IsPlaying() && source->GetClip() &&
                          source->GetClip()->GetPath() == "Sounds/Effects/Click");
        }
        return any;
    };
    Tap(640, 331);  // play opens the map, with the click
    EXPECT_TRUE(clicked());
    // The button is out of sight but the page's name is unchanged: the map is a view inside the
    // menu page, not a page of its own.
    EXPECT_FALSE(Near(Pixel(Render(), 575, 331), kPlayGreen));
    EXPECT_EQ(PageName(), "Main Menu");
    Steps(30);
    Tap(175, 657);  // A, the next letter
    EXPECT_TRUE(clicked());
    // Drawn straight after the tap, before the 60 steps below bring in the letter's page; any
    // later and the loading screen could be gone.
    const tw::Image loading = Render();
    EXPECT_TRUE(Near(Pixel(loading, 640, 300), kSky));  // the loading screen's sky
    Steps(60);
    EXPECT_EQ(PageName(), "Game Page");

    PressBack();
    Steps(60);
    EXPECT_EQ(PageName(), "Main Menu");
    EXPECT_FALSE(Near(Pixel(Render(), 575, 331), kPlayGreen));  // the map again
    PressBack();                                                // closes the map
    EXPECT_TRUE(Near(Pixel(Render(), 575, 331), kPlayGreen));
    // The first press must not quit; the one after it does.
    PressBack();  // the exit promotion first, then out
    EXPECT_FALSE(E().App().QuitRequested());
    PressBack();
    EXPECT_TRUE(E().App().QuitRequested());
    EXPECT_TRUE(E().App().OpenedUrls().empty());
}

TEST_F(GameTest, PagePopUpsFromTheEntrysTemplatesCloseWithTheBackKey) {
    ASSERT_EQ(E().Scenes().LoadSceneNow("Application"), "");
    Steps(5 * 60);
    auto* nav = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
    ASSERT_NE(nav, nullptr);
    PageBase* page = nav->CurrentPage.Get();
    ASSERT_NE(page, nullptr);
    // Held as Ref because the pop-ups are destroyed further down, and the loop checks for that by
    // testing them.
    Ref<PopUpBase> text = page->CreatePopUp();
    Ref<PopUpBase> image = page->CreateImagePopUp();
    Ref<PopUpBase> input = page->CreateInputPopUp();
    // The other three pop-ups are created without an argument; this one needs the root of a
    // template handed in by the caller.
    const auto* simpleTemplate = E().Assets().Load<Template>("UI/Popups/SimpleImagePopUp");
    ASSERT_NE(simpleTemplate, nullptr);
    Ref<PopUpBase> simple = page->CreateSimpleImagePopUp(simpleTemplate->GetRoot());
    ASSERT_TRUE(text && image && input && simple);
    EXPECT_EQ(page->PopUps.size(), 4u);
    EXPECT_EQ(text->GetEntity()->GetParent(), page->GetEntity());
    Steps(60);
    // Runs in the reverse order of creation: each press has to close the newest pop-up and leave
    // the older ones and the page alone. IsClosing is read right after the press, while the pop-up
    // still exists, and a second later its Ref must be empty.
    for (const Ref<PopUpBase>& top : {simple, input, image, text}) {
        PressBack();
        EXPECT_TRUE(top->IsClosing());
        EXPECT_EQ(PageName(), "Main Menu");
        Steps(60);
        EXPECT_FALSE(top);
    }
    // Four presses went to the four pop-ups and none of them counted towards leaving, so the exit
    // still takes two more.
    EXPECT_FALSE(E().App().QuitRequested());
    PressBack();  // the exit promotion first, then out
    EXPECT_FALSE(E().App().QuitRequested());
    PressBack();
    EXPECT_TRUE(E().App().QuitRequested());
}

}  // namespace
}  // namespace tw::test
