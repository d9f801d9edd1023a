// Draw on change, for what counts time: the loop is stepped here as the real loop steps
// it (at 60 fps while frames are asked for, else straight to the earliest deadline, at
// most a quarter second), so a resting page takes few frames, a timer still ticks on
// time, and a storyboard begun from its tick brings the frames back until it completes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "animation/DispatcherTimer.h"
#include "animation/DoubleAnimation.h"
#include "animation/Storyboard.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FrameDemand.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

class FrameDemandTest : public EngineTest {
protected:
    // One frame as Engine::Run makes it: 1/60 s, or after a rest until the earliest
    // deadline (at most kMaxRestSeconds) a 1/60 s frame carrying the rest.
    void LoopStep() {
        const FrameDemand d = E().Demand();
        if (d.nextFrame || d.ambient) return Step();
        const double gap = std::clamp(d.wakeAt - E().GetTime().realtime, 0.0, kMaxRestSeconds);
        const double frame = std::min(gap, 1.0 / 60.0);
        E().Step(frame, gap - frame);
    }
    double Now() { return E().GetTime().realtime; }
};

TEST_F(FrameDemandTest, AStoryboardStartedFromATimerWakesTheLoop) {
    Entity* box = Entity::Create("Box");
    auto* timer = box->AddComponent<DispatcherTimer>();
    timer->Interval = TimeSpan::FromSeconds(0.5);
    double tickedAt = -1;
    std::vector<double> valuesAt;
    bool completed = false;
    timer->Tick += [&](DispatcherTimer*) {
        tickedAt = Now();
        auto* board = box->AddComponent<Storyboard>();
        auto grow = std::make_shared<DoubleAnimation>();
        grow->From = 0;
        grow->To = 1;
        grow->Duration = TimeSpan::FromSeconds(0.25);
        grow->Tick += [&](float) { valuesAt.push_back(Now()); };
        board->Children.push_back(grow);
        board->Completed += [&](Storyboard*) { completed = true; };
        board->Begin();
    };
    Step();
    const double begun = Now();
    timer->Begin();

    int restingFrames = 0;
    while (tickedAt < 0 && restingFrames < 100) {
        LoopStep();
        ++restingFrames;
    }
    ASSERT_GE(tickedAt, 0) << "the timer never ticked";
    EXPECT_LE(restingFrames, 4) << "the loop stepped a waiting page instead of resting";
    // Counted on fixed steps of 20 ms: due on the step that takes it below zero.
    EXPECT_LE(tickedAt - begun, 0.5 + 2 * E().GetTime().fixedDeltaTime) << "ticked late";
    EXPECT_TRUE(E().Demand().nextFrame) << "the storyboard begun in the tick asks for frames";

    int frames = 0;
    while (!completed && frames < 100) {
        LoopStep();
        ++frames;
    }
    ASSERT_TRUE(completed);
    ASSERT_GE(valuesAt.size(), 14u) << "the storyboard ran at 60 fps";
    for (size_t i = 1; i < valuesAt.size(); ++i)
        EXPECT_NEAR(valuesAt[i] - valuesAt[i - 1], 1.0 / 60.0, 1e-9) << "value " << i;
    Steps(2);  // the completed storyboard is removed at the end of its frame
    EXPECT_FALSE(E().Demand().nextFrame) << "the loop rests once the storyboard completed";
    EXPECT_EQ(E().Demand().wakeAt, FrameDemand::Never);
}

}  // namespace
}  // namespace tw::test
