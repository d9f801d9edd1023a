// The sticker book on the shipped level map, 1280 x 800, through the real touch path:
// stickers won fly into the book button when the map shows (once), the book shows the
// won animals and empty places, a won sticker tapped says its animal, and the map
// behind holds still while the book is open.

#include <gtest/gtest.h>

#include <string>

#include "audio/MediaPlayerBase.h"
#include "menu/MenuFixture.h"
#include "menu/StickerBook.h"
#include "menu/TapHintController.h"
#include "platform/display/Input.h"
#include "platform/gui/Button.h"
#include "platform/gui/UIImage.h"
#include "platform/render/Sprite.h"
#include "ui/TapHandHint.h"

namespace tw::test {
namespace {

class StickerBookTest : public MenuTest {
protected:
    // Stickers won before the game starts, as finished letters leave them.
    static void StoreStickers(const std::string& letters) {
        OptionsProvider options;
        for (char c : letters)
            options.AddSticker(OptionsProvider::CapitalsStickers, c);
    }
    StickerBook* Book() { return Map()->StickerBook.Get(); }
    static Vector2 PixelsOf(const Transform* t) {
        const Vector3 p = t->GetPosition();  // screen, y up
        return {p.x, 800 - p.y};
    }
    bool Playing(const std::string& sound) {
        const auto& player = EntryPointBase::MediaPlayer;
        auto it = player->NameSoundMap.find(sound);
        return it != player->NameSoundMap.end() && it->second && it->second->IsPlaying();
    }
};

TEST_F(StickerBookTest, WonStickersFlyIntoTheBookOnceAndTheBookShowsThem) {
    StoreProgress(3, 3);
    StoreStickers("ABC");
    StartGame();
    OpenMap();
    Step();
    ASSERT_NE(Book(), nullptr);
    EXPECT_EQ(Book()->FlyingCount(), 3);
    Steps(40);
    Keep(Render(), "stickers-flying");
    ASSERT_TRUE(StepUntil([&] { return Book()->FlyingCount() == 0; }, 4 * 60, "the flights"));

    // Shown once: closing and opening the map again flies nothing.
    PressBack();
    Steps(10);
    OpenMap();
    Steps(3);
    EXPECT_EQ(Book()->FlyingCount(), 0);

    Settle();
    TapPixels(PixelsOf(Book()->BookButton->GetTransform()));
    ASSERT_TRUE(Book()->IsOpen());
    ASSERT_EQ(Book()->PlaceCount(), 26);
    Keep(Render(), "stickers-book");
    const std::string names[] = {"ANTELOPE", "BEAVER", "CAT"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Book()->Place(i)->GetSprite()->GetName(), names[i]) << i;
    for (int i = 3; i < 26; ++i)
        EXPECT_EQ(Book()->Place(i)->GetSprite()->GetName(), "empty") << i;

    // A won sticker says its animal; an empty place says nothing.
    TapPixels(PixelsOf(Book()->Place(1)->GetTransform()));
    EXPECT_TRUE(Playing(StickerBook::NameSound('B')));
    TapPixels(PixelsOf(Book()->Place(5)->GetTransform()));
    EXPECT_FALSE(Playing(StickerBook::NameSound('F')));

    // The map behind holds still, and the hand does not come over the book.
    const float x = Map()->Background->GetTransform()->GetLocalPosition().x;
    Swipe({900, 700}, -600, 10);
    Settle();
    EXPECT_EQ(Map()->Background->GetTransform()->GetLocalPosition().x, x);
    Steps(8 * 60);
    EXPECT_FALSE(Map()->TapHintController->TapHandHint->IsAnimating());

    Input::Post(InputEvent::Resize(844, 390));
    Steps(2);
    Keep(Render(), "stickers-book-844x390");
    // On a small wide phone the whole page is on the screen, its close button too.
    for (const Transform* t : {Book()->Place(0)->GetTransform(), Book()->Place(6)->GetTransform(),
                               Book()->Place(19)->GetTransform(), Book()->Place(25)->GetTransform(),
                               Book()->CloseButton->GetTransform()}) {
        const Vector3 p = t->GetPosition();
        EXPECT_GT(p.x, 30) << t->GetEntity()->GetName();
        EXPECT_LT(p.x, 844 - 30) << t->GetEntity()->GetName();
        EXPECT_GT(p.y, 30) << t->GetEntity()->GetName();
        EXPECT_LT(p.y, 390 - 30) << t->GetEntity()->GetName();
    }

    Book()->CloseButton->PerformClick();
    EXPECT_FALSE(Book()->IsOpen());
    Keep(Render(), "stickers-map-844x390");
}

// The map left with the book open lets go of the stickers' sheet; the map opened again
// must not show that book with blank places.
TEST_F(StickerBookTest, TheMapLeftWithTheBookOpenOpensAgainWithItsStickers) {
    StoreProgress(2, 2);
    StoreStickers("AB");
    StartGame();
    OpenMap();
    ASSERT_TRUE(StepUntil([&] { return Book()->FlyingCount() == 0; }, 4 * 60, "the flights"));
    Settle();
    Book()->Open();
    Step();
    Map()->Close(nullptr);  // as the home button under the book, or a page leaving, does
    Steps(10);
    ASSERT_FALSE(Map()->GetEntity()->ActiveSelf());

    OpenMap();
    Steps(3);
    Settle();
    EXPECT_FALSE(Book()->IsOpen()) << "the map comes back with its book shut";

    // The back key shuts the open book first, as it closes the topmost popup, then the map.
    Book()->Open();
    Step();
    PressBack();
    Steps(10);
    EXPECT_FALSE(Book()->IsOpen());
    EXPECT_TRUE(Map()->GetEntity()->ActiveSelf());
    PressBack();
    Steps(10);
    EXPECT_FALSE(Map()->GetEntity()->ActiveSelf());
    EXPECT_EQ(PageName(), "Main Menu");
    OpenMap();
    Steps(3);
    Settle();
    if (!Book()->IsOpen()) TapPixels(PixelsOf(Book()->BookButton->GetTransform()));
    ASSERT_TRUE(Book()->IsOpen());
    const char* expected[] = {"ANTELOPE", "BEAVER", "empty"};
    for (int i = 0; i < 3; ++i) {
        const Sprite* sprite = Book()->Place(i)->GetSprite();
        ASSERT_NE(sprite, nullptr) << "place " << i << " is blank";
        EXPECT_EQ(sprite->GetName(), expected[i]) << i;
    }
}

TEST_F(StickerBookTest, AStickerIsAddedOnceAndKeptByANewProcess) {
    {
        OptionsProvider options;
        EXPECT_TRUE(options.AddSticker(OptionsProvider::CapitalsStickers, 'Q'));
        EXPECT_TRUE(options.AddSticker(OptionsProvider::CapitalsStickers, 'D'));
        EXPECT_FALSE(options.AddSticker(OptionsProvider::CapitalsStickers, 'Q'));
        EXPECT_EQ(options.Stickers(OptionsProvider::CapitalsStickers), "DQ");
        EXPECT_EQ(options.NewStickers(OptionsProvider::CapitalsStickers), "QD");
        // Starting again keeps the book, and today's keys are as they were.
        options.SetOpenLevels(4);
        options.ResetProgress();
        EXPECT_EQ(options.OpenLevels(), 0);
    }
    RestartProcess();
    OptionsProvider options;
    EXPECT_TRUE(options.HasSticker(OptionsProvider::CapitalsStickers, 'Q'));
    EXPECT_TRUE(options.HasSticker(OptionsProvider::CapitalsStickers, 'D'));
    EXPECT_FALSE(options.HasSticker(OptionsProvider::CapitalsStickers, 'A'));
}

}  // namespace
}  // namespace tw::test
