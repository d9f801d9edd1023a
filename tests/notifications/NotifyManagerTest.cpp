// The notification managers' selection, ration and chaining, on helpers that record
// what they are asked.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notifications/NotifyManager.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;

struct FakeHelper : NotifyHelperBase {
    FakeHelper(std::string n, int priority, std::vector<std::string>& t, bool shows = true)
        : name(std::move(n)), trace(t), showsPopUp(shows) {
        Priority = priority;
    }
    void Init() override { trace.push_back(name + ".Init"); }
    bool ShowPopUp() override {
        trace.push_back(name + ".Show");
        return showsPopUp;
    }
    bool NeedShowPopUp() const override { return wants; }
    void UnloadResoursesIfNotShowed() override { trace.push_back(name + ".Unload"); }

    std::string name;
    std::vector<std::string>& trace;
    bool showsPopUp;
    bool wants = true;
};

class NotifyManagerTest : public ::testing::Test {
protected:
    // Whether a popup is showing is static state, and some tests end with one still open; without
    // the reset the next test would start with it.
    void TearDown() override { NotifyManager::ResetForTests(); }
    // The returned pointer shares ownership with the list, so a test can still close a helper's
    // popup after the manager has dropped the helper.
    std::shared_ptr<FakeHelper> Add(const std::string& name, int priority, bool shows = true) {
        auto h = std::make_shared<FakeHelper>(name, priority, trace, shows);
        manager.Notifies.push_back(h);
        return h;
    }
    // Declared before the manager so that it is destroyed after it: the helpers in the list hold a
    // reference to it.
    std::vector<std::string> trace;
    NotifyManager manager;
};

TEST_F(NotifyManagerTest, AnEmptyManagerActsOnlyOnItsFirstCall) {
    manager.Init();
    manager.ShowPopUps();
    auto late = Add("late", 1);
    // The call on the empty list used up the one that the default argument allows; passing false
    // lifts this limit.
    manager.ShowPopUps();
    EXPECT_TRUE(trace.empty());
    manager.ShowPopUps(false);
    EXPECT_THAT(trace, ElementsAre("late.Show"));
}

TEST_F(NotifyManagerTest, TheMostImportantShowsFirstAndTheLaterRegisteredWinsATie) {
    auto low = Add("low", 10);
    auto first = Add("first", 20);
    auto second = Add("second", 20);
    manager.Init();
    manager.ShowPopUps();
    EXPECT_THAT(trace, ElementsAre("low.Init", "first.Init", "second.Init", "second.Show"));
    EXPECT_TRUE(NotifyManager::PopUpIsShowing());
    // Two of three remain because a helper leaves the list once it has been shown.
    EXPECT_EQ(manager.Notifies.size(), 2u);
}

TEST_F(NotifyManagerTest, AfterOneOptionalPopUpTheRestAreReleasedRequiredOnesIncluded) {
    auto optional = Add("optional", 20);
    auto required = Add("required", 10);
    required->Status = NotifyStatus::Required;
    manager.Init();
    manager.ShowPopUps();
    trace.clear();
    // The closing popup chains to the next candidate, which the ration stops.
    optional->OnPopUpClosedEvent();
    EXPECT_FALSE(NotifyManager::PopUpIsShowing());
    // Unloaded but still listed: the required helper can be shown further down, once the ration is
    // renewed.
    EXPECT_THAT(trace, ElementsAre("required.Unload"));
    trace.clear();
    // The ration and the first-call limit are separate, so it takes both this reset and the false
    // argument to show again.
    manager.ResetShowsCounter();
    manager.ShowPopUps(false);
    EXPECT_THAT(trace, ElementsAre("required.Show"));
}

TEST_F(NotifyManagerTest, AHelperThatShowsNothingIsDroppedAndTheNextTriedAtOnce) {
    auto broken = Add("broken", 30, false);
    auto fine = Add("fine", 10);
    auto quiet = Add("quiet", 40);
    quiet->wants = false;
    manager.Init();
    manager.ShowPopUps();
    // The helper quiet has the highest priority, 40, but does not want to show, so it is passed
    // over without a trace. Next comes broken at 30, whose false result leads straight on to fine.
    EXPECT_THAT(trace,
                ElementsAre("broken.Init", "fine.Init", "quiet.Init", "broken.Show", "fine.Show"));
    EXPECT_EQ(manager.Notifies.size(), 1u);  // quiet only: each helper shows once
    trace.clear();
    manager.ResetShowsCounter();
    manager.ShowPopUps(false);
    EXPECT_THAT(trace, ElementsAre("quiet.Unload"));
}

TEST_F(NotifyManagerTest, ARequiredPopUpLeavesTheRationForAnOptionalOne) {
    auto required = Add("required", 30);
    required->Status = NotifyStatus::Required;
    auto optional = Add("optional", 10);
    manager.Init();
    manager.ShowPopUps();
    // Closing moves on to the next candidate, and the optional popup still appears because a
    // required one does not use up the ration.
    required->OnPopUpClosedEvent();
    EXPECT_THAT(trace,
                ElementsAre("required.Init", "optional.Init", "required.Show", "optional.Show"));
}

}  // namespace
}  // namespace tw::test
