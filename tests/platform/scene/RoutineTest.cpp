// Routines: every wait, where in the frame each resumes, and when routines stop.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "support/EngineTest.h"
#include "support/Recorder.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;

// Adds an entry under the name R, so the steps of a routine mix with the host's callbacks in one
// trace and TraceOf("R") can pick them out.
void Mark(const std::string& what) {
    Trace().push_back("R." + what);
}

class RoutineTest : public FrameOnlyEngineTest {
protected:
    void SetUp() override {
        FrameOnlyEngineTest::SetUp();
        Trace().clear();
        // The host is created after the clear, so its OnCreate and OnEnable are at the front of
        // the trace unless a test clears it again.
        host = Entity::Create("H")->AddComponent<Recorder>();
    }
    Recorder* host = nullptr;
};

Routine WaitFrames(int n) {
    for (int i = 0; i < n; ++i) {
        Mark("frame" + std::to_string(Time::FrameCount()));
        co_await WaitNextFrame{};
    }
    Mark("done");
}

// The body runs inside StartRoutine up to the first co_await, hence frame0 before any step. After
// that it resumes between Update and LateUpdate.
TEST_F(RoutineTest, RunsSynchronouslyToTheFirstWaitThenResumesAfterUpdate) {
    host->StartRoutine(WaitFrames(2));
    EXPECT_THAT(Trace(), ElementsAre("H.OnCreate", "H.OnEnable", "R.frame0"));
    Trace().clear();
    Step();
    EXPECT_THAT(Trace(), ElementsAre("H.Start", "H.Update", "R.frame1", "H.LateUpdate"));
    Trace().clear();
    Step();
    EXPECT_THAT(Trace(), ElementsAre("H.Update", "R.done", "H.LateUpdate"));
}

Routine WaitFor(float seconds, bool real) {
    if (real) {
        co_await WaitRealSeconds{seconds};
    } else {
        co_await WaitSeconds{seconds};
    }
    Mark("at" + std::to_string(Time::FrameCount()));
}

// Two equal waits, one on scaled and one on real time, must end at different frames.
TEST_F(RoutineTest, SecondsFollowScaledTimeAndRealSecondsDoNot) {
    Time::SetTimeScale(0.5f);
    host->StartRoutine(WaitFor(0.5f, false));
    host->StartRoutine(WaitFor(0.5f, true));
    Trace().clear();
    // Eight frames of 0.125 s make one real second. At half speed each frame adds 0.0625 s of
    // scaled time, so 0.5 s takes all eight. These values are exact in binary, so no rounding
    // shifts the frame.
    Steps(8, 0.125);
    // Real: 0.5 s after 4 frames; scaled at half speed: 8 frames.
    EXPECT_THAT(TraceOf("R"), ElementsAre("R.at4", "R.at8"));
}

// A wait of zero still suspends the routine, so nothing is marked until a frame has run.
TEST_F(RoutineTest, ZeroSecondsStillWaitsForTheNextFrame) {
    host->StartRoutine(WaitFor(0.0f, false));
    EXPECT_TRUE(TraceOf("R").empty());
    Step();
    EXPECT_THAT(TraceOf("R"), ElementsAre("R.at1"));
}

Routine EndOfFrame() {
    co_await WaitEndOfFrame{};
    Mark("end");
    co_await WaitEndOfFrame{};
    Mark("end2");
}

// The routine starts in Update, so its first wait ends in that same frame. The second wait begins
// at the end of the frame and must last until the end of the next one.
TEST_F(RoutineTest, EndOfFrameComesAfterLateUpdateOncePerFrame) {
    Step();
    Trace().clear();
    host->onUpdate = [](Recorder& r) {
        // Makes the callback run once, so that a single routine is started.
        r.onUpdate = nullptr;
        r.StartRoutine(EndOfFrame());
    };
    Step();
    EXPECT_THAT(Trace(), ElementsAre("H.Update", "H.LateUpdate", "R.end"));
    Step();
    EXPECT_THAT(TraceOf("R"), ElementsAre("R.end", "R.end2"));
}

Routine FixedSteps(int n) {
    for (int i = 0; i < n; ++i) {
        co_await WaitFixedStep{};
        Mark("fixed");
    }
}

// Each wait is met by one fixed step, so a frame with three steps resumes the routine three times.
TEST_F(RoutineTest, FixedStepResumesAfterFixedUpdateOfEachStep) {
    Time::SetFixedDeltaTime(0.02f);
    Step(0.01);  // start the host
    host->StartRoutine(FixedSteps(3));
    Trace().clear();
    Step(0.05);  // two fixed steps of 0.02 (with the 0.01 carried over: three)
    EXPECT_THAT(Trace(), ElementsAre("H.FixedUpdate", "R.fixed", "H.FixedUpdate", "R.fixed",
                                     "H.FixedUpdate", "R.fixed", "H.Update", "H.LateUpdate"));
}

// The routine keeps the pointer across its waits, so the counter must live as long as the routine
// runs.
Routine Until(int* counter) {
    co_await WaitUntil{[counter] { return *counter >= 3; }};
    Mark("until");
    co_await WaitWhile{[counter] { return *counter < 5; }};
    Mark("while");
}

// The host's Update raises the counter before the conditions are tested, so a change made in
// Update counts in the same frame.
TEST_F(RoutineTest, ConditionsAreCheckedEachFrameAfterUpdate) {
    int counter = 0;
    host->onUpdate = [&counter](Recorder&) { ++counter; };
    host->StartRoutine(Until(&counter));
    Steps(2);
    EXPECT_TRUE(TraceOf("R").empty());
    Step();  // counter reaches 3 in this frame's Update
    EXPECT_THAT(TraceOf("R"), ElementsAre("R.until"));
    // The counter goes to 4 and then 5. WaitWhile ends when its condition turns false, which is at
    // 5.
    Steps(2);
    EXPECT_THAT(TraceOf("R"), ElementsAre("R.until", "R.while"));
}

// The name is taken by value because the routine uses it again after the wait. A reference could
// point at a caller's temporary that is gone by then.
Routine LoadAndWait(std::string scene) {
    AsyncOperationPtr op = Engine::Current().Scenes().LoadSceneAsync(scene);
    co_await op;
    Scene* s = Engine::Current().Scenes().GetSceneByName(scene);
    // "missing" stands for a scene that was not found as well as for a root that is not active.
    Mark(std::string("loaded:") +
         (s && s->GetRootObjects().at(0)->ActiveInHierarchy() ? "active" : "missing"));
}

TEST_F(RoutineTest, OperationWaitResumesOnceTheSceneIsLoadedAndActive) {
    WriteScene("Second", R"({"format":"tracewild-scene","version":1,"objects":[
        {"name":"S","components":[{"type":"Recorder"}]}]})");
    host->StartRoutine(LoadAndWait("Second"));
    Trace().clear();
    Step();
    // The scene comes in at the start of the frame, early enough for its objects to take part in
    // Start and Update. The waiting routine resumes after Update, when S is already running.
    EXPECT_THAT(Trace(),
                ElementsAre("S.OnCreate", "S.OnEnable", "H.Start", "S.Start", "H.Update",
                            "S.Update", "R.loaded:active", "H.LateUpdate", "S.LateUpdate"));
}

Routine Inner() {
    Mark("inner-start");
    co_await WaitNextFrame{};
    Mark("inner-end");
}

Routine Outer() {
    Mark("outer-start");
    co_await Inner();
    Mark("outer-end");
}

// The inner routine starts at once when it is awaited, and when it ends the outer one goes on in
// the same frame.
TEST_F(RoutineTest, NestedRoutineRunsToTheEndBeforeTheOuterContinues) {
    host->StartRoutine(Outer());
    EXPECT_THAT(TraceOf("R"), ElementsAre("R.outer-start", "R.inner-start"));
    Step();
    EXPECT_THAT(TraceOf("R"),
                ElementsAre("R.outer-start", "R.inner-start", "R.inner-end", "R.outer-end"));
}

// The outer routine is stopped while it waits for the inner one, and neither may resume
// afterwards.
TEST_F(RoutineTest, StoppingTheOuterRoutineStopsTheNestedOne) {
    RoutineHandle h = host->StartRoutine(Outer());
    host->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    Steps(3);
    EXPECT_THAT(TraceOf("R"), ElementsAre("R.outer-start", "R.inner-start"));
    // Counts both: an inner routine that was left suspended would still show up here.
    EXPECT_EQ(E().Routines().RunningCount(), 0u);
}

Routine WaitOther(RoutineHandle other) {
    co_await other;
    Mark("other-finished");
}

// Awaits a routine that was started separately. WaitFrames(2) finishes in the second step, and the
// waiting one goes on in that same step.
TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
    RoutineHandle a = host->StartRoutine(WaitFrames(2));
    host->StartRoutine(WaitOther(a));
    Step();
    EXPECT_EQ(TraceOf("R").back(), "R.frame1");
    Step();
    EXPECT_THAT(TraceOf("R"), ElementsAre("R.frame0", "R.frame1", "R.done", "R.other-finished"));
}

Routine Forever(int* ticks) {
    while (true) {
        ++*ticks;
        co_await WaitNextFrame{};
    }
}

// Being disabled leaves routines running, being deactivated ends them for good.
TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    int ticks = 0;
    host->StartRoutine(Forever(&ticks));
    Steps(2);
    // One tick from the synchronous start and one for each of the two frames.
    EXPECT_EQ(ticks, 3);
    host->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(ticks, 5);
    host->GetEntity()->SetActive(false);
    // Activating the object again does not bring its routines back, so the count stays at 5.
    host->GetEntity()->SetActive(true);
    Steps(2);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(E().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheHostStopsItsRoutines) {
    int ticks = 0;
    host->StartRoutine(Forever(&ticks));
    // Called outside a frame, so the host is gone when this returns and its pointer must not be
    // used any more.
    Destroy(host->GetEntity());
    Steps(2);
    // The one tick is from the start, before the object was destroyed.
    EXPECT_EQ(ticks, 1);
}

// Stops itself before its first wait, while StartRoutine is still running it. The body goes on to
// the co_await and is then never resumed.
Routine StopsItself(Recorder* self) {
    Mark("before");
    self->StopAllRoutines();
    co_await WaitNextFrame{};
    Mark("after");
}

Routine Throws() {
    co_await WaitNextFrame{};
    throw std::runtime_error("bad data");
}

// Three routines share a host: one stops itself, one throws, and the third must go on as if
// nothing had happened.
TEST_F(RoutineTest, ARoutineCanStopItselfAndAnExceptionEndsOnlyThatRoutine) {
    LogCapture log;
    int ticks = 0;
    host->StartRoutine(StopsItself(host));
    host->StartRoutine(Throws());
    host->StartRoutine(Forever(&ticks));
    Steps(2);
    EXPECT_THAT(TraceOf("R"), ElementsAre("R.before"));
    EXPECT_TRUE(log.Contains("A routine stopped with an error: bad data", LogLevel::Error));
    // One tick at the start and one in each of the two frames, including the frame in which the
    // other routine threw.
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    LogCapture log;
    host->GetEntity()->SetActive(false);
    int ticks = 0;
    RoutineHandle h = host->StartRoutine(Forever(&ticks));
    EXPECT_FALSE(h.IsRunning());
    // The body did not run even to its first wait: calling the function only creates the routine,
    // and StartRoutine refused to run it.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace tw::test
