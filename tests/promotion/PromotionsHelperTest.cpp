// The exit promotion in the shipped game, frame by frame: the back key on the start
// page offers Puddle Count, then Vantrel Oberlane, once each across runs, skipping apps
// that are installed; the popup's buttons, the hold on Yes and the return from the
// store; pictures that are missing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "childlock/UIButtonLockableBase.h"
#include "platform/core/Log.h"
#include "platform/gui/UIImage.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/system/Preferences.h"
#include "promotion/ShippedGame.h"
#include "support/Screenshots.h"
#include "ui/ImagePopUpBase.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kPuddleFree = "com.vantrel.puddlecount.desktop";
constexpr const char* kKestrane = "com.vantrel.kestrane.desktop";

class PromotionTest : public ShippedGameTest {
protected:
    // The promotion popup on the start page, or none.
    ImagePopUpBase* Promotion() {
        PageBase* page = Page();
        if (!page || page->PopUps.empty()) return nullptr;
        return dynamic_cast<ImagePopUpBase*>(page->PopUps.back().Get());
    }
    // The picture it shows ("" none).
    std::string Picture() {
        ImagePopUpBase* p = Promotion();
        auto* image = p ? p->GetEntity()->FindChild("Message") : nullptr;
        const UIImage* ui = image ? image->GetComponent<UIImage>() : nullptr;
        const Sprite* s = ui ? ui->GetSprite() : nullptr;
        return s && s->GetTexture() ? s->GetTexture()->GetPath() : "";
    }
    bool Marked(const char* app) { return EntryPointBase::Options->IsPromoShown(app); }
    // Back on the start page, the popup slid in.
    void Exit() {
        PressBack();
        Steps(45);
    }
};

TEST_F(PromotionTest, FirstBackShowsThePopupTheSecondQuits) {
    StartGame();
    LogCapture log;
    PressBack();
    ASSERT_NE(Promotion(), nullptr);
    EXPECT_FALSE(Quit());
    EXPECT_FALSE(EntryPointBase::Current->BackNavigationByEscape);
    EXPECT_EQ(Picture(), "Promotion/puddlecount");
    // The desktop store has no free build: nothing to warn about.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    // Sized to the screen: 1600 x 1200 fitted into the page canvas's 2048 x 1280 units
    // (scale 0.625) less a margin of 5 % of 1280 on every side: 1536 x 1152 units.
    Steps(45);
    Vector3 c[4];
    Promotion()->GetEntity()->FindChild("Message")->GetRectTransform()->GetWorldCorners(c);
    EXPECT_NEAR(c[2].y - c[0].y, 1152 * 0.625, 1.0);
    EXPECT_NEAR(c[2].x - c[0].x, 1536 * 0.625, 1.0);
    EXPECT_NEAR((c[0].x + c[2].x) / 2, 640, 1.0);
    const tw::Image shown = Render();
    Keep(shown, "ExitPromotion");
    EXPECT_TRUE(Near(Pixel(shown, 640, 120), {191, 233, 253, 255}, 12));  // its sky
    EXPECT_TRUE(Near(Pixel(shown, 40, 300), {111, 131, 146, 255}, 16));   // the page, dimmed

    PressBack();
    EXPECT_TRUE(Quit());
    EXPECT_TRUE(log.Contains("quit", LogLevel::Info));
    EXPECT_FALSE(Marked("puddlecount"));
}

TEST_F(PromotionTest, EachAppIsOfferedOnceAcrossRunsThenTheBackKeyQuitsAtOnce) {
    StartGame();
    Exit();
    EXPECT_EQ(Picture(), "Promotion/puddlecount");
    TapOn(Promotion()->CancelButton.Get());
    EXPECT_TRUE(Quit());
    EXPECT_TRUE(Marked("puddlecount"));

    NextRun();
    Exit();
    EXPECT_EQ(Picture(), "Promotion/kestrane");
    TapOn(Promotion()->CancelButton.Get());
    EXPECT_TRUE(Quit());

    NextRun();
    PressBack();
    EXPECT_EQ(Promotion(), nullptr);
    EXPECT_TRUE(Quit());
}

TEST_F(PromotionTest, LaterQuitsAndTheAppIsOfferedAgainNextRun) {
    StartGame();
    Exit();
    TapOn(Promotion()->LaterButton.Get());
    EXPECT_TRUE(Quit());
    EXPECT_FALSE(Marked("puddlecount"));
    NextRun();
    Exit();
    EXPECT_EQ(Picture(), "Promotion/puddlecount");
}

TEST_F(PromotionTest, InstalledAppsAreNotOffered) {
    const struct {
        std::vector<std::string> installed;
        std::vector<std::string> marked;
        const char* offered;  // nullptr: quits at once
    } cases[] = {
        {{kPuddleFree}, {}, "Promotion/kestrane"},
        {{}, {"puddlecount"}, "Promotion/kestrane"},
        {{kPuddleFree}, {"kestrane"}, nullptr},
        {{kPuddleFree, kKestrane}, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered ? c.offered : "quit");
        NextRun();
        store_->installed = {c.installed.begin(), c.installed.end()};
        for (const auto& app : c.marked)
            EntryPointBase::Options->MarkPromoAsShown(app);
        PressBack();
        if (c.offered) {
            EXPECT_EQ(Picture(), c.offered);
            EXPECT_FALSE(Quit());
        } else {
            EXPECT_EQ(Promotion(), nullptr);
            EXPECT_TRUE(Quit());
        }
        // A fresh data folder for the next case.
        for (const char* app : {"puddlecount", "kestrane"})
            E().Prefs().DeleteKey(std::string("Promotion") + app + "Value");
    }
}

TEST_F(PromotionTest, YesActsOnlyAfterTheHoldAndQuitsOnTheReturnFromTheStore) {
    StartGame();
    Exit();
    Entity* yes = Promotion()->YesButton.Get();
    auto* lock = yes->GetComponent<UIButtonLockableBase>();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->UseChildLock);
    EXPECT_TRUE(lock->ShowBanner);

    TapOn(yes);  // a tap: nothing, and the popup stays
    EXPECT_THAT(store_->shown, IsEmpty());
    ASSERT_NE(Promotion(), nullptr);
    EXPECT_TRUE(Promotion()->IsShowing());

    HoldOn(yes, 1.0);  // too short
    EXPECT_THAT(store_->shown, IsEmpty());
    HoldOn(yes, 2.1);
    EXPECT_THAT(store_->shown, ElementsAre(kPuddleFree));
    EXPECT_TRUE(Marked("puddlecount"));
    EXPECT_FALSE(Quit());  // the store is open; the app waits for the user to come back

    E().PostFocus(false);
    Step();
    EXPECT_FALSE(Quit());
    LogCapture log;
    E().PostFocus(true);
    Step();
    EXPECT_TRUE(Quit());
    EXPECT_TRUE(log.Contains("quit", LogLevel::Info));
}

TEST_F(PromotionTest, AnAppWithoutAPictureIsPassedOver) {
    StartGame();
    EntryPointBase::Current->Promos = {"tracewild", "kestrane"};  // no Promotion/tracewild
    LogCapture log;
    PressBack();
    EXPECT_TRUE(log.Contains(
        "Promotion \"tracewild\": no picture \"Promotion/tracewild\"; it is not promoted",
        LogLevel::Error));
    EXPECT_EQ(Picture(), "Promotion/kestrane");

    NextRun();
    EntryPointBase::Current->Promos = {"tracewild", "nosuchapp"};
    PressBack();
    EXPECT_TRUE(log.ContainsFragment("Promotion \"nosuchapp\": the app catalogue has no build"));
    EXPECT_EQ(Promotion(), nullptr);
    EXPECT_TRUE(Quit());  // never a dead back key
}

TEST_F(PromotionTest, WithThePromotionOffTheBackKeyQuitsAtOnce) {
    StartGame();
    EntryPointBase::Current->ShowPromotion = false;
    PressBack();
    EXPECT_EQ(Promotion(), nullptr);
    EXPECT_TRUE(Quit());
}

}  // namespace
}  // namespace tw::test
