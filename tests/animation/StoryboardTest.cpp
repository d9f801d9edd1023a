// Storyboards stepped frame by frame with frames of exactly 0.125 s: which values are
// reported on which frame, when Completed comes, reversing, delays, pausing and stopping.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "animation/DoubleAnimation.h"
#include "animation/Eases.h"
#include "animation/QuaternionAnimation.h"
#include "animation/Storyboard.h"
#include "animation/Vector2Animation.h"
#include "animation/Vector3Animation.h"
#include "animation/Vector4Animation.h"
#include "platform/scene/Entity.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A value reported on a frame.
struct Sample {
    // The frame counter at the moment of the tick. DegenerateStarts subtracts the count at Begin,
    // so there it is relative.
    int64_t frame;
    float value;
    // Compares the floats exactly. That works because frame length and durations are sums of
    // powers of two, so the clocks carry no rounding error.
    bool operator==(const Sample&) const = default;
};
// Lets gtest print readable samples when two runs differ.
std::ostream& operator<<(std::ostream& os, const Sample& s) {
    return os << "{frame " << s.frame << ": " << s.value << "}";
}

// `frames` values evenly spaced from `start` to `end`, on consecutive frames from `first`.
std::vector<Sample> LinearRun(int64_t first, int frames, float start, float end) {
    // Both ends are included, so there are frames - 1 steps: 8 values from 0.125 to 1 are 0.875 /
    // 7 = 0.125 apart.
    std::vector<Sample> out;
    for (int i = 0; i < frames; ++i) {
        // A single value has no step, and the division by frames - 1 would be by zero.
        float value = frames == 1 ? start
                                  : start + (end - start) * static_cast<float>(i) /
                                                static_cast<float>(frames - 1);
        out.push_back({first + i, value});
    }
    return out;
}

// Takes the first run by value and appends to that copy, so the caller's vector stays as it was.
std::vector<Sample> Concat(std::vector<Sample> a, const std::vector<Sample>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test starts with one storyboard without children on a new entity. The tests expect the
// first stepped frame to be number 1, and they record values and completions by frame number.
class StoryboardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        box_ = Entity::Create("Box");
        board_ = box_->AddComponent<Storyboard>();
        // The storyboard must still be alive while its handlers run, or board_ would no longer
        // match the sender. Its removal can only come afterwards.
        board_->Completed += [this](Storyboard* sender) {
            EXPECT_EQ(sender, board_.Get());
            completedFrames_.push_back(Time::FrameCount());
        };
    }

    // 0.125 is an exact binary fraction, so eight frames add up to exactly 1 s.
    void Frame() { Step(0.125); }
    void Frames(int n) { Steps(n, 0.125); }

    // A DoubleAnimation appended to the storyboard, recording into `samples`.
    std::shared_ptr<DoubleAnimation> AddDouble(float from, float to, double durationSec,
                                               double beginSec = 0,
                                               std::vector<Sample>* samples = nullptr) {
        auto anim = std::make_shared<DoubleAnimation>();
        anim->From = from;
        anim->To = to;
        anim->Duration = TimeSpan::FromSeconds(durationSec);
        // The clock starts at this value. A negative one is a delay: -0.5 needs four frames to
        // reach 0. A positive one starts part of the way in.
        anim->BeginTime = TimeSpan::FromSeconds(beginSec);
        // The handler keeps this pointer, so a vector passed in must outlive the animation.
        std::vector<Sample>* into = samples ? samples : &samples_;
        anim->Tick += [into](float v) { into->push_back({Time::FrameCount(), v}); };
        // The list shares ownership, so callers can ignore the returned pointer.
        board_->Children.push_back(anim);
        return anim;
    }

    Entity* box_ = nullptr;
    // Becomes false once the component is destroyed, which a raw pointer could not show.
    Ref<Storyboard> board_;
    std::vector<Sample> samples_;
    std::vector<int64_t> completedFrames_;
};

// The last value and Completed fall on different frames. Eight frames fill the second; the
// storyboard notices on the ninth that no child is running, raises Completed and removes its
// component from the entity.
TEST_F(StoryboardTest, ReportsReachedValuesCompletesTheNextFrameAndRemovesItself) {
    auto anim = AddDouble(0, 1, 1.0);
    board_->Begin();
    Frames(8);
    // The start value is never reported; the last value is exactly To.
    EXPECT_EQ(samples_, LinearRun(1, 8, 0.125f, 1));
    EXPECT_FALSE(anim->IsEnabled);
    EXPECT_THAT(completedFrames_, IsEmpty());
    // Stops here if the storyboard went too early.
    ASSERT_TRUE(board_);

    Frame();
    EXPECT_THAT(completedFrames_, ElementsAre(9));
    EXPECT_FALSE(board_);
    EXPECT_EQ(box_->GetComponent<Storyboard>(), nullptr);
    // Further frames must add neither values nor a second Completed.
    Frames(3);
    EXPECT_EQ(samples_.size(), 8u);
    EXPECT_THAT(completedFrames_, ElementsAre(9));
}

TEST_F(StoryboardTest, DelayedStartReportsFromWhenTheClockReachesZero) {
    AddDouble(2, 4, 1.0, -0.5);
    board_->Begin();
    // Clock 1.0 is reached on frame 12, with the ninth value, and Completed follows on frame 13.
    Frames(14);
    // Frames 1 to 3 are in the delay; frame 4 is clock 0 exactly.
    EXPECT_EQ(samples_, LinearRun(4, 9, 2, 4));
    EXPECT_THAT(completedFrames_, ElementsAre(13));
}

// Frame numbers in a case count from its Begin. Without a child, the two times are not used.
struct StartCase {
    const char* name;
    bool withChild;
    double beginSec;
    double durationSec;
    std::vector<Sample> samples;
    int64_t completedFrame;
};

// With zero duration the only value is To, 5, and From is skipped. A clock that starts at 0.5 with
// a duration of 0.25 is already past the end, so it gives no value and completes on the first
// frame, just as an empty storyboard does.
TEST_F(StoryboardTest, DegenerateStarts) {
    const StartCase cases[] = {
        {"zero duration reports To at once", true, 0, 0, {{1, 5.0f}}, 2},
        {"begin beyond the duration never runs", true, 0.5, 0.25, {}, 1},
        {"no children", false, 0, 0, {}, 1},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        samples_.clear();
        completedFrames_.clear();
        // The storyboard of the previous case has removed itself, so each case needs a new one
        // with its own Completed handler.
        box_ = Entity::Create(c.name);
        board_ = box_->AddComponent<Storyboard>();
        board_->Completed +=
            [this](Storyboard*) { completedFrames_.push_back(Time::FrameCount()); };
        if (c.withChild) AddDouble(3, 5, c.durationSec, c.beginSec);
        // The frame counter runs on from case to case.
        const int64_t base = Time::FrameCount();
        board_->Begin();
        Frames(3);
        for (Sample& s : samples_)
            s.frame -= base;
        EXPECT_EQ(samples_, c.samples);
        // Guards the index below.
        ASSERT_EQ(completedFrames_.size(), 1u);
        EXPECT_EQ(completedFrames_[0] - base, c.completedFrame);
        EXPECT_FALSE(board_);
    }
}

// Clock 0.5 on frame 4 gives To. From and To then change places and the clock returns to 0, so
// frame 5 is at 0.125 and gives 0.75.
TEST_F(StoryboardTest, AutoReverseRunsBackOnceAndLeavesFromAndToExchanged) {
    auto anim = AddDouble(0, 1, 0.5);
    anim->AutoReverse = true;
    board_->Begin();
    Frames(10);
    // The overshoot of the turn is dropped: the run back starts from clock 0.
    EXPECT_EQ(samples_, Concat(LinearRun(1, 4, 0.25f, 1), LinearRun(5, 4, 0.75f, 0)));
    EXPECT_THAT(completedFrames_, ElementsAre(9));
    // Clearing the flag is what ends the animation after one run back. To play the same animation
    // again, AutoReverse, From and To must be set anew.
    EXPECT_FALSE(anim->AutoReverse);
    EXPECT_EQ(anim->From, 1.0f);
    EXPECT_EQ(anim->To, 0.0f);
}

TEST_F(StoryboardTest, AutoReverseWithADelayWaitsTheDelayAgainBeforeRunningBack) {
    auto anim = AddDouble(0, 1, 0.5, -0.25);
    anim->AutoReverse = true;
    board_->Begin();
    Frames(14);
    // Frame 1 is in the delay, frame 2 at clock 0; after the turn on frame 6 the value
    // stays at To through the delay (frame 7), and the run back ends at the first From.
    std::vector<Sample> expected = {{2, 0.0f}};
    expected = Concat(expected, LinearRun(3, 4, 0.25f, 1));
    // The run back reports its own start at clock 0, so the value 1 comes twice, on frames 6 and
    // 8.
    expected.push_back({8, 1.0f});
    expected = Concat(expected, LinearRun(9, 4, 0.75f, 0));
    EXPECT_EQ(samples_, expected);
    EXPECT_THAT(completedFrames_, ElementsAre(13));
}

// With 0.25 s per direction a full cycle takes four frames, and forty frames make ten cycles.
TEST_F(StoryboardTest, AutoReverseRepeatForeverRunsUntilStoppedAndStopRaisesNothing) {
    auto anim = AddDouble(0, 1, 0.25);
    anim->AutoReverse = true;
    anim->RepeatForever = true;
    board_->Begin();
    Frames(40);
    ASSERT_EQ(samples_.size(), 40u);
    const float cycle[] = {0.5f, 1.0f, 0.5f, 0.0f};
    for (size_t i = 0; i < samples_.size(); ++i)
        EXPECT_EQ(samples_[i].value, cycle[i % 4]) << i;
    // Unlike in a single reversal, the flag stays set, so each end turns the animation round
    // again.
    EXPECT_TRUE(anim->AutoReverse);

    board_->Stop();
    EXPECT_FALSE(board_);  // IsDestroyOnStop, and outside a frame destruction is at once
    Frames(2);
    EXPECT_EQ(samples_.size(), 40u);
    // Stop is not a completion: Completed belongs to a storyboard that ran to its end.
    EXPECT_THAT(completedFrames_, IsEmpty());
}

// A child nobody listens to stays enabled long after its duration and so holds back Completed for
// the whole storyboard, even though the other child is done after three frames.
TEST_F(StoryboardTest, ChildWithoutHandlerNeverEndsAndBeginRestartsAfterAKeptStop) {
    // Keeps the component after Stop, so that it can begin again.
    board_->IsDestroyOnStop = false;
    AddDouble(0, 1, 0.25, -0.125);
    auto silent = std::make_shared<DoubleAnimation>();
    silent->Duration = TimeSpan::FromSeconds(0.125);
    board_->Children.push_back(silent);
    board_->Begin();
    Frames(20);
    EXPECT_EQ(samples_, LinearRun(1, 3, 0, 1));
    EXPECT_TRUE(silent->IsEnabled);
    EXPECT_THAT(completedFrames_, IsEmpty());

    board_->Stop();
    ASSERT_TRUE(board_);
    EXPECT_FALSE(board_->IsEnabled);
    // Frame 21 passes while the storyboard is stopped and gives no value.
    Frame();
    EXPECT_EQ(samples_.size(), 3u);

    // Every child starts again from its BeginTime.
    board_->Begin();
    samples_.clear();
    Frames(3);
    // The delay of 0.125 applies again: the first frame after Begin, number 22, is at clock 0 and
    // reports From.
    EXPECT_EQ(samples_, LinearRun(22, 3, 0, 1));
}

// The clock stands still while the entity is inactive. Frames 3 to 5 do not count, so frame 6 goes
// on with 0.375, where frame 3 would have been.
TEST_F(StoryboardTest, DeactivatingTheObjectPausesAndReactivatingResumes) {
    AddDouble(0, 1, 1.0);
    board_->Begin();
    Frames(2);
    box_->SetActive(false);
    Frames(3);
    EXPECT_EQ(samples_, LinearRun(1, 2, 0.125f, 0.25f));
    EXPECT_THAT(completedFrames_, IsEmpty());

    box_->SetActive(true);
    Frames(7);
    EXPECT_EQ(samples_, Concat(LinearRun(1, 2, 0.125f, 0.25f), LinearRun(6, 6, 0.375f, 1)));
    EXPECT_THAT(completedFrames_, ElementsAre(12));
}

TEST_F(StoryboardTest, ChildrenTickInListOrderAndCompletedFollowsTheLastFinalValue) {
    std::vector<std::string> trace;
    board_->Completed +=
        [&](Storyboard*) { trace.push_back(std::to_string(Time::FrameCount()) + " done"); };
    // The child that ends first is last in the list, so the trace can tell list order from order
    // of ending.
    for (auto [name, duration] :
         {std::pair{"A", 0.25}, std::pair{"B", 0.5}, std::pair{"C", 0.125}}) {
        auto anim = std::make_shared<DoubleAnimation>();
        anim->To = 1;
        anim->Duration = TimeSpan::FromSeconds(duration);
        // The handler holds its own copy of the name, since it runs after the loop variable is
        // gone.
        anim->Tick += [&trace, n = std::string(name)](float v) {
            // Four characters keep two decimals: "0.500000" becomes "0.50".
            trace.push_back(std::to_string(Time::FrameCount()) + " " + n + "=" +
                            std::to_string(v).substr(0, 4));
        };
        board_->Children.push_back(anim);
    }
    board_->Begin();
    Frames(6);
    // A child drops out after its final value while the others go on. Completed waits for the
    // longest, B.
    EXPECT_THAT(trace, ElementsAre("1 A=0.50", "1 B=0.25", "1 C=1.00",  //
                                   "2 A=1.00", "2 B=0.50",              //
                                   "3 B=0.75",                          //
                                   "4 B=1.00",                          //
                                   "5 done"));
}

TEST_F(StoryboardTest, OvershootingEaseGoesPastToAndEndsExactlyOnIt) {
    auto anim = AddDouble(0, 1, 1.0);
    anim->SetEasingFunction(MakeEase<BackEase>(EasingMode::EaseOut));
    board_->Begin();
    Frames(9);
    ASSERT_EQ(samples_.size(), 8u);
    EXPECT_GT(samples_[3].value, 1.05f);  // clock 0.5: 1.0877
    // The last frame gives To itself, with no trace of the overshoot.
    EXPECT_EQ(samples_.back().value, 1.0f);
}

// From is read anew on each frame, but the distance stays the 1 it was at the start: frame 3 gives
// 10 + 0.375. The last frame reports To, so the value drops from 10.875 to 1.
TEST_F(StoryboardTest, FromChangedMidRunShiftsTheRestByTheOldDelta) {
    auto anim = AddDouble(0, 1, 1.0);
    board_->Begin();
    Frames(2);
    anim->From = 10;
    Frames(6);
    EXPECT_EQ(samples_, Concat(LinearRun(1, 2, 0.125f, 0.25f),
                               Concat(LinearRun(3, 5, 10.375f, 10.875f), {{8, 1.0f}})));
}

TEST_F(StoryboardTest, VectorAndQuaternionAnimationsDeliverTheirOwnValueTypes) {
    auto v2 = std::make_shared<Vector2Animation>();
    v2->From = {0, 0};
    v2->To = {2, 4};
    std::vector<Vector2> v2s;
    v2->Tick += [&](Vector2 v) { v2s.push_back(v); };
    auto v3 = std::make_shared<Vector3Animation>();
    v3->From = {1, 1, 1};
    v3->To = {3, 5, -1};
    std::vector<Vector3> v3s;
    v3->Tick += [&](Vector3 v) { v3s.push_back(v); };
    auto v4 = std::make_shared<Vector4Animation>();
    // From is left at its default of zero, so a quarter of the way is a quarter of To.
    v4->To = {1, 2, 3, 4};
    std::vector<Vector4> v4s;
    v4->Tick += [&](Vector4 v) { v4s.push_back(v); };
    auto q = std::make_shared<QuaternionAnimation>();
    q->From = Quaternion::Identity();
    q->To = Quaternion::Euler(0, 0, 90);
    std::vector<float> angles;
    q->Tick += [&](Quaternion r) { angles.push_back(r.EulerAngles().z); };
    auto overshoot = std::make_shared<QuaternionAnimation>();
    overshoot->To = Quaternion::Euler(0, 0, 90);
    overshoot->SetEasingFunction(MakeEase<BackEase>(EasingMode::EaseOut));
    // The peak among the frames is at clock 0.625, where the ease gives about 1.097 and the angle
    // is about 98.7 degrees.
    float maxAngle = 0;
    overshoot->Tick += [&](Quaternion r) { maxAngle = std::max(maxAngle, r.EulerAngles().z); };
    // The animations differ in value type but share a base, through which duration and list entry
    // are handled alike.
    for (const std::shared_ptr<SimpleAnimationBase>& a :
         {std::shared_ptr<SimpleAnimationBase>(v2), std::shared_ptr<SimpleAnimationBase>(v3),
          std::shared_ptr<SimpleAnimationBase>(v4), std::shared_ptr<SimpleAnimationBase>(q),
          std::shared_ptr<SimpleAnimationBase>(overshoot)}) {
        a->Duration = TimeSpan::FromSeconds(1);
        board_->Children.push_back(a);
    }
    board_->Begin();
    Frames(9);
    ASSERT_EQ(v2s.size(), 8u);
    // Index 3 is frame 4 at clock 0.5, so each value is halfway between From and To.
    EXPECT_EQ(v2s[3], Vector2(1, 2));
    EXPECT_EQ(v2s.back(), Vector2(2, 4));
    ASSERT_EQ(v3s.size(), 8u);
    EXPECT_EQ(v3s[3], Vector3(2, 3, 0));
    ASSERT_EQ(v4s.size(), 8u);
    EXPECT_EQ(v4s[1], Vector4(0.25f, 0.5f, 0.75f, 1));
    ASSERT_EQ(angles.size(), 8u);
    // Turning a rotation back into angles rounds, hence the tolerance.
    EXPECT_NEAR(angles[3], 45.0f, 1e-3);
    EXPECT_NEAR(angles.back(), 90.0f, 1e-3);
    EXPECT_GT(maxAngle, 95.0f);  // unclamped: the back ease rotates past the end
    // Five children end on the same frame, yet Completed comes once.
    EXPECT_THAT(completedFrames_, ElementsAre(9));
}

// The second Begin must pick up the child added since the first, without making the first child
// tick twice per frame or raising Completed twice.
TEST_F(StoryboardTest, BeginAgainBeforeTheFirstFrameStartsLaterChildrenToo) {
    std::vector<Sample> second;
    AddDouble(0, 1, 0.5);
    board_->Begin();
    AddDouble(0, 2, 0.5, 0, &second);
    board_->Begin();
    Frames(5);
    EXPECT_EQ(samples_, LinearRun(1, 4, 0.25f, 1));
    EXPECT_EQ(second, LinearRun(1, 4, 0.5f, 2));
    EXPECT_THAT(completedFrames_, ElementsAre(5));
}

TEST_F(StoryboardTest, HandlersMayStopTheStoryboardOrDestroyTheAnimatedObject) {
    // A Stop from a Tick handler ends the pass: later children get no value that frame.
    std::vector<Sample> later;
    auto first = AddDouble(0, 1, 1.0);
    // Frame 2 brings 0.25. That value is still recorded for this child, but the next one in the
    // list is no longer reached.
    first->Tick += [this](float v) {
        if (v >= 0.25f) board_->Stop();
    };
    AddDouble(0, 1, 1.0, 0, &later);
    board_->Begin();
    Frames(4);
    EXPECT_EQ(samples_, LinearRun(1, 2, 0.125f, 0.25f));
    EXPECT_EQ(later, (std::vector<Sample>{{1, 0.125f}}));
    EXPECT_FALSE(board_);
    EXPECT_THAT(completedFrames_, IsEmpty());

    // A Completed handler destroys the scene object that holds the storyboard.
    Entity* other = Entity::Create("Other");
    // Tells whether the entity is gone, without touching a pointer that may dangle.
    Ref<Entity> otherRef = other;
    Ref<Storyboard> board = other->AddComponent<Storyboard>();
    int completed = 0;
    board->Completed += [&](Storyboard* sender) {
        ++completed;
        // The handler runs inside the storyboard's own update, on a storyboard that is about to
        // remove itself as well. It must cope with both and raise Completed only once.
        Destroy(sender->GetEntity());
    };
    board->Begin();
    Frames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(board);
    EXPECT_FALSE(otherRef);
}

// Null is turned away and the current ease stays, so an animation always has one to evaluate.
TEST_F(StoryboardTest, ClearingTheEaseIsRefusedWithAWarning) {
    LogCapture log;
    DoubleAnimation anim;
    // A new animation already has an ease before one is set.
    EasingFunctionBase* linear = anim.EasingFunction();
    ASSERT_NE(linear, nullptr);
    anim.SetEasingFunction(nullptr);
    EXPECT_EQ(anim.EasingFunction(), linear);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(StoryboardTest, IsDestroyOnStopIsReadFromSceneFiles) {
    WriteScene("Boards", R"({"format": "tracewild-scene", "version": 1, "objects": [
        {"name": "Holder", "components": [
            {"type": "Storyboard", "fields": {"IsDestroyOnStop": false}}]}]})");
    ASSERT_EQ(E().Scenes().LoadSceneNow("Boards"), "");
    Entity* holder = E().Scenes().GetSceneByName("Boards")->FindRoot("Holder");
    ASSERT_NE(holder, nullptr);
    auto* board = holder->GetComponent<Storyboard>();
    ASSERT_NE(board, nullptr);
    // False differs from the default, so the check fails if the field is not read from the file.
    EXPECT_FALSE(board->IsDestroyOnStop);
    // Loading does not start the storyboard, and it has no children until code adds them.
    EXPECT_FALSE(board->IsEnabled);
    EXPECT_TRUE(board->Children.empty());
}

}  // namespace
}  // namespace tw::test
