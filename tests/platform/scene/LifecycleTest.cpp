// The order of component callbacks over frames, activation, destruction and routines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"
#include "support/Recorder.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public FrameOnlyEngineTest {
protected:
    void SetUp() override {
        FrameOnlyEngineTest::SetUp();
        // The tests compare the whole list in exact order, so an entry left from before the test
        // would fail them.
        Trace().clear();
    }
    // Frames long enough for no fixed step to fall into them unless a test wants one.
    void Frame() { Step(0.01); }
};

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivation) {
    Entity* e = Entity::Create("A");
    e->SetActive(false);
    // Adding to an inactive object records nothing, not even OnCreate, and the frame that follows
    // does not change that.
    e->AddComponent<Recorder>();
    Frame();
    EXPECT_THAT(Trace(), IsEmpty());

    // OnCreate and OnEnable run inside SetActive itself, before any frame; Start waits for the
    // next frame and comes just ahead of the first Update.
    e->SetActive(true);
    EXPECT_THAT(Trace(), ElementsAre("A.OnCreate", "A.OnEnable"));
    Frame();
    EXPECT_THAT(Trace(),
                ElementsAre("A.OnCreate", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"));

    // On-creation runs once in a life; first-frame once too.
    Trace().clear();
    // Switching off and on between two frames still records both callbacks, although the object is
    // active again when the frame runs.
    e->SetActive(false);
    e->SetActive(true);
    Frame();
    EXPECT_THAT(Trace(), ElementsAre("A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, AddingToActiveObjectRunsCreationAtOnceAndDisabledSkipsEnable) {
    Entity* e = Entity::Create("A");
    auto* r = e->AddComponent<Recorder>();
    EXPECT_THAT(Trace(), ElementsAre("A.OnCreate", "A.OnEnable"));
    // Switched off before its first frame, the component has not had Start yet. That call is not
    // lost: it comes in the first frame after enabling.
    r->SetEnabled(false);
    Frame();
    // Disabled: no first-frame or every-frame steps.
    EXPECT_THAT(Trace(), ElementsAre("A.OnCreate", "A.OnEnable", "A.OnDisable"));
    r->SetEnabled(true);
    Frame();
    EXPECT_THAT(TraceOf("A"), ElementsAre("A.OnCreate", "A.OnEnable", "A.OnDisable", "A.OnEnable",
                                          "A.Start", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, ActivatingATreeRunsParentsBeforeChildrenAndSkipsInactiveChildren) {
    Entity* root = Entity::Create("P");
    root->SetActive(false);
    root->AddComponent<Recorder>();
    Entity* child = Entity::Create("C", root);
    // The child's own flag is on, but the inactive root above it holds its callbacks back.
    child->AddComponent<Recorder>();
    Entity* grandchild = Entity::Create("G", child);
    grandchild->AddComponent<Recorder>();
    Entity* off = Entity::Create("Off", root);
    off->SetActive(false);
    off->AddComponent<Recorder>();
    EXPECT_THAT(Trace(), IsEmpty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    // The walk is depth first, and each object gets both OnCreate and OnEnable before its child
    // gets either.
    root->SetActive(true);
    EXPECT_THAT(Trace(), ElementsAre("P.OnCreate", "P.OnEnable", "C.OnCreate", "C.OnEnable",
                                     "G.OnCreate", "G.OnEnable"));
    EXPECT_TRUE(grandchild->ActiveInHierarchy());
    EXPECT_FALSE(off->ActiveInHierarchy());

    Trace().clear();
    root->SetActive(false);
    // Off has no entry here: it was never enabled, so there is nothing to disable.
    EXPECT_THAT(Trace(), ElementsAre("P.OnDisable", "C.OnDisable", "G.OnDisable"));
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    // Switching the root off leaves the grandchild's own flag set; only the state that depends on
    // its ancestors changes.
    EXPECT_TRUE(grandchild->ActiveSelf());
}

TEST_F(LifecycleTest, DeactivationDuringUpdateStopsLaterStepsThatFrame) {
    Entity* a = Entity::Create("A");
    Entity* b = Entity::Create("B");
    auto* ra = a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    Frame();
    Trace().clear();
    // A's component was added first, so its Update runs before B's. B is switched off before its
    // turn and gets neither Update nor LateUpdate in this frame.
    ra->onUpdate = [b](Recorder&) { b->SetActive(false); };
    Frame();
    EXPECT_THAT(Trace(), ElementsAre("A.Update", "B.OnDisable", "A.LateUpdate"));
    // Left in place, the callback would switch B off again in the next frame.
    ra->onUpdate = nullptr;
    Trace().clear();
    b->SetActive(true);
    Frame();
    EXPECT_THAT(Trace(),
                ElementsAre("B.OnEnable", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyDuringFrameReadsAsNoneOnlyAfterTheFrame) {
    Entity* a = Entity::Create("A");
    auto* ra = a->AddComponent<Recorder>();
    Entity* b = Entity::Create("B");
    Ref<Recorder> rb = b->AddComponent<Recorder>();
    Entity::Create("BChild", b)->AddComponent<Recorder>();
    // The checks after the frame go through these handles, which read false once their object is
    // gone; the raw pointer b gives no such sign.
    Ref<Entity> hb = b;
    Frame();
    Trace().clear();
    bool aliveInLateUpdate = false;
    // Called while a frame runs, Destroy only marks the end of that frame as B's last; B and its
    // child keep their remaining steps.
    ra->onUpdate = [b](Recorder&) { Destroy(b); };
    ra->onLateUpdate = [&](Recorder&) {
        aliveInLateUpdate = static_cast<bool>(hb) && static_cast<bool>(rb);
    };
    Frame();
    EXPECT_TRUE(aliveInLateUpdate);
    EXPECT_FALSE(hb);
    EXPECT_FALSE(rb);
    // B still runs the rest of its frame; disable and destroy come at the end, depth first.
    EXPECT_THAT(Trace(), ElementsAre("A.Update", "B.Update", "BChild.Update", "A.LateUpdate",
                                     "B.LateUpdate", "BChild.LateUpdate", "B.OnDisable",
                                     "BChild.OnDisable", "B.OnDestroy", "BChild.OnDestroy"));
    // Only A is left as a root.
    EXPECT_EQ(E().Scenes().GetActiveScene()->RootCount(), 1u);
}

TEST_F(LifecycleTest, DestroyImmediateInsideACallbackIsSafeAndAtOnce) {
    Entity* a = Entity::Create("A");
    Entity* b = Entity::Create("B");
    auto* ra = a->AddComponent<Recorder>();
    Ref<Recorder> rb = b->AddComponent<Recorder>();
    Frame();
    Trace().clear();
    bool goneAtOnce = false;
    // The handle is read right after the call, still inside A's Update, to show that
    // DestroyImmediate does not wait for the frame's end as Destroy does.
    ra->onUpdate = [&](Recorder&) {
        DestroyImmediate(b);
        goneAtOnce = !rb;
    };
    Frame();
    EXPECT_TRUE(goneAtOnce);
    // B goes while the Update phase is under way and before its own turn, so there is no B.Update.
    EXPECT_THAT(Trace(), ElementsAre("A.Update", "B.OnDisable", "B.OnDestroy", "A.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentCreatedMidFrameStartsNextFrame) {
    Entity* a = Entity::Create("A");
    auto* ra = a->AddComponent<Recorder>();
    Frame();
    Trace().clear();
    ra->onUpdate = [](Recorder& self) {
        // Cleared so that only one N is made; otherwise the next frame would add another and break
        // the second list.
        self.onUpdate = nullptr;
        Entity::Create("N")->AddComponent<Recorder>();
    };
    Frame();
    EXPECT_THAT(Trace(), ElementsAre("A.Update", "N.OnCreate", "N.OnEnable", "A.LateUpdate"));
    Trace().clear();
    Frame();
    // N.Start comes ahead of A.Update although A is older: pending Starts run before the frame's
    // first Update.
    EXPECT_THAT(Trace(),
                ElementsAre("N.Start", "A.Update", "N.Update", "A.LateUpdate", "N.LateUpdate"));
}

TEST_F(LifecycleTest, PhasesRunInCreationOrderAcrossTheHierarchy) {
    Entity* parent = Entity::Create("Z");
    Entity* x = Entity::Create("X");
    x->AddComponent<Recorder>();
    Entity* y = Entity::Create("Y");
    y->AddComponent<Recorder>();
    // Z's object was made first but its component last, so the expected X, Y, Z shows that the
    // order follows the components, not their objects.
    parent->AddComponent<Recorder>();
    // Moving objects around does not change the order.
    x->GetTransform()->SetParent(parent->GetTransform());
    // The hierarchy now reads Y, Z, X, with X under Z, which differs from the expected callback
    // order.
    y->GetTransform()->SetAsFirstSibling();
    Frame();
    Trace().clear();
    Frame();
    EXPECT_THAT(Trace(), ElementsAre("X.Update", "Y.Update", "Z.Update", "X.LateUpdate",
                                     "Y.LateUpdate", "Z.LateUpdate"));
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedTimeAndComeBeforeStart) {
    Time::SetFixedDeltaTime(0.02f);
    Entity* a = Entity::Create("A");
    auto* r = a->AddComponent<Recorder>();
    Trace().clear();
    // Fixed step 0.02: frames of 0.05 give 2, 3, 2, 3 ... steps (accumulated remainder).
    // Enabled before the frame: its fixed steps come in that frame, ahead of Start.
    Step(0.05);
    EXPECT_THAT(Trace(), ElementsAre("A.FixedUpdate", "A.FixedUpdate", "A.Start", "A.Update",
                                     "A.LateUpdate"));
    std::vector<int> perFrame;
    for (int i = 0; i < 4; ++i) {
        int before = r->fixedUpdates;
        Step(0.05);
        perFrame.push_back(r->fixedUpdates - before);
    }
    // The first frame left 0.01. Then 0.01 + 0.05 = 0.06 gives 3 steps and leaves nothing, 0.05
    // gives 2 and leaves 0.01, and the pattern repeats.
    EXPECT_THAT(perFrame, ElementsAre(3, 2, 3, 2));
}

TEST_F(LifecycleTest, AComponentGetsTheFixedStepsAfterItWasEnabledAndNoneBefore) {
    Time::SetFixedDeltaTime(0.02f);
    auto* maker = Entity::Create("Maker")->AddComponent<Recorder>();
    auto* again = Entity::Create("Again")->AddComponent<Recorder>();
    // Disabled before any frame, so its Start is still due and shows up once it is switched on
    // below.
    again->SetEnabled(false);
    Step(0.05);  // two fixed steps, 0.01 left over
    // Made in an every-frame step of a frame without a fixed step.
    maker->onUpdate = [](Recorder& self) {
        self.onUpdate = nullptr;
        Entity::Create("Late")->AddComponent<Recorder>();
    };
    // 0.01 + 0.005 = 0.015 stays under 0.02: no fixed step runs, but Update does and makes Late.
    Step(0.005);
    // In the first of the next frame's two fixed steps: one made, one switched on again.
    maker->onFixedUpdate = [again](Recorder& self) {
        self.onFixedUpdate = nullptr;
        Entity::Create("Fixed")->AddComponent<Recorder>();
        again->SetEnabled(true);
    };
    // Late's OnCreate and OnEnable are already recorded and are dropped here, so its list below
    // begins with FixedUpdate.
    Trace().clear();
    // 0.015 + 0.025 = 0.04, two fixed steps. Late was enabled before both and gets two; Fixed and
    // Again are enabled during the first and get only the second.
    Step(0.025);
    // Every step after the enabling reaches a component, before its Start.
    EXPECT_THAT(TraceOf("Late"), ElementsAre("Late.FixedUpdate", "Late.FixedUpdate", "Late.Start",
                                             "Late.Update", "Late.LateUpdate"));
    EXPECT_THAT(TraceOf("Fixed"),
                ElementsAre("Fixed.OnCreate", "Fixed.OnEnable", "Fixed.FixedUpdate", "Fixed.Start",
                            "Fixed.Update", "Fixed.LateUpdate"));
    EXPECT_THAT(TraceOf("Again"), ElementsAre("Again.OnEnable", "Again.FixedUpdate", "Again.Start",
                                              "Again.Update", "Again.LateUpdate"));
}

TEST_F(LifecycleTest, FocusAndPauseReachActiveComponentsAtTheNextFrame) {
    Entity::Create("On")->AddComponent<Recorder>();
    Entity* off = Entity::Create("Off");
    off->AddComponent<Recorder>();
    off->SetActive(false);
    Frame();
    Trace().clear();
    // Posting only queues the change: the trace stays empty until the next frame, which delivers
    // both in posting order ahead of Update.
    E().PostFocus(false);
    E().PostPause(true);
    EXPECT_THAT(Trace(), IsEmpty());
    Frame();
    EXPECT_THAT(TraceOf("On"),
                ElementsAre("On.Focus(false)", "On.Pause(true)", "On.Update", "On.LateUpdate"));
    EXPECT_THAT(TraceOf("Off"), IsEmpty());
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    // Must exist before the frame that throws, to catch the message.
    LogCapture log;
    auto* a = Entity::Create("A")->AddComponent<Recorder>();
    Entity::Create("B")->AddComponent<Recorder>();
    a->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    Frame();
    EXPECT_TRUE(log.Contains("Update of Recorder failed: boom", LogLevel::Error));
    // B's component comes after A's, so its Update and LateUpdate prove that the throw did not end
    // the phase or the frame.
    EXPECT_THAT(TraceOf("B"),
                ElementsAre("B.OnCreate", "B.OnEnable", "B.Start", "B.Update", "B.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyOutsideAFrameIsImmediateAndSkipsCallbacksNeverStarted) {
    Entity* sleeping = Entity::Create("S");
    sleeping->SetActive(false);
    sleeping->AddComponent<Recorder>();
    Ref<Entity> h = sleeping;
    // No frame is running, so the object is gone when the call returns.
    Destroy(sleeping);
    EXPECT_FALSE(h);
    // Its component never got OnCreate, so it gets no OnDestroy either.
    EXPECT_THAT(Trace(), IsEmpty());

    Entity* e = Entity::Create("E");
    Ref<Recorder> r = e->AddComponent<Recorder>();
    // Given the component rather than its entity, Destroy removes that component, with OnDisable
    // before OnDestroy, and the entity lives on.
    Destroy(r.Get());  // a component alone
    EXPECT_FALSE(r);
    EXPECT_TRUE(Ref<Entity>(e));
    EXPECT_THAT(Trace(), ElementsAre("E.OnCreate", "E.OnEnable", "E.OnDisable", "E.OnDestroy"));
    EXPECT_EQ(e->ComponentCount(), 1u);  // only the transform is left
}

TEST_F(LifecycleTest, CallbacksThatRestructureTheTreeAreSafe) {
    // OnEnable of the parent destroys one child and deactivates another before they are visited.
    Entity* root = Entity::Create("R");
    // Kept inactive while the tree is built, so that no callback runs until the whole tree is
    // activated in one call.
    root->SetActive(false);
    auto* rr = root->AddComponent<Recorder>();
    Entity* c1 = Entity::Create("C1", root);
    c1->AddComponent<Recorder>();
    Entity* c2 = Entity::Create("C2", root);
    c2->AddComponent<Recorder>();
    // Runs in the middle of the activation walk, when R is enabled and its children are still to
    // come. The walk has to cope with one child gone, one switched off and one added.
    rr->onEnable = [c1, c2](Recorder&) {
        DestroyImmediate(c1);
        c2->SetActive(false);
        Entity::Create("C3", c2->GetParent())->AddComponent<Recorder>();
    };
    root->SetActive(true);
    // C3 is created and enabled once, not a second time by the walk. C1 and C2 never got OnCreate,
    // so they leave no entries, not even for C1's destruction.
    EXPECT_THAT(Trace(), ElementsAre("R.OnCreate", "R.OnEnable", "C3.OnCreate", "C3.OnEnable"));
    // C2, inactive but still attached, and C3.
    EXPECT_EQ(root->ChildCount(), 2u);
}

}  // namespace
}  // namespace tw::test
