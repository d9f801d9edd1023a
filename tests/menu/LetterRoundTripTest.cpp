// One child's first letter on the shipped game, everything through the real input path:
// the splash gives way to the menu, play opens the map, a tap on A opens the game page
// with A, the tracing bot traces it to the end, the back key leaves during the cartoon,
// and the menu comes back with the map reopened, A completed and B next, progress stored.
// TW_SCREENSHOTS=dir keeps each moment.

#include <gtest/gtest.h>

#include "game/GamePage.h"
#include "game/LetterTask.h"
#include "game/StrokeDemonstration.h"
#include "game/TracingBot.h"
#include "menu/MenuFixture.h"
#include "menu/StickerBook.h"
#include "platform/gui/UIImage.h"
#include "platform/render/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonGraphic.h"

namespace tw::test {
namespace {

class LetterRoundTripTest : public MenuTest {
protected:
    void TearDown() override {
        GamePage::SetAutoplayOption(false);
        MenuTest::TearDown();
    }
    GamePage* Game() {
        auto* nav = EntryPointBase::NavigationController.get();
        return nav ? dynamic_cast<GamePage*>(nav->ActivPage()) : nullptr;
    }
    bool Navigating() {
        auto* nav = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
        return !nav || nav->IsNavigationRan;
    }
    // The three looks of a letter button, as a child sees them.
    enum class Look { Completed, Next, Locked };
    void ExpectLook(int index, Look look) {
        SCOPED_TRACE(index);
        LoadLevelButton* b = Button(index);
        EXPECT_EQ(b->DottedLetter->ActiveSelf(), look == Look::Locked);
        EXPECT_EQ(b->LetterCharacterParent->ActiveSelf(), look == Look::Completed);
        EXPECT_FLOAT_EQ(b->LetterImage->color.a, look == Look::Locked ? 0.3f : 1.0f);
        EXPECT_EQ(b->HasCustomAction(), look == Look::Locked);
        EXPECT_EQ(b->AnturageSkeletonGraphic.at(0)->timeScale, look == Look::Completed ? 1 : 0);
    }
};

TEST_F(LetterRoundTripTest, MenuMapLetterATracedBackAndTheMapShowsACompletedAndBNext) {
    StartGame();
    EXPECT_EQ(PageName(), "Main Menu");
    Keep(Render(), "path-1-title");

    OpenMap();
    ASSERT_TRUE(Menu()->IsMapShown());
    Settle();
    EXPECT_EQ(Map()->CurrentPartIndex(), 0);
    ExpectLook(0, Look::Next);
    ExpectLook(1, Look::Locked);
    Keep(Render(), "path-2-map");

    // The bot plays every game page made from here on, through posted touches.
    GamePage::SetAutoplayOption(true);
    TapPixels(ButtonPixels(0));
    ASSERT_TRUE(StepUntil([&] { return Game() && !Navigating(); }, 300, "the game page"));
    GamePage* game = Game();
    EXPECT_EQ(game->CurrentLetter(), "A");
    // The page's hand is the letter's, to show its first stroke (the bot's touch puts it
    // away at once).
    ASSERT_NE(game->Demonstration, nullptr);
    ASSERT_NE(game->CurrentLetterTask(), nullptr);
    EXPECT_EQ(game->CurrentLetterTask()->Demonstration.Get(), game->Demonstration.Get());
    ASSERT_TRUE(StepUntil([&] { return game->GetEntity()->GetComponent<TracingBot>(); }, 120,
                          "the tracing bot"));
    Keep(Render(), "path-3-game-A");
    TracingBot* bot = game->GetEntity()->GetComponent<TracingBot>();
    ASSERT_TRUE(
        StepUntil([&] { return bot->StrokeTries().size() == 1; }, 1200, "A's first stroke"));
    Keep(Render(), "path-4-tracing");

    // Progress is stored when the last stroke is taken; the cartoon follows the word.
    ASSERT_TRUE(
        StepUntil([&] { return app_->AppOptions->OpenLevels() == 1; }, 2400, "A completed"));
    EXPECT_EQ(bot->StrokeTries().size(), 3u);  // A's three strokes
    ASSERT_TRUE(
        StepUntil([&] { return game->CurrentCartoon() && game->CurrentCartoon()->timeScale == 1; },
                  1200, "the cartoon"));
    EXPECT_EQ(game->CurrentLetter(), "A");
    Keep(Render(), "path-5-cartoon");

    PressBack();
    ASSERT_TRUE(StepUntil([&] { return Menu() && !Navigating(); }, 300, "the menu again"));
    Settle();
    EXPECT_EQ(PageName(), "Main Menu");
    ASSERT_TRUE(Menu()->IsMapShown());
    EXPECT_EQ(Menu()->PopUps.size(), 1u);
    EXPECT_EQ(Map()->CurrentPartIndex(), 0);  // B's part
    EXPECT_EQ(Map()->NextLetterIndex(), 1);
    ExpectLook(0, Look::Completed);
    ExpectLook(1, Look::Next);
    for (int i = 2; i < 26; ++i)
        ExpectLook(i, Look::Locked);
    EXPECT_EQ(app_->AppOptions->OpenLevels(), 1);
    EXPECT_EQ(app_->AppOptions->LastOpenLevel(), 1);
    EXPECT_EQ(app_->AppOptions->LevelMapLaunches(), 2);
    Keep(Render(), "path-6-map-after-A");

    // Stored for good: a new process finds the same progress.
    RestartProcess();
    StartGame();
    OpenMap();
    Settle();
    ExpectLook(0, Look::Completed);
    ExpectLook(1, Look::Next);
    // And A's sticker is in the book.
    StickerBook* book = Map()->StickerBook.Get();
    ASSERT_NE(book, nullptr);
    book->Open();
    ASSERT_EQ(book->PlaceCount(), 26);
    EXPECT_EQ(book->Place(0)->GetSprite()->GetName(), "ANTELOPE");
    EXPECT_EQ(book->Place(1)->GetSprite()->GetName(), "empty");
}

}  // namespace
}  // namespace tw::test
