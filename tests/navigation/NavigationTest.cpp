// Page navigation over scenes, frame by frame: the start page, the back stack, the
// loading screen's minimum time, the order of the page callbacks, requests during a
// navigation, popups as navigation levels under the back key, and pages that cannot
// be shown.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "app/Application.h"
#include "navigation/NavigationController.h"
#include "navigation/PageBase.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/AppServices.h"
#include "support/EngineTest.h"
#include "support/PageScenes.h"
#include "ui/PopUpBase.h"

namespace tw::test {

// Writes every navigation callback it gets to Trace as "<scene> <callback>".
class TracePage : public PageBase {
    TW_OBJECT(TracePage, PageBase)
public:
    TracePage() = default;
    // Static because a page component goes away with its scene while the test still reads what it
    // wrote. All pages share the list, so it gives the order across pages, and it has to be
    // cleared between tests.
    inline static std::vector<std::string> Trace;

    void OnNavigatedTo(std::any arg) override {
        // The pointer form of any_cast gives null instead of throwing when the argument is empty
        // or of another type. A string "X" sent to page B is noted as "B to(X)", no argument as
        // plain "B to". Callers must pass a std::string, since a bare literal would be stored as
        // const char* and not match.
        const auto* text = std::any_cast<std::string>(&arg);
        Note("to" + (text ? "(" + *text + ")" : std::string()));
        PageBase::OnNavigatedTo(arg);
    }
    void OnNavigatedToCompleted() override { Note("to completed"); }
    void OnNavigatedFrom() override {
        // Noted before the base class runs, so the entry stands ahead of anything the base call
        // may set off.
        Note("from");
        PageBase::OnNavigatedFrom();
    }
    void OnNavigatedFromCompleted() override {
        Note("from completed");
        PageBase::OnNavigatedFromCompleted();
    }
    void OnOnPageLoaded() override {
        Note("loaded");
        PageBase::OnOnPageLoaded();
    }

private:
    void Note(const std::string& what) { Trace.push_back(GetEntity()->GetName() + " " + what); }
};

// A popup that slides its child "Panel".
class SlidingPopUp : public PopUpBase {
    TW_OBJECT(SlidingPopUp, PopUpBase)
public:
    SlidingPopUp() = default;

protected:
    Transform* ObjectForOpenCloseAnimation() const override {
        // Looked up by name at the time of the call, so the child has to be called "Panel";
        // without one the answer is null.
        Entity* panel = GetEntity()->FindChild("Panel");
        return panel ? panel->GetTransform() : nullptr;
    }
};

}  // namespace tw::test

namespace tw {
using test::SlidingPopUp;
using test::TracePage;
// The page scenes name their component by the string "TracePage", so the type must be registered
// under that name before such a scene loads.
TW_REGISTER_TYPE(TracePage) {}
TW_REGISTER_TYPE(SlidingPopUp) {}
}  // namespace tw

namespace tw::test {
namespace {

using ::testing::ElementsAre;

class NavigationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list outlives the engine of the test before, so its old entries would otherwise be
        // counted here.
        TracePage::Trace.clear();
        for (const char* name : {"A", "B", "C"})
            WriteScene(name, PageSceneJson(name, "TracePage"));
        // The JSON stops in the middle of an object. The scene file exists, so the fault shows up
        // when it is loaded and not when it is looked up.
        WriteScene("Broken",
                   R"({"format": "tracewild-scene", "version": 1, "objects": [{"name": )");
        // Valid JSON whose one object has no components: the scene loads, but there is no page to
        // find in it.
        WriteScene(
            "NoPage",
            R"({"format": "tracewild-scene", "version": 1, "objects": [{"name": "NoPage"}]})");
        WriteResource("Prefabs/Loading.template.json", LoadingTemplateJson());
    }
    void TearDown() override {
        // The controller, the loading cover and the current application are statics of
        // EntryPointBase, so they are reset after the engine is down; the next test would
        // otherwise start with them.
        EngineTest::TearDown();
        EntryPointBase::ResetRegistryForTests();
    }

    // Loads the application scene and runs frames until the start page is ready.
    void StartApp(const std::string& fields = "") {
        // "Missing" is linked here although SetUp writes no scene of that name, which differs from
        // an id with no link at all. Extra fields are joined on with a comma, so they must be JSON
        // members without one in front.
        WriteScene("App", AppSceneJson(
                              {"A", "B", "C", "Missing", "Broken", "NoPage"},
                              R"("LoadingSplashScreenTemplate": {"template": "Prefabs/Loading"})" +
                                  (fields.empty() ? "" : ", " + fields)));
        ASSERT_EQ(E().Scenes().LoadSceneNow("App"), "");
        // Both conditions count: the cover goes 0.75 s after the start of a navigation, while
        // IsActiv comes a wait after the page's arrival, 1 s by default. The order of the checks
        // keeps the null cases from being dereferenced.
        ASSERT_TRUE(RunUntil(
            [&] { return Nav() && Page() && Page()->IsActiv && !Nav()->IsNavigationRan; }));
        // Drops the start page's own callbacks, so the tests can compare the whole list from their
        // first request on.
        TracePage::Trace.clear();
    }
    NavigationController* Nav() {
        // Null until the application has made its controller, which lets RunUntil poll it from the
        // first frame.
        return dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
    }
    PageBase* Page() { return Nav() ? Nav()->CurrentPage.Get() : nullptr; }
    std::string PageName() { return Page() ? Page()->GetEntity()->GetName() : "<none>"; }
    bool LoadingShown() { return EntryPointBase::Loading && EntryPointBase::Loading->ActiveSelf(); }
    std::vector<std::string> Stack() {
        std::vector<std::string> names;
        // Cuts the "id-" prefix, so "id-B" reads "B". An id shorter than three characters would
        // make substr throw.
        for (const PageBaseLink& l : NavigationControllerBase::Pages)
            names.push_back(l.SceneGuid.substr(3));
        return names;
    }
    // Steps until `done` holds (checked before each frame); false after `limit` frames.
    template <class F>
    bool RunUntil(F done, int limit = 600) {
        // The default 600 frames are ten seconds at 60 frames a second. If the condition already
        // holds, no frame is run.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool FinishNavigation() {
        // Also true at once when the request was turned down and nothing runs. It does not wait
        // for IsActiv, which may come later than the end of the navigation.
        return RunUntil([&] { return !Nav()->IsNavigationRan; });
    }
    SlidingPopUp* OpenPopUp(const char* name) {
        Entity* e = Entity::Create(name);
        e->GetTransform()->SetParent(Page()->GetEntity()->GetTransform());
        // The panel is in place before the component is added, because the popup finds it by name.
        Entity::Create("Panel")->GetTransform()->SetParent(e->GetTransform());
        auto* popup = e->AddComponent<SlidingPopUp>();
        // Being in the page's PopUps is what makes the popup a level for the back key; the last
        // one pushed is the topmost.
        Page()->PopUps.push_back(popup);
        return popup;
    }
};

TEST_F(NavigationTest, StartPageLoadsBesideTheApplicationSceneAndIsTheBottomOfTheStack) {
    LogCapture log;
    StartApp();
    EXPECT_EQ(PageName(), "A");
    EXPECT_THAT(Stack(), ElementsAre("A"));
    EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 0);
    // The application scene and page A. The application scene stays loaded through the
    // navigations, and page scenes are exchanged beside it.
    ASSERT_EQ(E().Scenes().SceneCount(), 2u);
    EXPECT_EQ(E().Scenes().GetActiveScene()->GetName(), "A");
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(EntryPointBase::Loading->GetName(), "Loading Page");
    // The cover hangs under the application's entity and not under a page, so it survives the
    // unloading of the page it hides.
    EXPECT_EQ(EntryPointBase::Loading->GetParent(), EntryPointBase::Current->GetEntity());
    EXPECT_FALSE(Nav()->CanGoBack());
}

TEST_F(NavigationTest, OneNavigationFrameByFrame) {
    StartApp();
    PageBaseLink b;
    b.SceneGuid = "id-B";
    // Taken before the request, since the cover's minimum time runs from there and not from the
    // arrival of the page.
    const double begun = Time::RealtimeSinceStartup();
    Nav()->NavitageTo(b, std::string("X"));
    EXPECT_TRUE(Nav()->IsNavigationRan);
    EXPECT_TRUE(LoadingShown());
    // No frame has run yet: leaving A, showing the cover and growing the stack all happen inside
    // the call, before B is loaded.
    EXPECT_THAT(TracePage::Trace, ElementsAre("A from", "A from completed"));
    EXPECT_THAT(Stack(), ElementsAre("A", "B"));
    EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 1);

    // The page scene arrives within a few frames; the cover stays 0.75 s from the start.
    ASSERT_TRUE(RunUntil([&] { return TracePage::Trace.size() == 3; }, 10));
    EXPECT_EQ(TracePage::Trace.back(), "B to(X)");
    EXPECT_EQ(PageName(), "B");
    EXPECT_EQ(E().Scenes().GetSceneByName("A"), nullptr);
    EXPECT_EQ(E().Scenes().GetActiveScene()->GetName(), "B");
    EXPECT_TRUE(LoadingShown());
    ASSERT_TRUE(RunUntil([&] { return !LoadingShown(); }));
    const double hidden = Time::RealtimeSinceStartup() - begun;
    // The small allowance is for rounding in the sum of frame times. The upper bound leaves two
    // frames for noticing that the time is up, about 0.783 s in all.
    EXPECT_GE(hidden, 0.75 - 1e-9);
    EXPECT_LT(hidden, 0.75 + 2.0 / 60.0);
    EXPECT_FALSE(Nav()->IsNavigationRan);
    EXPECT_THAT(TracePage::Trace,
                ElementsAre("A from", "A from completed", "B to(X)", "B to completed"));
    // The page's own report comes WaitTimeLoadScreen (1 s) after its OnNavigatedTo.
    ASSERT_TRUE(RunUntil([&] { return Page()->IsActiv; }));
    EXPECT_EQ(TracePage::Trace.back(), "B loaded");
}

TEST_F(NavigationTest, APageThatLoadsSlowlyIsUncoveredAtOnce) {
    StartApp();
    PageBaseLink b;
    b.SceneGuid = "id-B";
    Nav()->NavitageTo(b);
    Step();     // the fixed step: A unloaded, B asked for
    // Two seconds in one frame are far past the 0.75 s minimum, so no more waiting is due. The
    // cover still stands at the end of this frame and goes in the next.
    Step(2.0);  // B loads in a long frame
    ASSERT_EQ(PageName(), "B");
    EXPECT_TRUE(LoadingShown());
    Step();
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(Nav()->IsNavigationRan);
}

TEST_F(NavigationTest, ForwardTwiceBackTwiceThenQuit) {
    LogCapture log;
    StartApp();
    PageBaseLink b, c;
    b.SceneGuid = "id-B";
    c.SceneGuid = "id-C";
    Nav()->NavitageTo(b);
    ASSERT_TRUE(FinishNavigation());
    Nav()->NavitageTo(c, std::string("deep"));
    ASSERT_TRUE(FinishNavigation());
    EXPECT_THAT(Stack(), ElementsAre("A", "B", "C"));
    EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 2);

    Nav()->GoBack();
    ASSERT_TRUE(FinishNavigation());
    EXPECT_EQ(PageName(), "B");
    EXPECT_THAT(Stack(), ElementsAre("A", "B"));
    EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 1);
    Nav()->GoBack(std::string("again"));
    ASSERT_TRUE(FinishNavigation());
    EXPECT_EQ(PageName(), "A");
    EXPECT_THAT(Stack(), ElementsAre("A"));
    EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 0);
    // The last entry is "A to completed", so the one before it holds the argument. This relies on
    // the navigation ending at 0.75 s, before the page's "loaded" is noted at 1 s.
    EXPECT_EQ(TracePage::Trace[TracePage::Trace.size() - 2], "A to(again)");

    EXPECT_FALSE(E().App().QuitRequested());
    // At the bottom of the stack going back asks the application to quit within the call; A stays
    // the current page.
    Nav()->GoBack();
    EXPECT_TRUE(E().App().QuitRequested());
    EXPECT_TRUE(log.Contains("quit", LogLevel::Info));
    EXPECT_EQ(PageName(), "A");
}

TEST_F(NavigationTest, HomeFromDepthThreeLeavesOnlyTheStartPage) {
    StartApp();
    for (const char* guid : {"id-B", "id-C", "id-B"}) {
        PageBaseLink l;
        l.SceneGuid = guid;
        Nav()->NavitageTo(l);
        ASSERT_TRUE(FinishNavigation());
    }
    // The stack holds visits and not distinct pages, so B stands in it twice.
    EXPECT_THAT(Stack(), ElementsAre("A", "B", "C", "B"));
    Nav()->GoToStartPage(LoadPage::LoadingPage);
    ASSERT_TRUE(FinishNavigation());
    EXPECT_EQ(PageName(), "A");
    EXPECT_THAT(Stack(), ElementsAre("A"));
    EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 0);
}

TEST_F(NavigationTest, RequestsDuringANavigationAreDropped) {
    StartApp();
    PageBaseLink b, c;
    b.SceneGuid = "id-B";
    c.SceneGuid = "id-C";
    Nav()->NavitageTo(b);
    // Three frames are well inside the 0.75 s of the cover, so each request meets a running
    // navigation. Had one been queued, the end would show C, page A or a quit.
    for (int frame = 0; frame < 3; ++frame) {
        Nav()->NavitageTo(c);
        Nav()->GoBack();
        Nav()->GoToStartPage();
        Step();
    }
    ASSERT_TRUE(FinishNavigation());
    EXPECT_EQ(PageName(), "B");
    EXPECT_THAT(Stack(), ElementsAre("A", "B"));
    EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 1);
    EXPECT_FALSE(E().App().QuitRequested());
    EXPECT_EQ(E().Scenes().SceneCount(), 2u);
}

TEST_F(NavigationTest, TheBackKeyClosesPopUpsTopmostFirstThenLeavesThePage) {
    StartApp();
    PageBaseLink b;
    b.SceneGuid = "id-B";
    Nav()->NavitageTo(b);
    ASSERT_TRUE(FinishNavigation());
    SlidingPopUp* lower = OpenPopUp("Lower");
    SlidingPopUp* upper = OpenPopUp("Upper");
    // A Ref turns false once its object is destroyed, so it can be asked after the popup has gone,
    // when the raw pointer would dangle.
    Ref<SlidingPopUp> lowerRef = lower, upperRef = upper;
    Steps(60);  // both slid in

    ASSERT_TRUE(upperRef && lowerRef);
    EXPECT_EQ(upperRef->State(), PopUpState::Open);
    PressBack();
    // One press takes one level: the upper popup starts to close while the lower one and the page
    // are untouched.
    ASSERT_TRUE(upperRef && lowerRef);
    EXPECT_TRUE(upperRef->IsClosing());
    EXPECT_TRUE(lowerRef->IsShowing());
    EXPECT_EQ(PageName(), "B");
    ASSERT_TRUE(RunUntil([&] { return !upperRef; }));  // destroyed once slid out
    PressBack();
    EXPECT_TRUE(lowerRef && lowerRef->IsClosing());
    EXPECT_EQ(PageName(), "B");
    ASSERT_TRUE(RunUntil([&] { return !lowerRef; }));

    PressBack();
    EXPECT_TRUE(Nav()->IsNavigationRan);
    ASSERT_TRUE(FinishNavigation());
    EXPECT_EQ(PageName(), "A");
}

TEST_F(NavigationTest, OnTheStartPageBackClosesAPopUpInsteadOfQuitting) {
    StartApp();
    Ref<SlidingPopUp> popup = OpenPopUp("Only");
    Steps(60);
    // An open popup counts as something to go back from, even with a single page on the stack.
    EXPECT_TRUE(Nav()->CanGoBack());
    PressBack();
    EXPECT_TRUE(popup->IsClosing());
    EXPECT_FALSE(E().App().QuitRequested());
    ASSERT_TRUE(RunUntil([&] { return !popup; }));
    EXPECT_FALSE(Nav()->CanGoBack());
    PressBack();
    EXPECT_TRUE(E().App().QuitRequested());
}

TEST_F(NavigationTest, TheBackKeyDoesNothingWhileSwitchedOff) {
    StartApp();
    PageBaseLink b;
    b.SceneGuid = "id-B";
    Nav()->NavitageTo(b);
    ASSERT_TRUE(FinishNavigation());
    EntryPointBase::Current->BackNavigationByEscape = false;
    PressBack();
    EXPECT_FALSE(Nav()->IsNavigationRan);
    EXPECT_EQ(PageName(), "B");
}

TEST_F(NavigationTest, ThePromotionSwitchTurnsTheBackKeyOffOnTheStartPage) {
    StartApp(R"("ShowPromotion": true)");
    PressBack();  // nothing to promote: back, and so quit
    EXPECT_TRUE(E().App().QuitRequested());
    EXPECT_FALSE(EntryPointBase::Current->BackNavigationByEscape);
}

// Pages that cannot be shown: the error names the scene, the user stays where they were.
TEST_F(NavigationTest, APageThatCannotBeShownLeavesThePreviousPageUsable) {
    struct Case {
        const char* guid;
        const char* error;
        bool foundAfterLeaving;  // B's scene was gone already and is loaded again
    };
    // Missing and Unknown are refused before B is left. Broken and NoPage are found out only after
    // B's scene has gone, so B has to be loaded again.
    const Case cases[] = {
        {"id-Missing",
         "the scene \"Missing\" of the page with scene id \"id-Missing\" does not exist", false},
        {"id-Broken", "the page scene \"Broken\" failed to load", true},
        {"id-NoPage", "the page scene \"NoPage\" has no page component (PageBase)", true},
        {"id-Unknown", "no link in PageLinkList has the scene id \"id-Unknown\"", false},
    };
    StartApp();
    PageBaseLink b;
    b.SceneGuid = "id-B";
    Nav()->NavitageTo(b, std::string("letter"));
    ASSERT_TRUE(FinishNavigation());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guid);
        LogCapture log;
        TracePage::Trace.clear();
        PageBaseLink bad;
        bad.SceneGuid = c.guid;
        // The argument differs from B's own "letter", so the trace tells whether B came back with
        // its own or with the failed page's.
        Nav()->NavitageTo(bad, std::string("other"));
        ASSERT_TRUE(FinishNavigation());
        EXPECT_TRUE(log.ContainsFragment(c.error));
        EXPECT_EQ(log.Count(LogLevel::Error) >= 1, true);
        EXPECT_EQ(PageName(), "B");
        // A reloaded B reports ready a second after its arrival, later than the end of the
        // navigation. Waiting here also gives the next case a ready page to start from.
        ASSERT_TRUE(RunUntil([&] { return Page()->IsActiv; }));
        EXPECT_FALSE(LoadingShown());
        EXPECT_THAT(Stack(), ElementsAre("A", "B"));
        EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 1);
        // A page put back gets the argument it had; a refused request leaves it alone.
        const auto again =
            std::count(TracePage::Trace.begin(), TracePage::Trace.end(), "B to(letter)");
        EXPECT_EQ(again, c.foundAfterLeaving ? 1 : 0);
        EXPECT_EQ(std::count(TracePage::Trace.begin(), TracePage::Trace.end(), "B from"),
                  c.foundAfterLeaving ? 1 : 0);
        EXPECT_EQ(E().Scenes().SceneCount(), 2u);
    }
    // One step back reaches A, so the four failed requests have left nothing on the stack.
    Nav()->GoBack();
    ASSERT_TRUE(FinishNavigation());
    EXPECT_EQ(PageName(), "A");
}

// An entry component without pages opens none and says so quietly; a start page missing
// among page links is still an error.
TEST_F(NavigationTest, OnlyAnEntryWithPagesNeedsAStartPage) {
    struct Case {
        const char* name;
        const char* fields;
        bool error;
    };
    const Case cases[] = {
        {"no pages", "", false},
        {"pages, no start page",
         R"("PageLinkList": [)"
         "{\"SceneName\": \"A\", \"SceneGuid\": \"id-A\"}]",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The controller of the case before would otherwise satisfy the wait for Nav() at once.
        EntryPointBase::ResetRegistryForTests();
        const std::string scene = std::string("Bare") + (c.error ? "Links" : "");
        WriteScene(scene, std::string(R"({"format": "tracewild-scene", "version": 1, "objects": [)"
                                      R"({"name": "App", "components": [{"type": "Application", )"
                                      R"("fields": {"NewsNotify": false)") +
                              (*c.fields ? std::string(", ") + c.fields : "") + "}}]}]}");
        LogCapture log;
        ASSERT_EQ(E().Scenes().LoadSceneNow(scene), "");
        ASSERT_TRUE(RunUntil([&] { return Nav() != nullptr; }));
        Steps(5);
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0);
        EXPECT_EQ(log.ContainsFragment("cannot open the page with scene id \"\""), c.error);
        EXPECT_EQ(Nav()->ActivPage(), nullptr);
        // The unloading is not immediate, so two frames follow before the next case resets the
        // registry.
        E().Scenes().UnloadSceneAsync(scene);
        Steps(2);
    }
}

TEST_F(NavigationTest, SceneHooksRunBetweenUnloadingAndLoading) {
    StartApp();
    std::vector<std::string> hooks;
    auto name = [](const IPageBaseLink* l) {
        return l ? AsPageBaseLink(*l).SceneGuid : std::string("-");
    };
    Nav()->OnUnloadScene = [&](const IPageBaseLink* from, const IPageBaseLink* to) {
        // Noting whether B is there pins the order: this hook has to run before the new scene is
        // loaded.
        hooks.push_back("unload " + name(from) + " " + name(to) + " " +
                        (E().Scenes().GetSceneByName("B") ? "B loaded" : "B not loaded"));
    };
    Nav()->OnLoadScene = [&](const IPageBaseLink* from, const IPageBaseLink* to) {
        hooks.push_back("load " + name(from) + " " + name(to));
    };
    PageBaseLink b;
    b.SceneGuid = "id-B";
    Nav()->NavitageTo(b);
    // Unlike the page's "from" callbacks, the hooks do not run inside the request but in the
    // frames after it.
    EXPECT_TRUE(hooks.empty());
    ASSERT_TRUE(FinishNavigation());
    EXPECT_THAT(hooks, ElementsAre("unload id-A id-B B not loaded", "load id-A id-B"));
}

TEST_F(NavigationTest, StrayPageScenesGoAndALoadedStartPageIsTakenAsItIs) {
    ASSERT_EQ(E().Scenes().LoadSceneNow("C"), "");
    ASSERT_EQ(E().Scenes().LoadSceneNow("A"), "");
    // Capturing starts before the application does, so a load message from its start would be
    // caught.
    LogCapture log;
    StartApp();
    EXPECT_FALSE(log.Contains("START Load Async"));
    EXPECT_EQ(E().Scenes().GetSceneByName("C"), nullptr);
    EXPECT_EQ(PageName(), "A");
    EXPECT_EQ(E().Scenes().GetActiveScene()->GetName(), "A");
}

TEST_F(NavigationTest, ANegativeWaitBeforeTheLoadedReportCountsAsOneSecond) {
    for (const char* wait : {"-2", "0.25"}) {
        SCOPED_TRACE(wait);
        // Replaces the C that SetUp wrote, and so has to come before the application starts.
        WriteScene(
            "C", PageSceneJson("C", "TracePage", std::string(R"("WaitTimeLoadScreen": )") + wait));
        StartApp();
        PageBaseLink c;
        c.SceneGuid = "id-C";
        Nav()->NavitageTo(c);
        // Waits for the arrival and not for the end of the navigation: with 0.25 s the page
        // reports while the cover is still up, and the measurement would start too late.
        ASSERT_TRUE(RunUntil([&] { return PageName() == "C"; }));
        const double arrived = Time::RealtimeSinceStartup();
        ASSERT_TRUE(RunUntil([&] { return Page()->IsActiv; }));
        const double expected = std::string(wait) == "-2" ? 1.0 : 0.25;
        EXPECT_NEAR(Time::RealtimeSinceStartup() - arrived, expected, 1.5 / 60.0);
        // The field itself is corrected: -2 reads 1 afterwards, while 0.25 is kept.
        EXPECT_EQ(Page()->WaitTimeLoadScreen, static_cast<float>(expected));
        Restart();
        EntryPointBase::ResetRegistryForTests();
    }
}

}  // namespace
}  // namespace tw::test
