// Clip animation: clip files, playing forwards, backwards and wrapped over frames, the
// values it sets on an object and its children, and the events it calls.

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/assets/AssetStore.h"
#include "platform/clips/AnimationClip.h"
#include "platform/clips/AnimationEvents.h"
#include "platform/clips/ClipAnimation.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"
#include "support/Recorder.h"

namespace tw::test {

// Notes the clip events it gets: "Mark@0.50", "Count 3".
class ClipEventSink : public Component {
    TW_OBJECT(ClipEventSink, Component)
public:
    // Filled in call order, so comparing it as a whole checks which events came, how often and in
    // what sequence. Tests clear it between two plays.
    std::vector<std::string> heard;
    void Mark(const AnimationEventArgs& e) {
        char text[32];
        std::snprintf(text, sizeof text, "Mark@%.2f", e.time);
        heard.emplace_back(text);
    }
    // Takes the bare int instead of the event arguments, so the clip's "int": 3 arrives here as n
    // and is noted as "Count 3".
    void Count(int n) { heard.push_back("Count " + std::to_string(n)); }
};

}  // namespace tw::test

namespace tw {
using test::ClipEventSink;
TW_REGISTER_TYPE(ClipEventSink) {}
namespace {
// The lambda runs while the program's statics are set up, so both names are registered before a
// test body plays a clip that calls them. The bool is there only to give the lambda something to
// initialise.
const bool sinkOperations = [] {
    AnimationEvents::Register("Mark", &ClipEventSink::Mark);
    AnimationEvents::Register("Count", &ClipEventSink::Count);
    return true;
}();
}  // namespace
}  // namespace tw

namespace tw::test {
namespace {

// One second: the object's scale x grows 0 -> 2, its child "Child" fades in during the
// first half, the Probe's Offset.y goes 0 -> 10; events Mark at 0 and 0.5, Count 3 at 1.
constexpr const char* kGrow = R"({"format": "tracewild-clip", "version": 1,
  "curves": [
    {"property": "localScale.x", "keys": [[0, 0], [1, 2]]},
    {"path": "Child", "property": "color.a", "keys": [[0, 0], [0.5, 1]]},
    {"component": "Probe", "property": "Offset.y", "keys": [[0, 0], [1, 10]]}
  ],
  "events": [{"time": 1, "function": "Count", "int": 3},
             {"time": 0, "function": "Mark"}, {"time": 0.5, "function": "Mark"}]})";

// The turn is a steady 90 degrees a second: 45 at 0.5 s, 90 at 1 s, 180 at 2 s, and then Loop
// starts again from 0.
constexpr const char* kSpin = R"({"format": "tracewild-clip", "version": 1, "wrapMode": "Loop",
  "length": 2, "curves": [{"property": "localEulerAngles.z", "keys": [[0, 0], [2, 180]]}]})";

class ClipAnimationTest : public EngineTest {
protected:
    // Turns clip text into an asset the store owns; the caller gets a plain pointer and must not
    // delete it. A text that does not parse fails the test with the parser's message and gives
    // nullptr, so nothing below touches an empty clip.
    AnimationClip* Clip(const char* text, const char* name) {
        std::string error;
        auto clip = AnimationClip::Parse(text, std::string(name) + ".clip.json", error);
        EXPECT_TRUE(clip) << error;
        if (!clip) return nullptr;
        // The name is what Play("Spin"), GetState and the warnings use, so it is set before the
        // clip is handed over.
        clip->SetName(name);
        return E().Assets().Add(std::move(clip));
    }

    // "Star" with a Probe, a sink, a clip animation and a child "Child" with a renderer.
    ClipAnimation* Star(bool playAutomatically = false) {
        star_ = Entity::Create("Star");
        star_->SetActive(false);  // fields first, then OnEnable
        // The Probe sits on the animated object itself, because the third curve of kGrow names a
        // component and no path.
        probe_ = star_->AddComponent<Probe>();
        sink_ = star_->AddComponent<ClipEventSink>();
        // The name has to be "Child", the path in kGrow's second curve; that curve drives this
        // renderer's alpha.
        child_ = Entity::Create("Child", star_)->AddComponent<SpriteRenderer>();
        auto* anim = star_->AddComponent<ClipAnimation>();
        // Grow is the default clip, the one Play() without a name starts; Spin can be reached only
        // by its name.
        anim->clip = Clip(kGrow, "Grow");
        anim->clips = {Clip(kSpin, "Spin")};
        anim->playAutomatically = playAutomatically;
        // With playAutomatically set, this is the moment Grow starts, so clips and flag have to be
        // in place by now.
        star_->SetActive(true);
        return anim;
    }

    // Grow moves x from 0 to 2 in one second, so this is twice the clip time and serves the tests
    // as a view of where Grow stands: 1.5 means 0.75 s.
    float ScaleX() const { return star_->GetTransform()->GetLocalScale().x; }

    // Star() sets these four, and each further call points them at the new object.
    Entity* star_ = nullptr;
    Probe* probe_ = nullptr;
    ClipEventSink* sink_ = nullptr;
    SpriteRenderer* child_ = nullptr;
};

TEST_F(ClipAnimationTest, PlaysForwardsThenBackwardsAtSpeedMinusOne) {
    ClipAnimation* anim = Star();
    ASSERT_TRUE(anim->Play());
    EXPECT_FLOAT_EQ(ScaleX(), 0);  // sampled at once
    // Two steps make 0.5 s: scale 2 * 0.5 = 1, the child's last key is just reached, and Offset.y
    // is 10 * 0.5 = 5.
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    EXPECT_FLOAT_EQ(child_->color.a, 1);
    EXPECT_FLOAT_EQ(probe_->Offset.y, 5);
    EXPECT_TRUE(anim->IsPlaying());
    Steps(3, 0.25);  // past the end: held there, stopped
    EXPECT_FLOAT_EQ(ScaleX(), 2);
    EXPECT_FALSE(anim->IsPlaying());
    // The order is by time, although kGrow lists Count first. The Mark at 0 counts as passed when
    // the clip starts, and Count at the very end is still called.
    EXPECT_EQ(sink_->heard, (std::vector<std::string>{"Mark@0.00", "Mark@0.50", "Count 3"}));

    sink_->heard.clear();
    ClipState* state = anim->GetDefaultState();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->GetName(), "Grow");
    // Speed belongs to the state, not to one Play() call, so it is set before playing again.
    state->speed = -1;
    anim->Play();  // from the end
    // A stopped clip with negative speed starts at its end: 1 - 0.25 = 0.75 s, so the scale is
    // 1.5. The alpha curve ended at 0.5 s and holds its last value, 1.
    Step(0.25);
    EXPECT_FLOAT_EQ(ScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(child_->color.a, 1);
    // Now at 0.25 s, halfway up the child's fade, so both scale and alpha read 0.5.
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(ScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(child_->color.a, 0.5f);
    // The first of these steps reaches 0; the other two must neither take the time below it nor
    // call an event again.
    Steps(3, 0.25);
    EXPECT_FLOAT_EQ(ScaleX(), 0);
    EXPECT_FLOAT_EQ(state->time, 0);
    EXPECT_FALSE(anim->IsPlaying());
    // Backwards the events come in falling time order, with those at both ends included.
    EXPECT_EQ(sink_->heard, (std::vector<std::string>{"Count 3", "Mark@0.50", "Mark@0.00"}));
}

TEST_F(ClipAnimationTest, ReversingARunningClipTurnsRoundWhereItIs) {
    ClipAnimation* anim = Star();
    anim->Play();
    // Stops at 0.75 s with the clip still running, past the Mark at 0.5 but short of Count at 1,
    // which is why Count is missing from the list below.
    Steps(3, 0.25);
    anim->GetDefaultState()->speed = -1;
    // On a running clip Play() keeps the time: the scale stays 1.5 instead of jumping to 2, the
    // end from which a stopped clip would start.
    anim->Play();
    EXPECT_FLOAT_EQ(ScaleX(), 1.5f);
    Step(0.25);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    // Two of the four steps go from 0.5 s down to 0; the clip then stops there.
    Steps(4, 0.25);
    EXPECT_FLOAT_EQ(ScaleX(), 0);
    EXPECT_FALSE(anim->IsPlaying());
    // Passing 0.5 and 0 again on the way back calls their events again.
    EXPECT_EQ(sink_->heard,
              (std::vector<std::string>{"Mark@0.00", "Mark@0.50", "Mark@0.50", "Mark@0.00"}));
}

TEST_F(ClipAnimationTest, WrapModesPastTheEnd) {
    struct Case {
        WrapMode wrap;
        float scaleAt1_5;  // after 1.5 s
        std::vector<std::string> events;
        bool playing;
    };
    // At 1.5 s the one-second clip has ended (Once), is held at its end but still counts as
    // playing (ClampForever), is 0.5 s into its second round (Loop), or is on its way back at 2 -
    // 1.5 = 0.5 s (PingPong). Loop therefore calls the Mark at 0 again, while PingPong has not
    // come back to it and calls Count only once at the turn.
    const Case cases[] = {
        {WrapMode::Once, 2, {"Mark@0.00", "Mark@0.50", "Count 3"}, false},
        {WrapMode::ClampForever, 2, {"Mark@0.00", "Mark@0.50", "Count 3"}, true},
        {WrapMode::Loop, 1, {"Mark@0.00", "Mark@0.50", "Count 3", "Mark@0.00", "Mark@0.50"}, true},
        {WrapMode::PingPong, 1, {"Mark@0.00", "Mark@0.50", "Count 3", "Mark@0.50"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*EnumInfoOf<WrapMode>().NameOf(static_cast<int64_t>(c.wrap)));
        ClipAnimation* anim = Star();
        // The wrap mode is set on the state after Star() has built it, so one clip text serves all
        // the cases; kGrow itself names no mode.
        anim->GetDefaultState()->wrapMode = c.wrap;
        anim->Play();
        Steps(6, 0.25);
        EXPECT_FLOAT_EQ(ScaleX(), c.scaleAt1_5);
        EXPECT_EQ(sink_->heard, c.events);
        EXPECT_EQ(anim->IsPlaying(), c.playing);
        // Each case builds its own star, so this one goes first and its sink hears nothing more.
        Destroy(star_);
    }
}

TEST_F(ClipAnimationTest, NamedClipsPlayOneAtATime) {
    ClipAnimation* anim = Star(true);
    Step(0.25);
    EXPECT_TRUE(anim->IsPlaying("Grow"));  // the default clip, played when enabled
    EXPECT_FLOAT_EQ(ScaleX(), 0.5f);
    ASSERT_TRUE(anim->Play("Spin"));
    EXPECT_FALSE(anim->IsPlaying("Grow"));
    // One second of Spin at 90 degrees a second.
    Steps(4, 0.25);
    EXPECT_NEAR(star_->GetTransform()->GetLocalEulerAngles().z, 90, 1e-3);
    EXPECT_FLOAT_EQ(ScaleX(), 0.5f);  // Grow no longer moves it
    // Two more seconds are one whole round, so the angle is 90 again; a clip that did not loop
    // would be held at 180.
    Steps(8, 0.25);
    EXPECT_NEAR(star_->GetTransform()->GetLocalEulerAngles().z, 90, 1e-3);  // looped round
    EXPECT_TRUE(anim->IsPlaying());

    LogCapture log;
    // An unknown name is an ordinary failure: Play returns false and logs a warning that names
    // both the object and the clip.
    EXPECT_FALSE(anim->Play("Fly"));
    EXPECT_TRUE(log.Contains("ClipAnimation on 'Star' has no clip named 'Fly'", LogLevel::Warning));
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    // Stopping rewinds: Spin had run for three seconds, yet its state, which can still be looked
    // up, reads 0.
    EXPECT_FLOAT_EQ(anim->GetState("Spin")->time, 0);
}

TEST_F(ClipAnimationTest, MissingTargetsAreSkippedWithAWarning) {
    ClipAnimation* anim = Star();
    // Destroyed before Play(), so the "Child" path finds nothing when the clip starts.
    Destroy(child_->GetEntity());
    LogCapture log;
    anim->Play();
    EXPECT_TRUE(
        log.Contains("Clip 'Grow' on 'Star', color.a: no object 'Child'", LogLevel::Warning));
    // The two other curves still run: 0.5 s gives scale 1. The count below stays at one warning,
    // so the missing child is not reported again on each step.
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(ClipAnimationTest, LoadsAsAResource) {
    WriteResource("Clips/Spin.clip.json", kSpin);
    // The load path leaves out ".clip.json", and the clip takes its name from the last part of the
    // path.
    AnimationClip* spin = E().Assets().Load<AnimationClip>("Clips/Spin");
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->GetName(), "Spin");
    EXPECT_FLOAT_EQ(spin->length, 2);
    EXPECT_EQ(spin->wrapMode, WrapMode::Loop);
    ASSERT_EQ(spin->curves.size(), 1u);
    EXPECT_EQ(spin->curves[0].target, ClipCurve::Target::LocalEulerAngles);
    // Channels count from 0 in the order x, y, z, so 2 is the z in "localEulerAngles.z".
    EXPECT_EQ(spin->curves[0].channel, 2);
    EXPECT_FLOAT_EQ(spin->curves[0].curve.Evaluate(0.5f), 45);  // straight between keys
}

TEST_F(ClipAnimationTest, BadClipFilesAreRefusedNamingTheProblem) {
    // Left open after the comma; each case adds the member under test and the closing brace, so
    // the format and version are never what is refused.
    const std::string head = R"({"format": "tracewild-clip", "version": 1, )";
    struct Case {
        std::string text;
        std::string error;
    };
    // Each text breaks one rule. Curves, keys and events are numbered from 0 in the messages: with
    // keys at 1 and then 0, it is key 1 that is out of order.
    const Case cases[] = {
        {head + R"("wrapMode": "Bounce"})",
         "Bad.clip.json: \"wrapMode\" \"Bounce\" is not Once, Loop, PingPong or ClampForever"},
        {head + R"("curves": [{"property": "position.x", "keys": [[0, 1]]}]})",
         "Bad.clip.json: curve 0 (position.x): unknown property \"position.x\" (transform values, "
         "color.r/g/b/a, or a field with \"component\")"},
        {head + R"("curves": [{"property": "localScale.w", "keys": [[0, 1]]}]})",
         "Bad.clip.json: curve 0 (localScale.w): \"localScale.w\" names no part of localScale"},
        {head + R"("curves": [{"component": "Probe", "property": "Label", "keys": [[0, 1]]}]})",
         "Bad.clip.json: curve 0 (Label): field \"Label\" is a string; clips animate numbers, "
         "booleans, vectors and colours"},
        {head + R"("curves": [{"component": "Nothing", "property": "x", "keys": [[0, 1]]}]})",
         "Bad.clip.json: curve 0 (x): \"component\": no component type \"Nothing\""},
        {head + R"("curves": [{"property": "color.a", "keys": [[1, 0], [0, 1]]}]})",
         "Bad.clip.json: curve 0 (color.a) key 1: keys must be in time order"},
        {head + R"("length": 0.5, "events": [{"time": 1, "function": "Late"}]})",
         "Bad.clip.json: \"length\" is shorter than the last key or event (1.000000 s)"},
        {head + R"("events": [{"time": 1}]})", "Bad.clip.json: event 0: \"function\" is missing"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimationClip::Parse(c.text, "Bad.clip.json", error));
        // The whole message is compared, file name included, so rewording one in the parser means
        // changing it here too.
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace tw::test
