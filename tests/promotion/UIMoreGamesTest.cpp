// The more-games panel: its rows from a fixture catalogue (numbering, order, icons from
// the template's set, the modular learning app's button), and in the shipped game
// behind the child lock on the start page, with store pages through the native bridge.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "promotion/CatalogueFixture.h"
#include "promotion/MoreGamesPopUp.h"
#include "promotion/ShippedGame.h"
#include "promotion/UIButtonMoreGames.h"
#include "promotion/UIMoreGames.h"
#include "promotion/UIMoreGamesItem.h"
#include "support/Screenshots.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two related and three other apps, and the modular learning app in one store only.
const char* kListCatalogue = R"({
  "buldsRelations": [
    {"full": "googlePlayFull", "free": "googlePlayFree", "platform": "Android", "storeName": "GP"},
    {"full": "amazonFull", "platform": "Android", "storeName": "Amazon"}],
  "apps": [
    {"shortName": "me", "default": {"relatedApps": ["r1", "r2"], "otherApps": ["o1", "o2", "o3"]}},
    {"shortName": "r1", "default": {"name": "R1", "icon": "r1"}, "googlePlayFull": {"id": "g.r1"}},
    {"shortName": "r2", "default": {"name": "R2", "icon": "r2"}, "googlePlayFree": {"id": "g.r2"}},
    {"shortName": "o1", "default": {"name": "O1", "icon": "o1"}, "googlePlayFull": {"id": "g.o1"}},
    {"shortName": "o2", "default": {"name": "O2", "icon": "o2"}, "googlePlayFull": {"id": "g.o2"}},
    {"shortName": "o3", "default": {"name": "O3", "icon": "nosprite"}, "googlePlayFull": {"id": "g.o3"}},
    {"shortName": "kestrane", "default": {"name": "K", "icon": "r1"}, "amazonFull": {"id": "a.k"}}]
})";

class UIMoreGamesTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        UseCatalogue(kListCatalogue);
        entry_->ShortName = "me";
        entry_->BuildName = "googlePlayFull";
        NativePluginFactory::ResetForTests();
        store_ = FakeStorePlugin::Install();
        // The template keeps the icon set; the panel copies here have none of their own.
        Entity* templateRoot = Entity::Create("MoreGamesTemplate");
        auto* icons = templateRoot->AddComponent<UIMoreGames>();
        for (const char* name : {"r1", "r2", "o1", "o2"}) {
            Texture* t = Texture::Create(4, 4);
            Sprite* s = Sprite::Create(t, Rect(0, 0, 4, 4));
            s->SetName(name);
            icons->Icons.emplace_back(s);
        }
        templateRoot->SetActive(false);
        entry_->MoreGamesTemplate = templateRoot;
    }
    void TearDown() override {
        NativePluginFactory::ResetForTests();
        CatalogueTest::TearDown();
    }
    // A panel with an item template (an Icon image and a Label text) and a kestrane
    // button, filled on its first frame.
    UIMoreGames* MakePanel() {
        Entity* item = Entity::Create("ItemTemplate");
        auto* games = item->AddComponent<UIMoreGamesItem>();
        games->Icon = Entity::Create("Icon", item)->AddComponent<UIImage>();
        games->Label = Entity::Create("Label", item)->AddComponent<UIText>();
        item->SetActive(false);
        Entity* root = Entity::Create("Panel");
        kestrane_ = Entity::Create("Kestrane", root)->AddComponent<UIMoreGamesItem>();
        kestrane_->Icon = Entity::Create("Icon", kestrane_->GetEntity())->AddComponent<UIImage>();
        auto* panel = root->AddComponent<UIMoreGames>();
        panel->ItemsList = Entity::Create("Items", root);
        panel->ItemTemplate = item;
        panel->KestraneButton = kestrane_;
        return panel;
    }
    // "name: icon object / sprite / label / link" per row.
    static std::vector<std::string> Rows(const UIMoreGames* panel) {
        std::vector<std::string> rows;
        const Entity* list = panel->ItemsList.Get();
        for (size_t i = 0; i < list->ChildCount(); ++i) {
            const Entity* e = list->GetChild(i);
            const auto* item = e->GetComponent<UIMoreGamesItem>();
            const Sprite* s = item->Icon->GetSprite();
            rows.push_back(e->GetName() + ": " + item->Icon->GetEntity()->GetName() + "/" +
                           (s ? s->GetName() : "-") + "/" + item->Label->text + "/" +
                           item->AppId());
        }
        return rows;
    }

    std::shared_ptr<FakeStorePlugin> store_;
    UIMoreGamesItem* kestrane_ = nullptr;
};

TEST_F(UIMoreGamesTest, RowsAreNumberedRelatedAppsFirstWithTheTemplatesIcons) {
    LogCapture log;
    UIMoreGames* panel = MakePanel();
    Step();
    EXPECT_THAT(Rows(panel), ElementsAre("Item 1: r1/r1/R1/g.r1", "Item 2: r2/r2/R2/g.r2",
                                         "Item 3: o1/o1/O1/g.o1", "Item 4: o2/o2/O2/g.o2",
                                         // No such sprite: no picture, the name still.
                                         "Item 5: nosprite/-/O3/g.o3"));
    // Not in this store: the button keeps its state, and nothing says "Showing".
    EXPECT_FALSE(log.Contains("Showing kestrane"));
    EXPECT_EQ(kestrane_->AppId(), "");
    EXPECT_EQ(kestrane_->Icon->GetEntity()->GetName(), "Icon");

    // A tap on an item's button opens its store page through the bridge.
    panel->ItemsList->GetChild(2)->AddComponent<UIButtonLockable>();
    Step();
    panel->ItemsList->GetChild(2)->GetComponent<UIMoreGamesItem>()->GoToStore();
    EXPECT_THAT(store_->shown, ElementsAre("g.o1"));
}

TEST_F(UIMoreGamesTest, TheModularLearningAppGetsItsOwnButtonWhereTheStoreHasIt) {
    entry_->BuildName = "amazonFull";
    LogCapture log;
    UIMoreGames* panel = MakePanel();
    Step();
    EXPECT_TRUE(log.Contains("Showing kestrane", LogLevel::Info));
    EXPECT_EQ(kestrane_->AppId(), "a.k");
    EXPECT_EQ(kestrane_->Icon->GetSprite()->GetName(), "r1");
    // In this store only o-less apps: none of the listed ones is published.
    EXPECT_THAT(Rows(panel), IsEmpty());
    kestrane_->GoToStore();
    EXPECT_THAT(store_->shown, ElementsAre("a.k"));
}

TEST_F(UIMoreGamesTest, WithoutACatalogueThePanelStaysEmpty) {
    UseCatalogue("not json");
    LogCapture log;
    UIMoreGames* panel = MakePanel();
    Step();
    EXPECT_THAT(Rows(panel), IsEmpty());
    EXPECT_TRUE(
        log.Contains("AppsData: the document: not JSON (line 1, column 2: syntax error while "
                     "parsing value - invalid literal; last read: 'no'); no app is known",
                     LogLevel::Error));
    EXPECT_EQ(kestrane_->AppId(), "");
}

// A panel with headers: writes what it is asked to add.
class RecordingPanel final : public UIMoreGamesBase {
    TW_OBJECT(RecordingPanel, UIMoreGamesBase)
public:
    RecordingPanel() = default;
    std::vector<std::string> added;
    void AddItem(int itemIndex, const AppBuildData& app, bool isLast) override {
        added.push_back("item " + std::to_string(itemIndex) + " " + app.Id.value_or("") +
                        (isLast ? " last" : ""));
    }
    void AddHeader(const std::string& text, int itemIndex) override {
        added.push_back("header " + std::to_string(itemIndex) + " " + text);
    }
    void AddEmptySpace() override { added.push_back("space"); }
    void Init(bool) override {}
};

}  // namespace
}  // namespace tw::test

namespace tw {
using test::RecordingPanel;
TW_REGISTER_TYPE(RecordingPanel) {}
}  // namespace tw

namespace tw::test {
namespace {

TEST_F(UIMoreGamesTest, TheModularLearningAppsBlockWhereTheStoreHasIt) {
    auto* panel = Entity::Create("Panel")->AddComponent<RecordingPanel>();
    EXPECT_EQ(panel->ShowKestraneBlock(4), 4);
    EXPECT_THAT(panel->added, IsEmpty());
    entry_->BuildName = "amazonFull";
    EXPECT_EQ(panel->ShowKestraneBlock(4), 6);
    EXPECT_THAT(panel->added, ElementsAre("header 4 Vantrel Oberlane", "item 5 a.k last", "space"));
}

// The shipped start page: the more-games button behind the child lock.
class MoreGamesPageTest : public ShippedGameTest {
protected:
    Entity* Button() {
        auto* button = Page()->GetEntity()->GetComponentInChildren<UIButtonMoreGames>(true);
        return button ? button->GetEntity() : nullptr;
    }
    MoreGamesPopUp* Panel() {
        if (Page()->PopUps.empty()) return nullptr;
        return dynamic_cast<MoreGamesPopUp*>(Page()->PopUps.back().Get());
    }
};

TEST_F(MoreGamesPageTest, HeldOpenItListsTheSisterAppsAndEachOpensItsStorePageHeld) {
    StartGame();
    ASSERT_NE(Button(), nullptr);
    TapOn(Button());  // a tap is not enough
    EXPECT_EQ(Panel(), nullptr);
    HoldOn(Button(), 2.1);
    ASSERT_NE(Panel(), nullptr);
    Steps(45);  // slid in

    Entity* items = Panel()->GetEntity()->FindChild("Panel/Items");
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->ChildCount(), 2u);
    std::vector<std::string> rows;
    for (size_t i = 0; i < items->ChildCount(); ++i) {
        const auto* item = items->GetChild(i)->GetComponent<UIMoreGamesItem>();
        rows.push_back(items->GetChild(i)->GetName() + " " + item->Label->text + " " +
                       item->Icon->GetSprite()->GetName());
    }
    EXPECT_THAT(rows,
                ElementsAre("Item 1 Puddle Count puddlecount", "Item 2 Vantrel Oberlane kestrane"));
    // Drawn over the dimmed page: the frog icon's blue, the blocks icon's lavender.
    const tw::Image shown = Render();
    Keep(shown, "MoreGamesPanel");
    const Vector2 frog = Centre(items->GetChild(0)->FindChild("puddlecount"));
    const Vector2 blocks = Centre(items->GetChild(1)->FindChild("kestrane"));
    EXPECT_TRUE(Near(Pixel(shown, int(frog.x) - 80, int(frog.y) - 10), {168, 220, 255, 255}, 16));
    EXPECT_TRUE(
        Near(Pixel(shown, int(blocks.x) - 80, int(blocks.y) - 10), {208, 191, 255, 255}, 16));
    EXPECT_TRUE(Near(Pixel(shown, 20, 300), {111, 131, 146, 255}, 16));

    TapOn(items->GetChild(0));
    EXPECT_THAT(store_->shown, IsEmpty());
    HoldOn(items->GetChild(0), 2.1);
    EXPECT_THAT(store_->shown, ElementsAre("com.vantrel.puddlecount.desktop"));
    EXPECT_TRUE(E().App().OpenedUrls().empty());

    // The back key closes the panel, not the app.
    PressBack();
    Steps(45);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(Quit());
}

TEST_F(MoreGamesPageTest, TheCloseButtonClosesItAndNoExternalLinksHidesTheButton) {
    StartGame();
    HoldOn(Button(), 2.1);
    ASSERT_NE(Panel(), nullptr);
    Steps(45);
    Ref<MoreGamesPopUp> panel = Panel();
    TapOn(panel->CloseButton.Get());
    Steps(45);
    EXPECT_FALSE(panel);

    NextRun();
    // Not before the start page's first frame: the scene data decides.
    ForgetRun();
    Restart();
    ASSERT_EQ(E().Scenes().LoadSceneNow("Application"), "");
    EntryPointBase::Current->ShowExternalLinks = false;
    Steps(5 * 60);
    EXPECT_FALSE(Button()->ActiveSelf());
}

}  // namespace
}  // namespace tw::test
