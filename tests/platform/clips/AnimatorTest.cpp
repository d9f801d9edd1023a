// The state-machine animator: states, exit-time and trigger transitions over frames, and
// animation events calling named operations of the components beside it.

#include <gtest/gtest.h>

#include "platform/assets/AssetStore.h"
#include "platform/clips/AnimationEvents.h"
#include "platform/clips/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"

namespace tw::test {

// Stands in for a hand hint: the operations its clips call.
class HintSink : public Component {
    TW_OBJECT(HintSink, Component)
public:
    std::vector<std::string> calls;
    virtual void Appeared() { calls.push_back("Appeared"); }
    void Finished() { calls.push_back("Finished"); }
    void Note(const std::string& what) { calls.push_back("Note " + what); }
};

// Gets the operations registered for its base; Appeared is its own override.
class TapSink final : public HintSink {
    TW_OBJECT(TapSink, HintSink)
public:
    void Appeared() override { calls.push_back("Tap appeared"); }
};

}  // namespace tw::test

namespace tw {
using test::HintSink;
using test::TapSink;
TW_REGISTER_TYPE(HintSink) {}
TW_REGISTER_TYPE(TapSink) {}
namespace {
const bool hintOperations = [] {
    AnimationEvents::Register("Appeared", &HintSink::Appeared);
    AnimationEvents::Register("Finished", &HintSink::Finished);
    AnimationEvents::Register("Note", &HintSink::Note);
    return true;
}();
}  // namespace
}  // namespace tw

namespace tw::test {
namespace {

// Idle loops (1 s) and notes "idle" at its start; Appear (1 s) grows x 0 -> 1 and calls
// Appeared at its end; Tap (0.5 s, played at speed 2) squashes y and calls Finished at
// its end. Press goes to Tap from anywhere; Appear returns to Idle when done; Tap
// returns on Unpress once half played.
constexpr const char* kController = R"({"format": "tracewild-animator", "version": 1,
  "triggers": ["Press", "Unpress"],
  "defaultState": "Idle",
  "states": [
    {"name": "Appear", "clip": "Hand/Appear"},
    {"name": "Idle", "clip": "Hand/Idle"},
    {"name": "Tap", "clip": "Hand/Tap", "speed": 2}
  ],
  "transitions": [
    {"from": "*", "to": "Tap", "trigger": "Press"},
    {"from": "Appear", "to": "Idle", "exitTime": 1},
    {"from": "Tap", "to": "Idle", "trigger": "Unpress", "exitTime": 0.5}
  ]})";

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteResource("Hand/Idle.clip.json", R"({"format": "tracewild-clip", "version": 1,
          "wrapMode": "Loop", "length": 1,
          "curves": [{"property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]}],
          "events": [{"time": 0, "function": "Note", "string": "idle"}]})");
        WriteResource("Hand/Appear.clip.json", R"({"format": "tracewild-clip", "version": 1,
          "curves": [{"property": "localScale.x", "keys": [[0, 0], [1, 1]]}],
          "events": [{"time": 1, "function": "Appeared"}]})");
        WriteResource("Hand/Tap.clip.json", R"({"format": "tracewild-clip", "version": 1,
          "curves": [{"property": "localScale.y", "keys": [[0, 1], [0.25, 0.5], [0.5, 1]]}],
          "events": [{"time": 0.5, "function": "Finished"}]})");
        WriteResource("Hand/Hand.animator.json", kController);
    }

    Animator* Hand() {
        hand_ = Entity::Create("Hand");
        hand_->SetActive(false);
        sink_ = hand_->AddComponent<TapSink>();
        auto* animator = hand_->AddComponent<Animator>();
        animator->controller = E().Assets().Load<AnimatorController>("Hand/Hand");
        EXPECT_TRUE(animator->controller);
        hand_->SetActive(true);
        return animator;
    }

    Vector3 Scale() const { return hand_->GetTransform()->GetLocalScale(); }

    Entity* hand_ = nullptr;
    HintSink* sink_ = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndLeavesAtTheExitTime) {
    Animator* a = Hand();
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(hand_->GetTransform()->GetLocalPosition().y, 1);
    EXPECT_EQ(sink_->calls, (std::vector<std::string>{"Note idle"}));

    sink_->calls.clear();
    a->Play("Appear");
    EXPECT_FLOAT_EQ(Scale().x, 0);  // entered and sampled at once
    Steps(3, 0.25);
    EXPECT_FLOAT_EQ(Scale().x, 0.75f);
    EXPECT_TRUE(sink_->calls.empty());
    Step(0.25);  // reaches 1: the event, then the exit-time transition
    EXPECT_EQ(sink_->calls, (std::vector<std::string>{"Tap appeared"}));
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(Scale().x, 1);  // Idle does not animate the scale
    Step(0.25);
    EXPECT_EQ(sink_->calls, (std::vector<std::string>{"Tap appeared", "Note idle"}));
}

TEST_F(AnimatorTest, TriggersFireTransitionsAndAreConsumed) {
    Animator* a = Hand();
    Step(0.25);
    a->SetTrigger("Press");
    EXPECT_TRUE(a->GetTrigger("Press"));
    Step(0.25);
    EXPECT_EQ(a->GetCurrentStateName(), "Tap");
    EXPECT_FALSE(a->GetTrigger("Press"));
    // Tap plays at speed 2: a quarter second reaches its squash, the next its end.
    Step(0.125);
    EXPECT_FLOAT_EQ(Scale().y, 0.5f);
    Step(0.125);
    EXPECT_FLOAT_EQ(Scale().y, 1);
    EXPECT_EQ(sink_->calls.back(), "Finished");
    Steps(4, 0.25);
    EXPECT_EQ(a->GetCurrentStateName(), "Tap");  // waits for Unpress

    a->SetTrigger("Unpress");
    Step(0.25);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");

    // A trigger with no transition out of the current state stays set until one uses it.
    a->SetTrigger("Unpress");
    Steps(3, 0.25);
    EXPECT_TRUE(a->GetTrigger("Unpress"));
    a->SetTrigger("Press");
    Step(0.25);
    EXPECT_EQ(a->GetCurrentStateName(), "Tap");
    Step(0.0625);  // a quarter of Tap: not yet at the exit time
    EXPECT_EQ(a->GetCurrentStateName(), "Tap");
    Step(0.0625);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");

    a->SetTrigger("Press");
    a->ResetTrigger("Press");
    Step(0.25);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, EventsReachOnlyEnabledComponentsThatOfferTheOperation) {
    Animator* a = Hand();
    auto* plain = hand_->AddComponent<HintSink>();
    auto* off = hand_->AddComponent<HintSink>();
    off->SetEnabled(false);
    a->Play("Appear", 0.5f);
    EXPECT_FLOAT_EQ(Scale().x, 0.5f);
    Steps(2, 0.25);
    EXPECT_EQ(sink_->calls, (std::vector<std::string>{"Tap appeared"}));
    EXPECT_EQ(plain->calls, (std::vector<std::string>{"Appeared"}));
    EXPECT_TRUE(off->calls.empty());

    AnimationEventArgs nobody;
    nobody.function = "Vanish";
    EXPECT_EQ(AnimationEvents::Send(*hand_, nobody), 0);
}

TEST_F(AnimatorTest, UnknownNamesWarnAndChangeNothing) {
    Animator* a = Hand();
    LogCapture log;
    a->Play("Wave");
    a->SetTrigger("Jump");
    EXPECT_TRUE(log.Contains("Animator on 'Hand': no state named 'Wave'", LogLevel::Warning));
    EXPECT_TRUE(
        log.Contains("Animator on 'Hand': no trigger named 'Jump' to set", LogLevel::Warning));
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, BadControllerFilesAreRefusedNamingTheProblem) {
    const std::string head = R"({"format": "tracewild-animator", "version": 1, "triggers": ["Go"],
      "states": [{"name": "A"}, {"name": "B"}], )";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {head + R"("defaultState": "C"})",
         "Bad.animator.json: \"defaultState\" 'C' is not a state"},
        {head + R"("transitions": [{"from": "A", "to": "B"}]})",
         "Bad.animator.json: transition 0: needs a \"trigger\", an \"exitTime\" or both"},
        {head + R"("transitions": [{"from": "*", "to": "B", "exitTime": 1}]})",
         "Bad.animator.json: transition 0: a transition from any state needs a \"trigger\""},
        {head + R"("transitions": [{"from": "A", "to": "B", "trigger": "Stop"}]})",
         "Bad.animator.json: transition 0: \"trigger\" 'Stop' is not declared in \"triggers\""},
        {R"({"format": "tracewild-animator", "version": 1, "states": [{"name": "A", "clip": "Hand/None"}]})",
         "Bad.animator.json: state 'A': no clip \"Hand/None\""},
        {R"({"format": "tracewild-animator", "version": 1, "states": []})",
         "Bad.animator.json: \"states\" must be a list with at least one state"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(c.text, "Bad.animator.json", error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace tw::test
