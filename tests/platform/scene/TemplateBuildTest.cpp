// A template's objects built in steps (the main-thread half of a background load spread
// over frames): the same objects as a build in one go, failures reported by the step that
// meets them, and a plain Load in the middle of the steps finishing the build at once.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/assets/AssetStore.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/JsonParse.h"
#include "platform/scene/Entity.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Template.h"
#include "support/EngineTest.h"
#include "support/Recorder.h"

namespace tw::test {
namespace {

// A root whose probe refers to its last child and to a text asset, and `children`
// children with a probe each; `badLast` gives the last child's probe a field it lacks.
std::string ManyProbes(int children, bool badLast = false) {
    std::string objects;
    for (int i = 0; i < children; ++i) {
        const bool bad = badLast && i == children - 1;
        objects += std::string(i ? "," : "") + R"({"id":)" + std::to_string(100 + i) +
                   R"(,"name":"C)" + std::to_string(i) +
                   R"(","components":[{"type":"Probe","fields":{)" +
                   (bad ? R"("Nope":1)" : R"("Number":)" + std::to_string(i)) + "}}]}";
    }
    return R"({"format":"tracewild-template","version":1,"objects":[{"name":"Root","components":[)"
           R"({"type":"Probe","fields":{"Label":"root","Text":"Texts/note","Other":{"ref":)" +
           std::to_string(100 + children - 1) + R"(}}}],"children":[)" + objects + "]}]}";
}

// The probes' numbers in child order, and whether the root's references are in place.
void ExpectWhole(const Entity* root, int children) {
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ChildCount(), static_cast<size_t>(children));
    const Probe* top = root->GetComponent<Probe>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Label, "root");
    ASSERT_NE(top->Text.Get(), nullptr);
    EXPECT_EQ(top->Text->GetText(), "hello");
    EXPECT_EQ(top->Other.Get(), root->GetChild(static_cast<size_t>(children - 1)));
    for (int i = 0; i < children; ++i)
        EXPECT_EQ(root->GetChild(static_cast<size_t>(i))->GetComponent<Probe>()->Number, i) << i;
}

class TemplateBuildTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteResource("Texts/note.txt", "hello");
    }
};

TEST_F(TemplateBuildTest, StepsMakeTheObjectsFirstThenReadTheirFieldsSomeComponentsAtATime) {
    Json doc;
    std::string why;
    ASSERT_TRUE(ParseJson(ManyProbes(100), doc, why)) << why;
    SceneFileReader::Build build(doc, "Prefabs/Many.template.json",
                                 SceneFileReader::Mode::Template);
    // 101 probes, 40 a step: the objects, then 40, 80 and 101 probes read.
    int steps = 1;
    while (!build.Step(40))
        ++steps;
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(build.Done());
    SceneFileReader::Result result = build.Take();
    ASSERT_TRUE(result.Ok()) << result.error;
    ASSERT_EQ(result.roots.size(), 1u);
    ExpectWhole(result.roots[0].get(), 100);
}

TEST_F(TemplateBuildTest, AFaultInALaterStepFailsTheBuildWithTheSameErrorAndNoObjects) {
    Json doc;
    std::string why;
    ASSERT_TRUE(ParseJson(ManyProbes(100, true), doc, why)) << why;
    const SceneFileReader::Result whole = SceneFileReader::ReadParsed(
        doc, "Prefabs/Bad.template.json", SceneFileReader::Mode::Template);
    ASSERT_FALSE(whole.Ok());
    SceneFileReader::Build build(doc, "Prefabs/Bad.template.json", SceneFileReader::Mode::Template);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(build.Step(40)) << "step " << i;
    EXPECT_TRUE(build.Step(40));  // the last probe's step meets the fault
    const SceneFileReader::Result stepped = build.Take();
    EXPECT_EQ(stepped.error, whole.error);
    EXPECT_TRUE(stepped.roots.empty());
}

// A plain Load while the background build is partway (after 0 to 4 of its 5 frames)
// finishes the build on the spot: the whole template, decoded once, and the request
// completing later with that same asset.
TEST_F(TemplateBuildTest, ALoadInTheMiddleOfABackgroundBuildFinishesItAtOnce) {
    WriteResource("Prefabs/Many.template.json", ManyProbes(150));
    for (int frames : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE("frames before the Load: " + std::to_string(frames));
        AssetStore& store = E().Assets();
        const size_t decodes = store.Decodes();
        AssetLoadPtr load = store.LoadAsync("Prefabs/Many", Template::StaticType());
        for (int f = 0; f < frames; ++f) {
            // The worker's parse is done well within this; each frame then does a step.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            E().Step(1.0 / 60);
        }
        EXPECT_FALSE(load->IsDone());  // the objects, then 151 probes 40 a step
        Template* now = store.Load<Template>("Prefabs/Many");
        ASSERT_NE(now, nullptr);
        ExpectWhole(now->GetRoot(), 150);
        // The worker may still have to hand its (now empty) part back.
        for (int f = 0; f < 1000 && !load->IsDone(); ++f) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            E().Step(1.0 / 60);
        }
        ASSERT_TRUE(load->IsDone());
        EXPECT_EQ(load->GetAsset(), now);
        EXPECT_EQ(store.Decodes() - decodes, 2u);  // the template and its text
        store.Unload(now);
        store.Unload(now);
        E().Step(1.0 / 60);
        store.UnloadUnusedAssets();
        ASSERT_EQ(store.FindLoaded("Prefabs/Many", Template::StaticType()), nullptr);
    }
}

TEST_F(TemplateBuildTest, ABackgroundBuildTakesAFrameAStepAndGivesTheWholeTemplate) {
    WriteResource("Prefabs/Many.template.json", ManyProbes(150));
    AssetLoadPtr load = E().Assets().LoadAsync("Prefabs/Many", Template::StaticType());
    int frames = 0;
    for (; frames < 1000 && !load->IsDone(); ++frames) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        E().Step(1.0 / 60);
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_GE(frames, 5);  // the objects and four steps of fields, however fast the parse
    ASSERT_NE(load->Get<Template>(), nullptr);
    ExpectWhole(load->Get<Template>()->GetRoot(), 150);
}

}  // namespace
}  // namespace tw::test
