// Dispatcher timers on a fixed step of 0.25 s, stepped with frames of 0.125 s (a fixed
// step on every second frame): when ticks come, one-shot and looped timers, the interval
// in milliseconds, stopping, and what disabling does. Then timers made mid-frame on the
// default 0.02 s step at real frame rates.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "animation/DispatcherTimer.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "support/EngineTest.h"
#include "support/Recorder.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DispatcherTimerTest : public EngineTest {
protected:
    EngineOptions MakeOptions() override {
        EngineOptions o = EngineTest::MakeOptions();
        o.fixedDeltaTime = 0.25f;
        return o;
    }
    void SetUp() override {
        EngineTest::SetUp();
        holder_ = Entity::Create("Holder");
        timer_ = AddTimer(holder_, &ticks_);
    }

    // A timer that records the number of the fixed step of each tick.
    Ref<DispatcherTimer> AddTimer(Entity* on, std::vector<uint64_t>* ticks) {
        auto* timer = on->AddComponent<DispatcherTimer>();
        timer->Tick += [this, timer, ticks](DispatcherTimer* sender) {
            EXPECT_EQ(sender, timer);
            EXPECT_TRUE(Time::InFixedStep());
            ticks->push_back(E().GetTime().fixedStepCount);
        };
        return timer;
    }

    // n fixed steps: two frames of 0.125 s each.
    void FixedSteps(int n) { Steps(2 * n, 0.125); }

    Entity* holder_ = nullptr;
    Ref<DispatcherTimer> timer_;
    std::vector<uint64_t> ticks_;
};

struct TimerCase {
    const char* name;
    double intervalSec;
    int32_t intervalMilliseconds;
    bool looped;
    std::vector<uint64_t> ticks;  // fixed steps, of 12
    double intervalAfterBegin;    // seconds
};

TEST_F(DispatcherTimerTest, TicksStrictlyBelowZeroAndStartsEachPeriodFull) {
    const TimerCase cases[] = {
        // Four steps bring 1 s to exactly 0, which is not below: the tick is on the fifth.
        {"one-shot 1 s", 1.0, 0, false, {5}, 1.0},
        {"looped 1 s", 1.0, 0, true, {5, 10}, 1.0},
        // 0.3 - 0.25 - 0.25 < 0; the overshoot of 0.2 is dropped every period.
        {"looped 300 ms", 0, 300, true, {2, 4, 6, 8, 10, 12}, 0.3},
        {"Interval wins over the milliseconds", 2.0, 300, false, {9}, 2.0},
        {"zero ticks on every step", 0, 0, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0},
        {"zero one-shot", 0, 0, false, {1}, 0},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint64_t> ticks;
        Entity* holder = Entity::Create(c.name);
        Ref<DispatcherTimer> timer = AddTimer(holder, &ticks);
        timer->Interval = TimeSpan::FromSeconds(c.intervalSec);
        timer->IntervalMilliseconds = c.intervalMilliseconds;
        timer->IsLooped = c.looped;
        Step(0);  // a frame without a fixed step: the steps counted below come after Begin
        const uint64_t base = E().GetTime().fixedStepCount;
        timer->Begin();
        EXPECT_EQ(timer->Interval, TimeSpan::FromSeconds(c.intervalAfterBegin));
        FixedSteps(12);
        for (uint64_t& t : ticks)
            t -= base;
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(timer->IsEnabled, c.looped);
        DestroyImmediate(holder);
    }
}

TEST_F(DispatcherTimerTest, MillisecondsAreTakenOnceAndKeptByALaterBegin) {
    timer_->IntervalMilliseconds = 300;
    timer_->Begin();
    EXPECT_EQ(timer_->Interval, TimeSpan::FromMilliseconds(300));
    timer_->IntervalMilliseconds = 600;
    timer_->Begin();
    EXPECT_EQ(timer_->Interval, TimeSpan::FromMilliseconds(300));
    EXPECT_FLOAT_EQ(timer_->RemainingSeconds(), 0.3f);
}

TEST_F(DispatcherTimerTest, OneShotStopsAfterItsHandlersEvenWhenTheyBeginItAgain) {
    timer_->Interval = TimeSpan::FromSeconds(0.5);
    std::vector<bool> enabledInHandler;
    timer_->Tick += [&](DispatcherTimer* t) {
        enabledInHandler.push_back(t->IsEnabled);
        t->Begin();
    };
    timer_->Begin();
    FixedSteps(3);
    EXPECT_THAT(ticks_, ElementsAre(3));
    EXPECT_THAT(enabledInHandler, ElementsAre(true));
    EXPECT_FALSE(timer_->IsEnabled);
    FixedSteps(10);
    EXPECT_THAT(ticks_, ElementsAre(3));
}

TEST_F(DispatcherTimerTest, StopRaisesNothingAndBeginReloadsAFullInterval) {
    timer_->Interval = TimeSpan::FromSeconds(1);
    timer_->IsLooped = true;
    timer_->Begin();
    FixedSteps(2);
    timer_->Stop();
    EXPECT_FLOAT_EQ(timer_->RemainingSeconds(), 0.5f);
    FixedSteps(10);
    EXPECT_THAT(ticks_, IsEmpty());
    EXPECT_FLOAT_EQ(timer_->RemainingSeconds(), 0.5f);

    timer_->Begin();
    FixedSteps(5);
    EXPECT_THAT(ticks_, ElementsAre(17));
}

TEST_F(DispatcherTimerTest, DisablingStopsOrPausesAsConfigured) {
    timer_->Interval = TimeSpan::FromSeconds(1);
    timer_->Begin();
    FixedSteps(2);

    // StopOnDisable (the default): stopped, and enabling again does not restart it.
    holder_->SetActive(false);
    EXPECT_FALSE(timer_->IsEnabled);
    holder_->SetActive(true);
    FixedSteps(8);
    EXPECT_THAT(ticks_, IsEmpty());

    // Switching the component off counts the same.
    timer_->Begin();
    timer_->SetEnabled(false);
    timer_->SetEnabled(true);
    FixedSteps(8);
    EXPECT_THAT(ticks_, IsEmpty());

    // Without StopOnDisable it pauses while inactive and resumes where it was.
    timer_->StopOnDisable = false;
    timer_->Begin();
    FixedSteps(2);  // 0.5 s left
    holder_->SetActive(false);
    FixedSteps(6);
    EXPECT_TRUE(timer_->IsEnabled);
    holder_->SetActive(true);
    FixedSteps(3);  // 0.25, 0, then below zero
    EXPECT_THAT(ticks_, ElementsAre(29));
}

TEST_F(DispatcherTimerTest, DestroyOnDisableRemovesTheTimerWhenItsObjectIsDeactivated) {
    timer_->Interval = TimeSpan::FromSeconds(0.5);
    timer_->IsLooped = true;
    timer_->DestroyOnDisable = true;
    timer_->Begin();
    FixedSteps(3);
    EXPECT_THAT(ticks_, ElementsAre(3));

    Step(0.125);
    holder_->SetActive(false);
    EXPECT_FALSE(timer_);
    EXPECT_EQ(holder_->GetComponent<DispatcherTimer>(), nullptr);
    holder_->SetActive(true);
    FixedSteps(10);
    EXPECT_THAT(ticks_, ElementsAre(3));
}

TEST_F(DispatcherTimerTest, DesignerFieldsAreReadFromSceneFiles) {
    WriteScene("Timers", R"({"format": "tracewild-scene", "version": 1, "objects": [
        {"name": "Clock", "components": [{"type": "DispatcherTimer", "fields": {
            "IntervalMilliseconds": 300, "Interval": 1.5, "IsLooped": true,
            "StopOnDisable": false, "DestroyOnDisable": true}}]}]})");
    ASSERT_EQ(E().Scenes().LoadSceneNow("Timers"), "");
    Entity* clock = E().Scenes().GetSceneByName("Timers")->FindRoot("Clock");
    ASSERT_NE(clock, nullptr);
    auto* timer = clock->GetComponent<DispatcherTimer>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->IntervalMilliseconds, 300);
    EXPECT_EQ(timer->Interval, TimeSpan::FromSeconds(1.5));
    EXPECT_TRUE(timer->IsLooped);
    EXPECT_FALSE(timer->StopOnDisable);
    EXPECT_TRUE(timer->DestroyOnDisable);
    EXPECT_FALSE(timer->IsEnabled);
}

// A timer made and begun in an every-frame step counts from the next fixed step, which
// comes in the next frame ahead of the timer's Start: its tick falls exactly Interval
// after that step, whatever the frame rate.
TEST(DispatcherTimerTiming, ATimerBegunMidFrameTicksIntervalAfterTheNextFixedStep) {
    const double intervals[] = {0.02, 0.36, 0.7, 2.0};
    const int rates[] = {30, 60, 144};
    for (int fps : rates) {
        for (double interval : intervals) {
            SCOPED_TRACE(std::to_string(interval) + " s at " + std::to_string(fps) + " fps");
            EngineOptions options;
            options.headless = true;
            Engine engine(options);
            const double step = Time::FixedDeltaTime();
            ASSERT_FLOAT_EQ(step, 0.02f);
            const double frame = 1.0 / fps;
            engine.StepFrames(7, frame);  // some remainder in the accumulator
            auto* maker = Entity::Create("Maker")->AddComponent<Recorder>();
            uint64_t begun = 0;
            std::vector<uint64_t> ticks;
            maker->onUpdate = [&](Recorder& self) {
                self.onUpdate = nullptr;
                auto* timer = self.GetEntity()->AddComponent<DispatcherTimer>();
                timer->Interval = TimeSpan::FromSeconds(interval);
                timer->Tick +=
                    [&](DispatcherTimer*) { ticks.push_back(engine.GetTime().fixedStepCount); };
                timer->Begin();
                begun = engine.GetTime().fixedStepCount;
            };
            engine.StepFrames(static_cast<int>((interval + 0.2) * fps), frame);
            ASSERT_EQ(ticks.size(), 1u);
            // Steps are numbered from 1: the first counting step is begun + 1.
            const uint64_t first = begun + 1;
            EXPECT_EQ(ticks[0] - first, static_cast<uint64_t>(std::llround(interval / step)));
        }
    }
}

}  // namespace
}  // namespace tw::test
