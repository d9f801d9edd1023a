// The game's rate prompt over the shipped scene: every fifth opening of the level map
// until the grown-up holds Rate; Not now and the cross only close it; a tap on Rate
// does nothing past the child lock; the answer survives a restart.

#include <gtest/gtest.h>

#include "notifications/CustomNotifyManager.h"
#include "notifications/CustomRateThisAppHelper.h"
#include "notifications/GameFixture.h"
#include "notifications/RateThisAppHelper.h"
#include "platform/core/Log.h"
#include "platform/gui/Button.h"
#include "platform/gui/UIImage.h"
#include "ui/SimpleImagePopUpBase.h"
#include "ui/UIButtonSimpleBase.h"

namespace tw::test {
namespace {

class RatePromptTest : public GameFixture {};

TEST_F(RatePromptTest, TheGameRegistersItsOwnManagerAndRatePromptBehindTheNews) {
    ASSERT_NE(StartGame(), nullptr);
    ASSERT_NE(dynamic_cast<CustomNotifyManager*>(app_->PromoNotifyManager.get()), nullptr);
    const auto& list = app_->PromoNotifyManager->Notifies;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], NewsHelper::Instance());
    EXPECT_EQ(list[0]->Priority, 20);
    const auto& second = *list[1];
    EXPECT_EQ(typeid(second), typeid(CustomRateThisAppHelper));
    EXPECT_EQ(list[1]->Priority, 10);
    EXPECT_EQ(list[1]->Status, NotifyStatus::Optional);
    EXPECT_TRUE(app_->InitAppNotifyManager->Notifies.empty());
}

TEST_F(RatePromptTest, EveryFifthOpeningUntilRateIsHeldAndNotAfterARestart) {
    ASSERT_NE(StartGame(), nullptr);
    LogCapture log;
    for (int opening = 1; opening <= 4; ++opening) {
        OpenLevelMap();
        EXPECT_EQ(Top(), nullptr) << opening;
    }
    OpenLevelMap();  // 5th
    auto* popup = dynamic_cast<SimpleImagePopUpBase*>(Top());
    ASSERT_NE(popup, nullptr);
    const tw::Image shot = Render();
    Keep(shot, "rate_prompt");
    // The owl and the stars of the rate art are on screen (not the gray layer alone).
    EXPECT_FALSE(Near(Pixel(shot, 640, 400), Pixel(shot, 20, 20)));

    // A tap on Rate, its control clicked from code too: the lock holds.
    Tap(popup->YesButton.Get());
    popup->YesButton->GetComponentInChildren<Button>()->PerformClick();
    Steps(60);
    EXPECT_EQ(Top(), popup);
    EXPECT_FALSE(log.Contains("EditorNativePlugin.RateThisApp"));
    Tap(popup->CancelButton.Get());
    Steps(60);
    EXPECT_EQ(Top(), nullptr);
    EXPECT_FALSE(app_->AppOptions->MbRateWasShowed());

    for (int opening = 6; opening <= 9; ++opening)
        OpenLevelMap();
    EXPECT_EQ(Top(), nullptr);
    OpenLevelMap();  // 10th
    popup = dynamic_cast<SimpleImagePopUpBase*>(Top());
    ASSERT_NE(popup, nullptr);
    Tap(popup->CancelCrossButton.Get());
    EXPECT_EQ(Top(), nullptr);
    for (int opening = 11; opening <= 15; ++opening)
        OpenLevelMap();
    popup = dynamic_cast<SimpleImagePopUpBase*>(Top());
    ASSERT_NE(popup, nullptr);
    Hold(popup->YesButton.Get());
    EXPECT_TRUE(log.Contains("EditorNativePlugin.RateThisApp"));
    EXPECT_EQ(Top(), nullptr);
    EXPECT_TRUE(app_->AppOptions->MbRateWasShowed());

    ASSERT_NE(RestartGame(), nullptr);
    for (int opening = 16; opening <= 25; ++opening)
        OpenLevelMap();
    EXPECT_EQ(Top(), nullptr);
    EXPECT_EQ(app_->AppOptions->LevelMapLaunches(), 25);
}

// The framework's prompt, from the fourth start on, Later bringing it back at the next
// start; once it is not shown in a run its template is gone for that run.
TEST_F(RatePromptTest, TheFrameworksPromptComesFromTheFourthStartUntilCancelled) {
    for (int start = 1; start <= 6; ++start) {
        SCOPED_TRACE(start);
        ASSERT_NE(start == 1 ? StartGame() : RestartGame(), nullptr);
        EXPECT_EQ(app_->AppOptions->LaunchCount(), start);
        NotifyManager manager;
        manager.Notifies.push_back(std::make_shared<RateThisAppHelper>());
        manager.Init();
        manager.ShowPopUps();
        Steps(60);
        auto* popup = dynamic_cast<SimpleImagePopUpBase*>(Top());
        EXPECT_EQ(popup != nullptr, start == 4 || start == 5);
        if (!popup) {
            EXPECT_FALSE(app_->RateUsTemplate);  // released: no prompt later in this run
            continue;
        }
        EXPECT_TRUE(app_->AppOptions->MbRateWasShowed());  // set as soon as it shows
        if (start == 4) {
            popup->LaterButton->GetComponent<UIButtonSimpleBase>()->HandleUsersAction();
        } else {
            Tap(popup->CancelButton.Get());
        }
        Steps(60);
        EXPECT_EQ(Top(), nullptr);
        EXPECT_EQ(app_->AppOptions->MbRateWasShowed(), start == 5);
        EXPECT_FALSE(app_->RateUsTemplate);
    }
}

}  // namespace
}  // namespace tw::test
