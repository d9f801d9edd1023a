// Every page and popup of the shipped game fits the screens it meets, in every language:
// a phone in landscape (844 x 390), a tablet (1280 x 800, 2048 x 1536) and a desktop
// (1920 x 1080). Each text must fit its box (no line broken inside a word, no lines
// below the box) and lie on the screen; each button must lie wholly on the screen; a
// popup's buttons must not cover each other, nor its close cross a button of the page,
// and its texts must be drawn large enough to read;
// the parents' corner's panels must leave its letter strip and star row free.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Application.h"
#include "menu/MenuFixture.h"
#include "menu/ParentsCornerPage.h"
#include "navigation/NavigationControl.h"
#include "platform/assets/AssetStore.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/UISelectable.h"
#include "platform/gui/UIText.h"
#include "platform/render/Texture.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Template.h"
#include "platform/system/AppServices.h"
#include "promotion/UIButtonMoreGames.h"
#include "ui/ImagePopUpBase.h"
#include "ui/PopUpBase.h"
#include "ui/ProgressBar.h"
#include "ui/ProgressItemBase.h"
#include "ui/StripManager.h"
#include "ui/TextPopUpBase.h"
#include "ui/UIButtonSimpleBase.h"

namespace tw::test {
namespace {

// Checks the laid-out game by measurement: for each screen size a game is started once per
// language, taken through its popups and pages, and measured at each stop. The walkers visit the
// active objects of the loaded scenes, ScreenRect turns each into a pixel rectangle, and Inside
// and Overlap compare those rectangles with the screen and with each other. The size travels
// through two globals that must be set before the engine options are made. Open, the checks and
// CloseTopmost form a cycle per popup, and each popup must be gone before the next one is opened.
struct ScreenSize {
    int width, height;
};

// The size of the running case, read by MakeOptions, Screen, TapEntity and Shot. The starting
// values hold just until SetUp replaces them with the test parameter.
int gWidth = 1280, gHeight = 800;

// The helpers report misfits with EXPECT, so one run lists them all instead of ending at the
// first. An ASSERT inside a helper leaves that helper alone; the test body carries on after the
// call.
class LayoutFitTest : public MenuTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    EngineOptions MakeOptions() override {
        EngineOptions o = MenuTest::MakeOptions();
        o.screenWidth = gWidth;
        o.screenHeight = gHeight;
        return o;
    }
    void SetUp() override {
        // Both sizes are stored ahead of the base SetUp, so that options made during it carry this
        // case's size and not the one left by the case before.
        gWidth = GetParam().width;
        gHeight = GetParam().height;
        MenuTest::SetUp();
    }

    // A rectangle on the screen, pixels from the bottom-left.
    static Rect ScreenRect(const Entity* e) {
        // An object without a RectTransform has no box to measure and gives an empty rectangle at
        // the origin.
        const auto* rect = dynamic_cast<const RectTransform*>(e->GetTransform());
        if (!rect) return {};
        Vector3 c[4];
        rect->GetWorldCorners(c);
        // Taking the extremes of all four corners makes the result independent of corner order: a
        // rotated or mirrored box yields the upright rectangle around it, with width and height
        // never negative.
        const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
        const float x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
        const float y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static std::string Describe(const Rect& r) {
        return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") " +
               std::to_string(int(r.width)) + " x " + std::to_string(int(r.height));
    }
    // The slack forgives rounding at the edges: on a screen 844 wide, a box from -1 to 845 still
    // counts as inside, one starting at -1.5 does not.
    static bool Inside(const Rect& r, const Rect& outer, float slack = 1) {
        return r.x >= outer.x - slack && r.y >= outer.y - slack &&
               r.x + r.width <= outer.x + outer.width + slack &&
               r.y + r.height <= outer.y + outer.height + slack;
    }
    // Here the slack works the other way round: boxes must share more than one pixel on both axes
    // to count. With one box ending at x = 100, a neighbour starting at 99.5 is merely touching,
    // one starting at 98 overlaps if their heights meet too.
    static bool Overlap(const Rect& a, const Rect& b, float slack = 1) {
        return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width &&
               a.y + slack < b.y + b.height && b.y + slack < a.y + a.height;
    }
    Rect Screen() const { return {0, 0, float(gWidth), float(gHeight)}; }

    // Shown: active, and no canvas group above it fades it out.
    static bool Shown(const Entity* e) {
        if (!e->ActiveInHierarchy()) return false;
        for (const Entity* p = e; p; p = p->GetParent())
            if (const auto* group = p->GetComponent<CanvasGroup>(); group && group->alpha <= 0.01f)
                return false;
        return true;
    }
    template <class F>
    void Walk(Entity* e, F&& visit) {
        // Parents are visited before their children, and an inactive object ends the descent, so
        // nothing below it is visited. The visitor is passed down by reference, which lets one
        // lambda gather results over the whole tree.
        if (!e->ActiveInHierarchy()) return;
        visit(e);
        for (size_t i = 0; i < e->ChildCount(); ++i)
            Walk(e->GetChild(i), visit);
    }
    template <class F>
    void WalkAll(F&& visit) {
        for (size_t s = 0; s < E().Scenes().SceneCount(); ++s)
            for (Entity* root : E().Scenes().GetSceneAt(s)->GetRootObjects())
                Walk(root, visit);
    }
    static bool IsButton(const Entity* e) {
        // The game's buttons come in two component types, and either one is enough.
        return e->GetComponent<UISelectable>() || e->GetComponent<UIButtonSimpleBase>();
    }
    static std::string PathOf(const Entity* e) {
        // Builds the path from the object upwards, giving for example "Root/Panel/Button". The
        // checks search these paths for substrings, so renaming an object in a scene can change
        // what they select.
        std::string path = e->GetName();
        for (const Entity* p = e->GetParent(); p; p = p->GetParent())
            path = p->GetName() + "/" + path;
        return path;
    }

    // A text that does not fit its box: lines run below it, or a word is broken.
    static std::string TextFault(UIText& text) {
        // When UpdateLayout returns false the layout is not looked at, and the text counts as
        // fitting.
        if (!text.UpdateLayout()) return "";
        const TextLayout& layout = text.Layout();
        // The line starts are used as character indices, so the text is decoded first. In UTF-8 an
        // accented letter takes two bytes and would shift each later index, which matters for
        // German, French and Spanish.
        const std::u32string chars = DecodeUtf8(text.text);
        // The first line starts no break, so the loop begins at 1. A line is fine when the
        // character before it is a space or newline: in "Start again" a line starting at index 6
        // follows the space, while one starting at 8 follows the "g" and is reported.
        for (size_t i = 1; i < layout.lines.size(); ++i) {
            const int first = layout.lines[i].first;
            if (first > 0 && first <= int(chars.size()) && chars[first - 1] != U' ' &&
                chars[first - 1] != U'\n')
                return "a word broken across lines";
        }
        for (const auto& line : layout.lines)
            if (!line.shown) return "lines cut off";
        // The font's line box is taller than its letters: a single line may reach a
        // little past a snug box, a line more may not.
        const float height = ScreenRectHeight(text);
        // The allowance grows with the font but is at least 2: at size 20 it is 6, so a box 24
        // high accepts a preferred height of 30 and rejects more. At size 5 the product is 1.5 and
        // the 2 applies.
        if (text.GetPreferredHeight() > height + std::max(2.0f, 0.3f * float(text.fontSize)))
            return "lines below the box (" + std::to_string(int(text.GetPreferredHeight())) +
                   " in " + std::to_string(int(height)) + ", " +
                   std::to_string(layout.lines.size()) + " lines at size " +
                   std::to_string(text.fontSize) + ")";
        return "";
    }
    static float ScreenRectHeight(UIText& text) {
        // This is the height of the rect itself, not of the pixel box from ScreenRect, since it is
        // compared with the text's preferred height and not with the screen. Without a
        // RectTransform it is 0.
        const auto* rect = dynamic_cast<const RectTransform*>(text.GetEntity()->GetTransform());
        return rect ? rect->GetRect().height : 0;
    }

    // Every shown text and button of the loaded scenes; `where` names the moment.
    void CheckEverything(const std::string& where, const std::vector<std::string>& skip = {}) {
        SCOPED_TRACE(where);
        const Rect screen = Screen();
        // An object is left out when its path contains one of the given strings. "Strip/" with its
        // slash matches what lies below an object whose name ends in Strip, but not that object
        // itself.
        auto skipped = [&](const Entity* e) {
            const std::string path = PathOf(e);
            return std::any_of(skip.begin(), skip.end(), [&](const std::string& s) {
                return path.find(s) != std::string::npos;
            });
        };
        WalkAll([&](Entity* e) {
            if (!Shown(e) || skipped(e)) return;
            auto* text = e->GetComponent<UIText>();
            if (text && text->IsEnabled() && !text->text.empty() && text->color.a > 0.01f) {
                const std::string fault = TextFault(*text);
                EXPECT_EQ(fault, "") << PathOf(e) << " '" << text->text << "'";
                EXPECT_TRUE(Inside(ScreenRect(e), screen))
                    << PathOf(e) << " '" << text->text << "' off the screen at "
                    << Describe(ScreenRect(e));
            }
            // The map's parts lie side by side and scroll: its letters are checked part
            // by part (below).
            if (IsButton(e) && PathOf(e).find("Level Map/Viewport") != std::string::npos) return;
            if (IsButton(e)) {
                EXPECT_TRUE(Inside(ScreenRect(e), screen))
                    << "button " << PathOf(e) << " off the screen at " << Describe(ScreenRect(e));
            }
        });
    }

    // No shown text under `root` drawn smaller than `pixels` high.
    void CheckTextHeight(Entity* root, float pixels) {
        WalkAll([&](Entity* e) {
            auto* text = e->GetComponent<UIText>();
            if (!text || text->text.empty() || !Shown(e)) return;
            // Climbing from the object itself means that a text sitting directly on the root
            // counts as belonging to it.
            bool mine = false;
            for (const Entity* p = e; p; p = p->GetParent())
                mine = mine || p == root;
            if (!mine) return;
            // The font size alone says little, as the parents scale it: size 24 at a scale of 0.4
            // is drawn 9.6 high, which passes a limit of 9 and fails one of 12.
            const float drawn = float(text->fontSize) * e->GetTransform()->GetLossyScale().y;
            EXPECT_GE(drawn, pixels)
                << PathOf(e) << " '" << text->text << "' at size " << text->fontSize;
        });
    }

    // The topmost popup's buttons apart, its cross clear of the page's buttons.
    void CheckPopUp(const std::string& where, float minTextPixels) {
        SCOPED_TRACE(where);
        PopUpBase* popup = PopUpBase::Topmost();
        ASSERT_NE(popup, nullptr);
        // Whatever is not below the topmost popup goes to the page's list, including buttons of
        // another popup beneath it.
        std::vector<Entity*> own, page;
        WalkAll([&](Entity* e) {
            if (!Shown(e) || !IsButton(e)) return;
            bool mine = false;
            for (const Entity* p = e; p; p = p->GetParent())
                mine = mine || p == popup->GetEntity();
            (mine ? own : page).push_back(e);
        });
        CheckTextHeight(popup->GetEntity(), minTextPixels);
        for (size_t i = 0; i < own.size(); ++i)
            for (size_t j = i + 1; j < own.size(); ++j)
                EXPECT_FALSE(Overlap(ScreenRect(own[i]), ScreenRect(own[j])))
                    << PathOf(own[i]) << " covers " << PathOf(own[j]);
        for (Entity* mine : own) {
            // Closing buttons are recognised by name. Just these are compared with the page; the
            // popup's other buttons may lie over page buttons.
            const std::string name = mine->GetName();
            if (name.find("Cross") == std::string::npos && name.find("Close") == std::string::npos)
                continue;
            for (Entity* other : page)
                EXPECT_FALSE(Overlap(ScreenRect(mine), ScreenRect(other)))
                    << PathOf(mine) << " covers the page's " << PathOf(other);
        }
    }

    // Readable on a phone: no popup text drawn under 9 px; what the grown-ups must read
    // (the rate prompt, the parents' corner) no smaller than 12 px.
    static constexpr float kMinTextPixels = 9, kGrownUpsTextPixels = 12;

    void Open(const std::string& name, float minTextPixels = kMinTextPixels) {
        Steps(60);
        CheckEverything(name);
        CheckPopUp(name, minTextPixels);
        Keep(Render(), Shot(name));
    }
    void CloseTopmost() {
        // The Ref turns false once the popup object is destroyed, so the loop stops at that frame
        // and gives up after 300. With no popup open the method passes without doing anything.
        Ref<PopUpBase> popup = PopUpBase::Topmost();
        if (popup) popup->CloseAndDestroy();
        for (int i = 0; i < 300 && popup; ++i)
            Step();
        ASSERT_FALSE(popup) << "the popup gone";
    }
    void TapEntity(const Entity* e) {
        // ScreenRect counts y from the bottom while Tap is given it from the top, hence the flip:
        // on a screen 390 high, a centre at y = 100 is tapped at 290.
        const Rect r = ScreenRect(e);
        Tap(r.Center().x, float(gHeight) - r.Center().y);
    }
    void OpenTheMap() {
        TapEntity(Menu()->PlayButton->GetEntity());
        Step();
        Settle();
        Steps(30);
    }
    std::string Shot(const std::string& what) const {
        // Size and language are part of the name, as in "layout-844x390-German-news", so pictures
        // from different rounds do not overwrite each other.
        return "layout-" + std::to_string(gWidth) + "x" + std::to_string(gHeight) + "-" +
               language_ + "-" + what;
    }
    NavigationControl* ActivePage() {
        return dynamic_cast<NavigationControl*>(EntryPointBase::NavigationController->ActivPage());
    }

    std::string language_;
};

TEST_P(LayoutFitTest, EveryPageAndPopupInEveryLanguage) {
    for (const auto& [device, folder] :
         {std::pair{SystemLanguage::English, "English"},
          std::pair{SystemLanguage::German, "German"}, std::pair{SystemLanguage::French, "French"},
          std::pair{SystemLanguage::Spanish, "Spanish"}}) {
        SCOPED_TRACE(std::string(folder) + " at " + std::to_string(gWidth) + " x " +
                     std::to_string(gHeight));
        language_ = folder;
        // Language and progress are set before StartGame, so that the game already starts with
        // them.
        E().App().SetSystemLanguage(device);
        StoreProgress(3, 2);
        StartGame();
        Steps(30);
        CheckEverything("the menu");
        Keep(Render(), Shot("menu"));

        // The popups a page may show, over the menu.
        NavigationControl* menu = ActivePage();
        ASSERT_NE(menu, nullptr);
        if (ImagePopUpBase* news = menu->CreateImagePopUp()) {
            news->MarginPercent = 5;
            news->Init(E().Assets().Load<Texture>("Promotion/puddlecount"), 1);
            news->ShowCloseButton = true;
            Open("news");
            CloseTopmost();
        }
        if (ImagePopUpBase* promotion = menu->CreateImagePopUp()) {
            promotion->MarginPercent = 5;
            promotion->Init(E().Assets().Load<Texture>("Promotion/kestrane"), 3);
            Open("promotion");
            CloseTopmost();
        }
        ASSERT_NE(menu->CreateSimpleImagePopUp(EntryPointBase::Current->RateUsTemplate.Get()),
                  nullptr);
        Open("rate", kGrownUpsTextPixels);
        CloseTopmost();
        if (menu->CreateInputPopUp()) {
            Open("input");
            CloseTopmost();
        }
        if (auto* more = Menu()->MoreGamesButton->GetEntity()->GetComponent<UIButtonMoreGames>()) {
            ASSERT_NE(more->Open(), nullptr);
            Open("more-games");
            CloseTopmost();
        }
        if (auto* grownUps = E().Assets().Load<Template>("UI/Popups/SimpleImagePopUp")) {
            ASSERT_NE(menu->CreateSimpleImagePopUp(grownUps->GetRoot()), nullptr);
            Open("for-grown-ups");
            CloseTopmost();
        }
        if (TextPopUpBase* text = menu->CreatePopUp()) {
            text->SetTitle("Start again?");
            text->SetMessage("All letters but A will be locked again.");
            text->SetButtonsCount(3, false);
            Open("text");
            CloseTopmost();
        }

        // The map, on the part of the next letter.
        OpenTheMap();
        CheckEverything("the map");
        const Rect next = ScreenRect(Button(Map()->NextLetterIndex())->GetEntity());
        EXPECT_TRUE(Inside(next, Screen())) << "the next letter at " << Describe(next);
        Keep(Render(), Shot("map"));
        // Each part in the middle of the screen shows all its letters whole.
        for (int part = 0; part < MapControllerPopUp::PartsCount; ++part) {
            Map()->CenterMap(part, true, nullptr);
            Step();
            // The closing slash keeps a part's name from matching a longer one, as "Part1" would
            // match "Part10".
            const std::string name = "Part" + std::to_string(part) + "/";
            for (const auto& button : Map()->LoadLevelButtons) {
                if (PathOf(button->GetEntity()).find(name) == std::string::npos) continue;
                const Rect r = ScreenRect(button->GetEntity());
                EXPECT_TRUE(Inside(r, Screen()))
                    << PathOf(button->GetEntity()) << " at " << Describe(r);
            }
        }
        // The loop above leaves the map centred on the last part, so it is moved back before the
        // test goes on.
        Map()->MoveToCurrentPart(true, nullptr);
        Step();

        // The parents' corner and its confirmation.
        EntryPointBase::NavigationController->NavitageTo(
            Application::GetSceneLink("ParentsCorner"));
        Steps(120);
        auto* corner =
            dynamic_cast<ParentsCornerPage*>(EntryPointBase::NavigationController->ActivPage());
        ASSERT_NE(corner, nullptr);
        // The strip scrolls its letters past the screen's edges on purpose.
        CheckEverything("the parents' corner", {"Strip/"});
        CheckTextHeight(corner->GetEntity(), kGrownUpsTextPixels);
        Keep(Render(), Shot("parents"));
        const Rect strip = ScreenRect(corner->Strip->GetEntity());
        // Grows into the rectangle around all active stars. A width of 0 means none was taken yet,
        // and the first star then replaces the empty rectangle; merging with it would stretch the
        // result to the screen's bottom-left corner.
        Rect stars{};
        for (const auto& star : corner->Progress->Stars())
            if (star && star->GetEntity()->ActiveInHierarchy()) {
                const Rect r = ScreenRect(star->GetEntity());
                EXPECT_TRUE(Inside(r, Screen())) << "a star at " << Describe(r);
                stars = stars.width == 0
                            ? r
                            : Rect::MinMax(std::min(stars.x, r.x), std::min(stars.y, r.y),
                                           std::max(stars.XMax(), r.XMax()),
                                           std::max(stars.YMax(), r.YMax()));
            }
        for (const char* panel : {"SettingsPanel", "ProgressPanel"}) {
            Entity* e = corner->GetEntity()->FindChild(panel);
            ASSERT_NE(e, nullptr) << panel;
            EXPECT_TRUE(Inside(ScreenRect(e), Screen())) << panel;
            EXPECT_FALSE(Overlap(ScreenRect(e), strip))
                << panel << " at " << Describe(ScreenRect(e)) << " covers the letters at "
                << Describe(strip);
            EXPECT_FALSE(Overlap(ScreenRect(e), stars))
                << panel << " covers the stars at " << Describe(stars);
        }
        EXPECT_FALSE(Overlap(strip, stars)) << "the letters cover the stars";
        ASSERT_NE(corner->AskStartAgain(), nullptr);
        Open("start-again");
        CloseTopmost();

        // The game page.
        PressBack();
        Steps(120);
        ASSERT_EQ(PageName(), "Main Menu");
        // The menu may come back with its map still up, and the Play button is tapped just when it
        // is not.
        if (!Menu()->IsMapShown()) OpenTheMap();
        TapEntity(Button(Map()->NextLetterIndex())->GetEntity());
        Steps(150);
        ASSERT_EQ(PageName(), "Game Page");
        CheckEverything("the game page");
        Keep(Render(), Shot("game"));

        // Each language gets a fresh fixture, so no page, popup or progress object may be kept
        // across rounds. The SetUp after the last language leaves a live fixture for the TearDown
        // that the test framework runs itself.
        TearDown();
        SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutFitTest,
                         ::testing::Values(ScreenSize{844, 390}, ScreenSize{1280, 800},
                                           ScreenSize{2048, 1536}, ScreenSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the size is joined with an "x", as in "844x390".
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace tw::test
