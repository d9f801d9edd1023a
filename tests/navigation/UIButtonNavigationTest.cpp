// The navigation buttons (forward to a fixed page, back, home) tapped and held through
// posted touches on page scenes, and their effect on the back stack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "navigation/NavigationController.h"
#include "navigation/PageBase.h"
#include "navigation/UIButtonNavigateTo.h"
#include "platform/display/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/AppServices.h"
#include "support/PageScenes.h"
#include "support/ScreenTest.h"

namespace tw::test {
namespace {

// Where each button sits on a 400 x 300 screen (80 x 40, bottom row), by name.
struct Spot {
    const char* name;
    // Left edge. The buttons are 80 wide with gaps of 10, so they start at 20, 110, 200 and 290,
    // and the last one ends at 370 on the 400 wide screen.
    float x;
};
constexpr Spot kNext{"Next", 20};
constexpr Spot kBack{"Back", 110};
constexpr Spot kHome{"Home", 200};
constexpr Spot kGuarded{"Guarded", 290};
constexpr Spot kNowhere{"Nowhere", 20};  // on the last page, where Next would be

// With anchors and pivot at zero, anchoredPosition is the button's lower left corner measured from
// that of its parent, so each button covers y 20 to 60. `fields` is raw JSON and may be empty. The
// image on the same entity gives the button an area to be touched.
std::string ButtonJson(const Spot& s, const std::string& type, const std::string& fields) {
    return R"({"name": ")" + std::string(s.name) +
           R"(", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
           std::to_string(s.x) +
           R"(, 20], "sizeDelta": [80, 40]}, "components": [{"type": "UIImage"}, {"type": ")" +
           type + R"(", "fields": {)" + fields + "}}]}";
}

// A page on a canvas with a back, a home and a forward button to `next` (none: a
// forward button without a target), and a guarded forward button.
std::string PageJson(const std::string& name, const std::string& next) {
    // Empty for the last page, so its forward button gets no TargetPage field at all.
    const std::string target = next.empty() ? "" : R"("TargetPage": )" + PageLink(next);
    std::string children =
        ButtonJson(next.empty() ? kNowhere : kNext, "UIButtonNavigateTo", target) + ", " +
        ButtonJson(kBack, "UIButtonGoBack", "") + ", " + ButtonJson(kHome, "UIButtonGoHome", "");
    if (!next.empty()) {
        // The extra fields start with a comma, which is valid only because `target` is never empty
        // in this branch.
        children += ", " + ButtonJson(kGuarded, "UIButtonNavigateTo",
                                      target + R"(, "UseChildLock": true, "ShowBanner": false)");
    }
    return R"({"format": "tracewild-scene", "version": 1, "objects": [{"name": ")" + name +
           R"(", "rect": true, "components": [{"type": "Canvas"}, {"type": "SimplePage", "fields": {"PageBaseLink": )" +
           PageLink(name) + "}}], \"children\": [" + children + "]}]}";
}

// Starts at page A, with A leading to B and B to C. Everything goes through posted touches, so the
// tests cover the way from the input to the controller's stack.
class UIButtonNavigationTest : public ScreenTest<400, 300> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WriteScene("A", PageJson("A", "B"));
        WriteScene("B", PageJson("B", "C"));
        WriteScene("C", PageJson("C", ""));
        WriteResource("Prefabs/Loading.template.json", LoadingTemplateJson());
        WriteScene("App", AppSceneJson(
                              {"A", "B", "C"},
                              R"("LoadingSplashScreenTemplate": {"template": "Prefabs/Loading"})"));
        ASSERT_EQ(E().Scenes().LoadSceneNow("App"), "");
        ASSERT_TRUE(Settle());
    }
    // The screen and engine go down before the registry is reset, because the statics would
    // otherwise carry this test's controller into the next.
    void TearDown() override {
        ScreenTest::TearDown();
        EntryPointBase::ResetRegistryForTests();
    }
    NavigationController* Nav() {
        return dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
    }
    std::string PageName() {
        PageBase* page = Nav() ? Nav()->CurrentPage.Get() : nullptr;
        return page ? page->GetEntity()->GetName() : "<none>";
    }
    std::vector<std::string> Stack() {
        std::vector<std::string> names;
        // Ids are "id-" plus the scene name, so "id-C" becomes "C"; the start page comes first.
        for (const PageBaseLink& l : NavigationControllerBase::Pages)
            names.push_back(l.SceneGuid.substr(3));
        return names;
    }
    // Frames until no navigation runs and a page is shown.
    bool Settle() {
        for (int i = 0; i < 600; ++i) {
            // Holds at once if no navigation has begun, so callers must first run the frame in
            // which the button sends its request. The limit is 600 frames, ten seconds at 60 a
            // second.
            if (Nav() && Nav()->CurrentPage && !Nav()->IsNavigationRan) return true;
            Step();
        }
        return false;
    }
    // The added half rounds to the nearest frame: 1.9 s is 114 frames, even if the product comes
    // out slightly below 114 and would otherwise be cut to 113.
    void StepSeconds(double seconds) { Steps(static_cast<int>(seconds * 60 + 0.5)); }
    // The middle of the button, half of 80 across and 20 + 20 up: kBack gives (150, 40).
    static Vector2 On(const Spot& s) { return {s.x + 40, 40}; }
    // Points here count y from the bottom of the screen, touch events from the top, so y = 40 is
    // posted as 300 - 40 = 260.
    static InputEvent Touch(InputEventType type, Vector2 p) {
        return InputEvent::Touch(type, 0, {p.x, float(kHeight) - p.y});
    }
    // Press and release go into separate frames, so the button is seen as held in between. The
    // frame after the release lets it send its request before Settle looks. The function returns
    // void because ASSERT_TRUE requires that.
    void Tap(const Spot& s) {
        Input::Post(Touch(InputEventType::TouchDown, On(s)));
        Step();
        Input::Post(Touch(InputEventType::TouchUp, On(s)));
        Step();
        ASSERT_TRUE(Settle());
    }
};

TEST_F(UIButtonNavigationTest, ForwardBackAndHomeMoveAlongTheBackStack) {
    ASSERT_EQ(PageName(), "A");
    Tap(kNext);
    EXPECT_EQ(PageName(), "B");
    Tap(kNext);
    EXPECT_EQ(PageName(), "C");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 2);

    Tap(kBack);
    EXPECT_EQ(PageName(), "B");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 1);

    Tap(kNext);
    EXPECT_EQ(PageName(), "C");
    // Home from the third level drops B as well as C, where Back would remove only the top entry.
    Tap(kHome);
    EXPECT_EQ(PageName(), "A");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 0);
    EXPECT_FALSE(E().App().QuitRequested());

    Tap(kBack);  // nothing to go back to on the start page: the application quits
    EXPECT_TRUE(E().App().QuitRequested());
}

TEST_F(UIButtonNavigationTest, AForwardButtonWithoutATargetDoesNothing) {
    Tap(kNext);
    Tap(kNext);
    ASSERT_EQ(PageName(), "C");
    // The button sits where Next is on the other pages, and the tap takes the same path, so only
    // the absent target makes the difference.
    Tap(kNowhere);
    EXPECT_FALSE(Nav()->IsNavigationRan);
    EXPECT_EQ(PageName(), "C");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(UIButtonNavigationTest, AGuardedButtonNavigatesOnlyAfterTheHold) {
    // A tap lasts one frame, far short of the hold. The second that follows shows that no
    // navigation starts late either.
    Tap(kGuarded);
    StepSeconds(1);
    EXPECT_EQ(PageName(), "A");
    EXPECT_FALSE(Nav()->IsNavigationRan);
    Input::Post(Touch(InputEventType::TouchDown, On(kGuarded)));
    // The hold lies between the two checks: nothing after 114 frames, a navigation after 126. It
    // starts while the finger is still down, without waiting for the release.
    StepSeconds(1.9);
    EXPECT_FALSE(Nav()->IsNavigationRan);
    StepSeconds(0.2);
    EXPECT_TRUE(Nav()->IsNavigationRan);
    // B has a guarded button at the same place. The stack A, B at the end shows that this touch
    // did not carry on into a second navigation there.
    Input::Post(Touch(InputEventType::TouchUp, On(kGuarded)));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PageName(), "B");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(UIButtonNavigationTest, TheLoadTypeIsTheEntrysUnlessTheButtonHasItsOwn) {
    EntryPointBase::Current->LoadTypeBase = LoadPage::LoadingPage;
    Entity* next = Nav()->CurrentPage->GetEntity()->FindChild("Next");
    auto* button = next->GetComponent<UIButtonNavigateTo>();
    // The button starts with LoadTypyDefault on, so it reports the entry point's type. Its own
    // LoadTypy counts only after the flag is cleared.
    EXPECT_EQ(button->CurrentLoadType(), LoadPage::LoadingPage);
    button->LoadTypyDefault = false;
    button->LoadTypy = LoadPage::Scrolling;
    EXPECT_EQ(button->CurrentLoadType(), LoadPage::Scrolling);
    Tap(kNext);  // the controller takes it and ignores it
    EXPECT_EQ(PageName(), "B");
}

}  // namespace
}  // namespace tw::test
