// Skeletal figures: the file format, timeline evaluation, the animation state stepped
// over frames, and drawing in the world and on a canvas.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/gui/Canvas.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "support/Recorder.h"
#include "support/RenderFixture.h"

namespace tw::test {
namespace {

// Bones: root at the origin, arm 10 px right of it, hand 20 px further along the arm.
// Slots: "body" on root (red, or blue), "hand" on the hand (green at half alpha).
// "wave" (1 s): arm turns 0 -> 90, jumps by (4, -2) at 0.5 s, scales smoothly to
// (2, 3); body fades from white to clear, shows blue and then nothing; events "start"
// at 0 and "mid" at 0.5. "hop" (0.5 s): the hand rises 10 px.
constexpr const char* kFigure = R"({
  "format": "tracewild-skeleton", "version": 1,
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10},
    {"name": "hand", "parent": "arm", "x": 20}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "red",
     "attachments": {"red": {"sprite": "red"}, "blue": {"sprite": "blue"}}},
    {"name": "hand", "bone": "hand", "color": "#FFFFFF80", "attachment": "green",
     "attachments": {"green": {"sprite": "green"}}}
  ],
  "animations": {
    "wave": {
      "bones": {"arm": {
        "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
        "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 0.5, "x": 4, "y": -2}],
        "scale": [{"time": 0, "curve": "smooth"}, {"time": 1, "x": 2, "y": 3}]}},
      "slots": {"body": {
        "color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [0, 0, 0, 0]}],
        "attachment": [{"time": 0, "name": "blue"}, {"time": 0.5, "name": null}]}},
      "events": [{"time": 0.5, "name": "mid", "int": 7, "float": 0.25, "string": "x"},
                 {"time": 0, "name": "start"}]
    },
    "hop": {"duration": 0.5,
            "bones": {"hand": {"translate": [{"time": 0}, {"time": 0.5, "y": 10}]}}}
  }
})";

// Supplies figures made from kFigure whose pictures are plain colours held in sprites_, so tests
// can tell by pixel colour which attachment was drawn without needing picture files.
class SkeletonTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        sprites_["red"] = SolidSprite(Color::Red());
        sprites_["blue"] = SolidSprite(Color::Blue());
        sprites_["green"] = SolidSprite(Color::Green());
    }

    // Looks a sprite path up in sprites_ and ignores the second argument. On a miss it fills in
    // the error, which the parser appends to its own description of the slot and attachment. The
    // returned function captures the fixture, so it must not be used after the test ends.
    SkeletonData::SpriteResolver Resolver() {
        return [this](const std::string& path, const std::string&, std::string& error) -> Sprite* {
            auto it = sprites_.find(path);
            if (it == sprites_.end()) {
                error = "no picture \"" + path + "\"";
                return nullptr;
            }
            return it->second;
        };
    }

    // Parses the text and passes ownership of the result to the asset store, so tests can hold the
    // plain pointer. A parse failure is recorded as a test failure and gives null.
    SkeletonData* Data(const std::string& text = kFigure) {
        std::string error;
        auto data = SkeletonData::Parse(text, "Test.skeleton.json", error, Resolver());
        EXPECT_TRUE(data) << error;
        return data ? E().Assets().Add(std::move(data)) : nullptr;
    }

    // The counterpart of Data for text that must be refused: it fails the test if anything is
    // parsed, and returns the message for comparison.
    std::string ParseError(const std::string& text) {
        std::string error;
        auto data = SkeletonData::Parse(text, "Bad.skeleton.json", error, Resolver());
        EXPECT_FALSE(data);
        return error;
    }

    // Sets the starting fields before the data, so they are in place when the skeleton is built
    // from it. With no starting name the figure stays in its setup pose until a test sets an
    // animation.
    SkeletonAnimation* Figure(const std::string& starting = "", bool loop = false) {
        Entity* e = Entity::Create("Figure");
        auto* f = e->AddComponent<SkeletonAnimation>();
        f->startingAnimation = starting;
        f->startingLoop = loop;
        f->skeletonData = Data();
        return f;
    }

    std::map<std::string, Sprite*> sprites_;
};

// The attachment a slot shows, by name ("" for none).
std::string Shown(Skeleton& s, const char* slot) {
    // The live slot stores only an index into its attachments, negative for none. The name is in
    // the shared data, so the slot is looked up there a second time by the same name. The slot
    // must exist, as neither lookup is checked.
    const int a = s.FindSlot(slot)->attachment;
    return a < 0 ? ""
                 : s.Data()
                       ->slots[static_cast<size_t>(s.Data()->FindSlot(slot))]
                       .attachments[static_cast<size_t>(a)]
                       .name;
}

// ---- timelines ----

struct Sample {
    // One moment of "wave" and the pose expected then. Rotation, position and scale belong to the
    // arm bone; the alpha and the attachment name, empty for none, belong to the body slot.
    float time;
    float rotation;
    Vector2 position;
    Vector2 scale;
    float bodyAlpha;
    const char* bodyAttachment;
};

TEST_F(SkeletonTest, TimelinesAtKeysAndBetween) {
    SkeletonData* data = Data();
    Skeleton skeleton(data);
    const AnimationData* wave = data->FindAnimation("wave");
    ASSERT_TRUE(wave);
    // "wave" states no duration, so it is taken from its last key, at 1 s.
    EXPECT_FLOAT_EQ(wave->duration, 1);
    // Smooth: the Hermite ease 3u^2 - 2u^3 (0.15625 at u = 0.25, 0.5 at the middle).
    const Sample samples[] = {
        {-1, 0, {10, 0}, {1, 1}, 1, "blue"},  // before the first key: first values
        {0, 0, {10, 0}, {1, 1}, 1, "blue"},   // at the first keys
        {0.25f, 22.5f, {10, 0}, {1.15625f, 1.3125f}, 0.75f, "blue"},  // stepped holds
        {0.5f, 45, {14, -2}, {1.5f, 2}, 0.5f, ""},                    // at a key
        {0.75f, 67.5f, {14, -2}, {1.84375f, 2.6875f}, 0.25f, ""},
        {1, 90, {14, -2}, {2, 3}, 0, ""},  // at the last keys
        {3, 90, {14, -2}, {2, 3}, 0, ""},  // after: last values
    };
    // One skeleton serves all the samples: Apply sets values from the setup pose and the time and
    // does not add to the previous pose. Position 14 is thus setup 10 plus the key's 4. At 0.25 s
    // the smooth scale is 1 + 0.15625 x 1 across and 1 + 0.15625 x 2 up, giving 1.15625 and
    // 1.3125.
    for (const Sample& s : samples) {
        SCOPED_TRACE("time " + std::to_string(s.time));
        wave->Apply(skeleton, s.time);
        const Skeleton::Bone& arm = *skeleton.FindBone("arm");
        EXPECT_NEAR(arm.rotation, s.rotation, 1e-4);
        EXPECT_NEAR(arm.x, s.position.x, 1e-5);
        EXPECT_NEAR(arm.y, s.position.y, 1e-5);
        EXPECT_NEAR(arm.scaleX, s.scale.x, 1e-5);
        EXPECT_NEAR(arm.scaleY, s.scale.y, 1e-5);
        EXPECT_NEAR(skeleton.FindSlot("body")->color.a, s.bodyAlpha, 1e-5);
        EXPECT_EQ(Shown(skeleton, "body"), s.bodyAttachment);
    }
}

TEST_F(SkeletonTest, CurvedSegmentsFollowTheirShape) {
    // A segment shape that overshoots: u -> 1.2 at the middle, 1 at the end.
    SkeletonData* data = Data(R"({"format": "tracewild-skeleton", "version": 1,
      "bones": [{"name": "b", "rotation": 10}],
      "animations": {"a": {"bones": {"b": {"rotate": [
        {"time": 0, "angle": 0, "curve": [[0, 0], [0.5, 1.2], [1, 1]]},
        {"time": 2, "angle": 100}]}}}}})");
    Skeleton skeleton(data);
    const AnimationData* a = data->FindAnimation("a");
    // A curve's points run over the segment from 0 to 1, not over seconds: time 1 of a 2 s segment
    // is u = 0.5, the overshooting point.
    a->Apply(skeleton, 1);
    EXPECT_NEAR(skeleton.Bones()[0].rotation, 10 + 120, 1e-4);  // setup + 1.2 x 100
    a->Apply(skeleton, 2);
    // The overshoot is gone at the closing key, leaving setup 10 plus the key's 100.
    EXPECT_NEAR(skeleton.Bones()[0].rotation, 110, 1e-4);
}

TEST_F(SkeletonTest, BonePlacementsComposeDownTheHierarchy) {
    Skeleton skeleton(Data());
    skeleton.FindBone("arm")->rotation = 90;
    skeleton.FindBone("arm")->scaleX = 2;
    // Writing a bone's local fields does not touch its world placement; this call works the
    // placements out again from the root down, and without it the hand would not reflect the
    // changes to the arm.
    skeleton.UpdateWorldTransform();
    const Affine2D& hand = skeleton.FindBone("hand")->world;
    // The hand sits 20 px along the arm, which is turned up and stretched twice.
    EXPECT_NEAR(hand.tx, 10, 1e-4);
    EXPECT_NEAR(hand.ty, 40, 1e-4);
}

// ---- the file ----

TEST_F(SkeletonTest, BadFilesAreRefusedNamingTheProblem) {
    // Left open on purpose: each case adds its own keys and the closing brace. The number 1e309
    // starts at column 77 of its line, counting the 47 characters here, so a change to this text
    // also changes that expected message.
    const std::string head = R"({"format": "tracewild-skeleton", "version": 1, )";
    struct Case {
        std::string text;
        std::string error;
    };
    // 4294967297 is 2^32 + 1 and would turn into 1 in a 32-bit int. The version case would then
    // pass for the supported version 1, so its range has to be checked before any narrowing.
    const Case cases[] = {
        {"{", "Bad.skeleton.json: not valid JSON"},
        {R"({"format": "other", "version": 1, "bones": [{"name": "a"}]})",
         "Bad.skeleton.json: \"format\" must be \"tracewild-skeleton\""},
        {R"({"format": "tracewild-skeleton", "version": 2, "bones": [{"name": "a"}]})",
         "Bad.skeleton.json: version 2 is not supported (this engine reads 1)"},
        {head + R"("bones": [{"name": "a", "size": 3}]})",
         "Bad.skeleton.json: bone 0: unknown key \"size\""},
        {head + R"("bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         "Bad.skeleton.json: bone 'a': parent 'b' is not an earlier bone"},
        {head + R"("bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})",
         "Bad.skeleton.json: slot 's': no bone 'x'"},
        {head + R"("bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a",
            "attachments": {"pic": {"sprite": "nowhere"}}}]})",
         "Bad.skeleton.json: slot 's', attachment 'pic': no picture \"nowhere\""},
        {head + R"("bones": [{"name": "a"}], "animations": {"w": {"bones": {"x": {}}}}})",
         "Bad.skeleton.json: animation 'w', bone 'x': no such bone"},
        {head + R"("bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"rotate":
            [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}}}}})",
         "Bad.skeleton.json: animation 'w', bone 'a', rotate key 1: keys must be in time order"},
        {head + R"("bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"rotate":
            [{"time": 0, "angle": "left"}]}}}}})",
         "Bad.skeleton.json: animation 'w', bone 'a', rotate key 0: \"angle\": expected a number, "
         "found a string"},
        {head + R"("bones": [{"name": "a"}], "animations": {"w": {"duration": 0.5, "events":
            [{"time": 1, "name": "late"}]}}})",
         "Bad.skeleton.json: animation 'w': \"duration\" is shorter than its last key or event "
         "(1.000000 s)"},
        // Numbers the library cannot hold, or that would wrap in an int.
        {head + R"("bones": [{"name": "a", "x": 1e309}]})",
         "Bad.skeleton.json: not valid JSON: line 1, column 77, at bones[0]('a').x: number 1e309 "
         "is out of range"},
        {R"({"format": "tracewild-skeleton", "version": 4294967297, "bones": [{"name": "a"}]})",
         "Bad.skeleton.json: version 4294967297 is not supported (this engine reads 1)"},
        {head + R"("bones": [{"name": "a"}], "animations": {"w": {"events":
            [{"time": 0, "name": "e", "int": 4294967297}]}}})",
         "Bad.skeleton.json: animation 'w', event 0: \"int\" 4294967297 is out of range"},
    };
    // Only the start of the message is compared, as long as the expected text. That lets the first
    // case leave out the JSON parser's details, but it also means that extra words at the end go
    // unnoticed.
    for (const Case& c : cases)
        EXPECT_EQ(ParseError(c.text).substr(0, c.error.size()), c.error) << c.text;
}

TEST_F(SkeletonTest, LoadsAsAResourceWithItsPictures) {
    Image pixels;
    pixels.width = pixels.height = 4;
    // The 16 entries must match the 4 x 4 size set above.
    pixels.pixels.assign(16, Rgba8{255, 0, 0, 255});
    std::string error;
    // The picture is written straight to disk by WritePng, so its folder has to be made first.
    std::filesystem::create_directories(dir_.Path() + "/Resources/Figures");
    ASSERT_TRUE(WritePng(pixels, dir_.Path() + "/Resources/Figures/dot.png", error)) << error;
    // The %s is a plain marker that withSheetName replaces, not a printf format. It sits right
    // after the sprite path, so the extra text must bring its own leading comma.
    const std::string figure = R"({"format": "tracewild-skeleton", "version": 1,
      "bones": [{"name": "root"}],
      "slots": [{"name": "dot", "bone": "root", "attachment": "dot",
                 "attachments": {"dot": {"sprite": "Figures/dot"%s}}}]})";
    auto withSheetName = [&](const std::string& extra) {
        std::string text = figure;
        text.replace(text.find("%s"), 2, extra);
        return text;
    };
    WriteResource("Figures/Good.skeleton.json", withSheetName(""));
    WriteResource("Figures/Bad.skeleton.json", withSheetName(R"(, "name": "eye")"));

    // The fixture's resolver plays no part here: the store itself finds "Figures/dot", and the
    // width of 4 confirms that it is the picture written above.
    SkeletonData* good = E().Assets().Load<SkeletonData>("Figures/Good");
    ASSERT_TRUE(good);
    const Sprite* dot = good->slots[0].attachments[0].sprite.Get();
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->GetRect().width, 4);

    LogCapture log;
    // The two files differ only in asking for a sprite named "eye", which the plain picture lacks.
    // The load then gives null and the reason goes to the log.
    EXPECT_FALSE(E().Assets().Load<SkeletonData>("Figures/Bad"));
    EXPECT_TRUE(log.ContainsFragment(
        "Figures/Bad.skeleton.json: slot 'dot', attachment 'dot': \"Figures/dot\" has no sprite "
        "named \"eye\""));
}

TEST_F(SkeletonTest, SceneFilesAndCopiesCarryTheDesignerFields) {
    SkeletonData* data = Data();
    WriteScene("Figures", R"({"format": "tracewild-scene", "version": 1, "objects": [
      {"name": "Cat", "components": [{"type": "SkeletonAnimation", "fields": {
        "startingAnimation": "hop", "startingLoop": true, "timeScale": 0.5, "freeze": true,
        "color": [1, 0, 0, 0.5], "sortingOrder": 3}}]}]})");
    // The scene gives the component no skeleton data, so the load must succeed without it.
    ASSERT_EQ(E().Scenes().LoadSceneNow("Figures"), "");
    Entity* cat = E().Scenes().GetSceneByName("Figures")->GetRootObjects()[0];
    auto* f = cat->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(f);
    // Assigned before the copy is made, so that Instantiate has a data reference to carry over.
    // Both components must then point at the same asset.
    f->skeletonData = data;
    Entity* copy = Instantiate(cat);
    auto* g = copy->GetComponent<SkeletonAnimation>();
    for (SkeletonAnimation* s : {f, g}) {
        EXPECT_EQ(s->startingAnimation, "hop");
        EXPECT_TRUE(s->startingLoop);
        EXPECT_FLOAT_EQ(s->timeScale, 0.5f);
        EXPECT_TRUE(s->freeze);
        EXPECT_EQ(s->color, Color(1, 0, 0, 0.5f));
        EXPECT_EQ(s->sortingOrder, 3);
        EXPECT_EQ(s->skeletonData.Get(), data);
    }
    // No frame has run yet: the copy has already put its starting animation on track 0, with the
    // loop flag taken from startingLoop.
    EXPECT_EQ(g->GetAnimationName(), "hop");
    EXPECT_TRUE(g->GetAnimationState().GetCurrent(0)->loop);
}

// ---- playing over frames ----

TEST_F(SkeletonTest, CompletionOncePerRunAndOncePerLoop) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        SkeletonAnimation* f = Figure("wave", loop);
        std::vector<std::string> heard;
        f->GetAnimationState().Complete += [&](int track, const std::string& name) {
            heard.push_back("complete " + name + " on " + std::to_string(track));
        };
        f->GetAnimationState().EventTriggered += [&](const SkeletonEvent& e) {
            // The extra text for "mid" checks that an event brings its int and string values along
            // with its name.
            heard.push_back(e.name + (e.name == "mid"
                                          ? " " + std::to_string(e.intValue) + " " + e.stringValue
                                          : ""));
        };
        // Started between frames: each frame adds 0.25 s.
        Steps(9, 0.25);
        // Nine frames make 2.25 s. Played once, "wave" is silent after completing at 1 s. Looped,
        // it completes at 1 s and 2 s, and the last "start" belongs to the third run, whose "mid"
        // at 2.5 s is not reached. The file lists "mid" before "start", so this order also shows
        // that events fire by time.
        const std::vector<std::string> once = {"start", "mid 7 x", "complete wave on 0"};
        const std::vector<std::string> looping = {"start", "mid 7 x", "complete wave on 0",
                                                  "start", "mid 7 x", "complete wave on 0",
                                                  "start"};
        EXPECT_EQ(heard, loop ? looping : once);
        Destroy(f->GetEntity());
    }
}

TEST_F(SkeletonTest, AnimationSetDuringAFrameShowsTimeZeroThere) {
    // Set by a component that updates before the figure, and by one that updates after.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "set before the figure's update" : "set after it");
        // Creation order decides who updates first, so the setter is made either before or after
        // the figure.
        Recorder* setter = before ? Entity::Create("Setter")->AddComponent<Recorder>() : nullptr;
        SkeletonAnimation* f = Figure();
        if (!before) setter = Entity::Create("Setter")->AddComponent<Recorder>();
        Step(0.25);
        setter->onUpdate = [f](Recorder& r) {
            f->GetAnimationState().SetAnimation(0, "wave", false);
            // Makes the setter act in one frame only; setting the animation again in the next
            // frame would put the track back to 0.
            r.onUpdate = nullptr;
        };
        Step(0.25);
        // The 0.25 s of the frame in which the animation was set is not counted, whichever
        // component updated first.
        EXPECT_FLOAT_EQ(f->GetAnimationState().GetCurrent(0)->trackTime, 0);
        // The setup pose shows "red" and the key at time 0 shows "blue", so the new animation was
        // really posed within that same frame.
        EXPECT_EQ(Shown(f->GetSkeleton(), "body"), "blue");
        Step(0.25);
        // The next frame is the first to count: a quarter of the 90 degree turn.
        EXPECT_NEAR(f->GetSkeleton().FindBone("arm")->rotation, 22.5f, 1e-4);
        Destroy(f->GetEntity());
        Destroy(setter->GetEntity());
    }
}

TEST_F(SkeletonTest, TimeScaleZeroAndFreezeStopTime) {
    SkeletonAnimation* f = Figure("wave", true);
    int completions = 0;
    f->GetAnimationState().Complete += [&](int, const std::string&) { ++completions; };
    // Half of the 1 s loop. The eight frames in each stopped stretch below would cover 2 s, enough
    // to complete it if time still ran.
    Steps(2, 0.25);  // at 0.5 s
    f->timeScale = 0;
    Steps(8, 0.25);
    EXPECT_FLOAT_EQ(f->GetAnimationState().GetCurrent(0)->trackTime, 0.5f);
    EXPECT_EQ(completions, 0);
    // Time scale 0 still poses: a reset is undone by the next frame.
    f->SetToSetupPose();
    Step(0.25);
    // 45 degrees is "wave" at 0.5 s, the time at which the track was stopped.
    EXPECT_NEAR(f->GetSkeleton().FindBone("arm")->rotation, 45, 1e-4);

    f->timeScale = 1;
    f->freeze = true;
    f->SetToSetupPose();
    Steps(8, 0.25);
    EXPECT_FLOAT_EQ(f->GetAnimationState().GetCurrent(0)->trackTime, 0.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(f->GetSkeleton().FindBone("arm")->rotation, 0);  // frozen: pose untouched

    f->freeze = false;
    Steps(2, 0.25);
    // Time goes on from the 0.5 s where it stopped, with nothing made up for the frozen frames.
    // Reaching 1.0 exactly already counts as a completion.
    EXPECT_FLOAT_EQ(f->GetAnimationState().GetCurrent(0)->trackTime, 1.0f);
    EXPECT_EQ(completions, 1);
    f->timeScale = 2;
    Step(0.25);
    // Track time is not wrapped at the end of a loop: 1.0 + 0.25 x 2 = 1.5, although the animation
    // lasts 1 s.
    EXPECT_FLOAT_EQ(f->GetAnimationState().GetCurrent(0)->trackTime, 1.5f);
}

TEST_F(SkeletonTest, NameSetterKeepsTheCurrentAnimationRunning) {
    SkeletonAnimation* f = Figure();
    // The name setter has no loop argument and takes this field instead, as the loop check below
    // confirms.
    f->startingLoop = true;
    f->SetAnimationName("wave");
    Steps(2, 0.25);
    EXPECT_EQ(f->GetAnimationName(), "wave");
    f->SetAnimationName("wave");
    Step(0.25);
    // Setting the name that is already playing leaves the track alone; a restart would read 0.25
    // here.
    EXPECT_FLOAT_EQ(f->GetAnimationState().GetCurrent(0)->trackTime, 0.75f);
    EXPECT_TRUE(f->GetAnimationState().GetCurrent(0)->loop);

    LogCapture log;
    // An unknown name is only warned about, and the running animation stays.
    f->SetAnimationName("dance");
    EXPECT_TRUE(
        log.Contains("Skeleton on 'Figure': no animation named 'dance'", LogLevel::Warning));
    EXPECT_EQ(f->GetAnimationName(), "wave");

    // Another name restarts the track, and what "wave" keyed goes back to the setup pose.
    f->SetAnimationName("hop");
    EXPECT_EQ(f->GetAnimationName(), "hop");
    // Checked before any Step: changing the name puts the pose back at once. "hop" has no keys for
    // the arm or the body, so nothing else would undo what "wave" left there.
    EXPECT_FLOAT_EQ(f->GetSkeleton().FindBone("arm")->rotation, 0);
    EXPECT_EQ(Shown(f->GetSkeleton(), "body"), "red");
    Step(0.25);
    EXPECT_FLOAT_EQ(f->GetAnimationState().GetCurrent(0)->trackTime, 0.25f);
    // "hop" lifts the hand from 0 to 10 over 0.5 s, so it is halfway at 0.25 s.
    EXPECT_FLOAT_EQ(f->GetSkeleton().FindBone("hand")->y, 5);

    f->SetAnimationName("");
    EXPECT_EQ(f->GetAnimationName(), "");
    // An empty name clears the track, and a cleared track has no current entry, so callers must
    // test for null.
    EXPECT_FALSE(f->GetAnimationState().GetCurrent(0));
    Step(0.25);
    EXPECT_FLOAT_EQ(f->GetSkeleton().FindBone("hand")->y, 5);  // a cleared track leaves the pose
}

TEST_F(SkeletonTest, SetupPoseAfterAnAnimation) {
    SkeletonAnimation* f = Figure("wave", false);
    int completions = 0;
    f->GetAnimationState().Complete += [&](int, const std::string&) { ++completions; };
    // 2 s of a 1 s animation that does not loop: one completion, then no more.
    Steps(8, 0.25);
    EXPECT_EQ(completions, 1);
    // A finished animation holds its last frame.
    EXPECT_FLOAT_EQ(f->GetSkeleton().FindBone("arm")->rotation, 90);
    EXPECT_EQ(Shown(f->GetSkeleton(), "body"), "");

    // Both calls are needed. Clearing the track leaves the pose where it was, and resetting the
    // pose alone would be undone by a track that still plays. The Step afterwards shows that the
    // reset lasts.
    f->GetAnimationState().ClearTrack(0);
    f->SetToSetupPose();
    Step(0.25);
    Skeleton& s = f->GetSkeleton();
    EXPECT_FLOAT_EQ(s.Bones()[1].rotation, 0);
    EXPECT_FLOAT_EQ(s.Bones()[1].x, 10);
    EXPECT_FLOAT_EQ(s.Bones()[1].scaleY, 1);
    EXPECT_EQ(Shown(s, "body"), "red");
    EXPECT_EQ(s.Slots()[0].color, Color::White());
    // The slot's colour in the setup pose is not plain white but the file's #FFFFFF80, whose alpha
    // 80 in hexadecimal is 128.
    EXPECT_EQ(s.Slots()[1].color, Color::FromBytes(255, 255, 255, 128));
}

TEST_F(SkeletonTest, ChangingTheDataRebuildsTheFigure) {
    SkeletonAnimation* f = Figure("hop");
    Step(0.25);
    EXPECT_EQ(f->GetAnimationName(), "hop");
    f->skeletonData = nullptr;
    // Assigning null takes effect without a Step: the skeleton and the animation name are gone at
    // once.
    EXPECT_FALSE(f->HasSkeleton());
    EXPECT_EQ(f->GetAnimationName(), "");
    Step(0.25);  // nothing to play, nothing breaks
    f->skeletonData = Data();
    // The name comes back from startingAnimation, which outlives the data, so new data starts the
    // figure afresh.
    EXPECT_EQ(f->GetAnimationName(), "hop");
}

// ---- drawing ----

TEST_F(SkeletonTest, WorldFigureDrawsEachSlotAtItsBone) {
    // 1 figure pixel = 0.01 world units = 1 screen pixel; the origin is pixel (200, 100).
    SkeletonAnimation* f = Figure();
    Image img = Render();
    EXPECT_TRUE(Near(At(img, 200, 100), kRed));
    // The hand is at 200 + 10 + 20. Pixel 215 below lies between the two pictures, where nothing
    // may be drawn.
    EXPECT_TRUE(Near(At(img, 230, 100), {0, 128, 0, 255}));  // half-transparent green
    EXPECT_TRUE(Near(At(img, 215, 100), kBackground));

    // No animation is playing, so nothing overwrites a rotation set by hand and the next render
    // shows it.
    f->GetSkeleton().FindBone("arm")->rotation = 90;
    f->GetEntity()->GetTransform()->SetPosition({-1, 0, 0});
    img = Render();
    EXPECT_TRUE(Near(At(img, 100, 100), kRed));
    // Moving by -1 unit takes the origin to pixel 100. The arm is 10 px right of it, and the hand
    // is now 20 px up instead of along, at (110, 120).
    EXPECT_TRUE(Near(At(img, 110, 120), {0, 128, 0, 255}));
    EXPECT_TRUE(Near(At(img, 130, 100), kBackground));

    f->SetAlpha(0);
    img = Render();
    EXPECT_TRUE(Near(At(img, 100, 100), kBackground));

    // The bounds still cover the pictures although alpha 0 hides them. The body is 0.05 units to
    // each side of x = -1, giving -1.05; the hand at y = 0.2 reaches up to 0.25.
    Bounds b = f->GetBounds();
    EXPECT_NEAR(b.Min().x, -1.05f, 1e-4);
    EXPECT_NEAR(b.Max().y, 0.25f, 1e-4);
    EXPECT_NEAR(f->GetBoneWorldPosition("hand").y, 0.2f, 1e-5);
}

TEST_F(SkeletonTest, WorldFigureSortsWithSpriteRenderers) {
    SkeletonAnimation* f = Figure();
    // Placed at order 1 on the figure's own spot, so that sorting alone decides which colour shows
    // there.
    Place("Blue", SolidSprite(Color::Blue()), {0, 0, 0}, 1);
    EXPECT_TRUE(Near(At(Render(), 200, 100), kBlue));
    f->sortingOrder = 2;
    EXPECT_TRUE(Near(At(Render(), 200, 100), kRed));
}

TEST_F(SkeletonTest, CanvasFigureDrawsInCanvasUnits) {
    Entity* canvas = Entity::Create("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    Entity* e = Entity::Create("Figure", canvas, true);
    auto* g = e->AddComponent<SkeletonGraphic>();
    g->skeletonData = Data();
    // Anchored 100 units left of the canvas centre, which is screen pixel 100. The hand is again
    // 30 px to the right, so one figure pixel is one canvas unit.
    e->GetRectTransform()->SetAnchoredPosition({-100, 0});
    Image img = Render();
    EXPECT_TRUE(Near(At(img, 100, 100), kRed));
    EXPECT_TRUE(Near(At(img, 130, 100), {0, 128, 0, 255}));
    g->color = {1, 1, 1, 0.5f};
    img = Render();
    // The component's colour multiplies that of the slots: red at half alpha gives 128.
    EXPECT_TRUE(Near(At(img, 100, 100), {128, 0, 0, 255}));
    // FindOn returns the canvas component through the SkeletonPlayer type, so callers need not
    // know which kind of figure an entity has.
    EXPECT_EQ(SkeletonPlayer::FindOn(e), g);
}

}  // namespace
}  // namespace tw::test
