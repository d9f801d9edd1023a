// Scene and template files: every field kind, references, template instances, and bad
// files failing with one clear error while leaving nothing behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>

#include "platform/assets/AssetStore.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/Log.h"
#include "platform/scene/DesignerAsset.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"
#include "support/Recorder.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A scene with every field kind of Probe. Ids are shared by objects and components: 1 and 3 are
// objects, 2 and 4 their Probes. Root's Probe refers to 3 and 4, which come later in the text. An
// override without a path applies to the root of the instance, one with a path to the named child.
constexpr const char* kFull = R"({
  "format": "tracewild-scene", "version": 1,
  "objects": [
    {"id": 1, "name": "Root", "layer": 5,
     "transform": {"localPosition": [1, 2, 3], "euler": [0, 0, 90], "localScale": [2, 2, 1]},
     "components": [
       {"id": 2, "type": "Probe", "fields": {
          "Flag": true, "Number": -3, "Speed": 0.25, "Label": "hello", "Mode": "Fast",
          "Offset": [1, 2], "Position": [1, 2, 3], "Tint4": [1, 2, 3, 4], "Turn": [0, 0, 0, 1],
          "Tint": "#FF000080", "Area": [0, 0, 10, 20], "Curve": [[0, 0], [1, 2, 0, 0]], "Delay": 1.5,
          "Other": {"ref": 3}, "Peer": {"ref": 4}, "Text": "Texts/hello", "Prefab": {"template": "Prefabs/Dot"},
          "Anything": {"ref": 4},
          "Numbers": [1, 2, 3], "Targets": [{"ref": 1}, null, {"ref": 3}], "Texts": ["Texts/hello", null],
          "Record": {"Title": "t", "Count": 2, "Target": {"ref": 3}},
          "Records": [{"Title": "a"}, {"Title": "b", "Target": {"ref": 1}}]}}
     ],
     "children": [
       {"id": 3, "name": "Child", "rect": true, "active": false,
        "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"id": 4, "type": "Probe", "enabled": false, "fields": {"Peer": {"ref": 2}}}]},
       {"template": "Prefabs/Dot", "name": "DotCopy", "transform": {"localPosition": [5, 0, 0]},
        "overrides": [{"type": "Probe", "fields": {"Label": "overridden"}},
                      {"path": "Inner", "type": "Probe", "fields": {"Number": 99}}]}
     ]}
  ]})";

// A template with a reference to its own child, by an id that counts only within this file. It
// shows whether each instance gets a reference to its own Inner.
constexpr const char* kDot = R"({"format": "tracewild-template", "version": 1, "objects": [
  {"name": "Dot", "components": [{"type": "Probe", "fields": {"Label": "dot", "Other": {"ref": 7}}}],
   "children": [{"id": 7, "name": "Inner", "components": [{"type": "Probe"}]}]}]})";

class SceneFileTest : public EngineTest {
protected:
    // The scene text refers to both resources by path, so they have to exist before it is read.
    void SetUp() override {
        EngineTest::SetUp();
        WriteResource("Texts/hello.txt", "hello text");
        WriteResource("Prefabs/Dot.template.json", kDot);
    }
    // Reads straight from a string. The path given here is what error messages begin with.
    SceneFileReader::Result Read(const std::string& text) {
        return SceneFileReader::Read(text, "Scenes/T.json", SceneFileReader::Mode::Scene);
    }
};

// Loads the full scene through the scene manager and compares each part with the text above.
TEST_F(SceneFileTest, ReadsEveryFieldKindAndReference) {
    WriteScene("Full", kFull);
    // An empty string means success. Otherwise the returned text is the error, which the failed
    // assertion then prints.
    ASSERT_EQ(E().Scenes().LoadSceneNow("Full"), "");
    Entity* root = E().Scenes().GetSceneByName("Full")->FindRoot("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetLayer(), 5);
    EXPECT_EQ(root->GetTransform()->GetLocalPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(root->GetTransform()->GetLocalEulerAngles().z, 90.0f, 1e-3);
    Entity* child = root->FindChild("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->ActiveSelf());
    // "rect": true gives the object a RectTransform, which takes the anchor keys in its
    // "transform" block.
    ASSERT_NE(child->GetRectTransform(), nullptr);
    EXPECT_EQ(child->GetRectTransform()->GetAnchorMax(), Vector2(1, 1));

    auto* p = root->GetComponent<Probe>();
    EXPECT_TRUE(p->Flag);
    EXPECT_EQ(p->Number, -3);
    EXPECT_FLOAT_EQ(p->Speed, 0.25f);
    EXPECT_EQ(p->Label, "hello");
    // Enum values are written by name in the file, not by number.
    EXPECT_EQ(p->Mode, ProbeMode::Fast);
    EXPECT_EQ(p->Offset, Vector2(1, 2));
    EXPECT_EQ(p->Tint4, Vector4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(p->Tint.r, 1.0f);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->Tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->Area, Rect(0, 0, 10, 20));
    // Halfway between the keys (0, 0) and (1, 2) the curve is at 1.
    EXPECT_FLOAT_EQ(p->Curve.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(p->Delay, TimeSpan::FromSeconds(1.5));
    EXPECT_EQ(p->Other.Get(), child);
    Probe* childProbe = child->GetComponent<Probe>();
    // Id 4 belongs to a component, so the reference leads to the Probe itself and not to its
    // object.
    EXPECT_EQ(p->Peer.Get(), childProbe);
    EXPECT_FALSE(childProbe->IsEnabled());
    // The two Probes point at each other, so at least one of the references can only be filled in
    // after both exist.
    EXPECT_EQ(childProbe->Peer.Get(), p);
    ASSERT_TRUE(p->Text);
    EXPECT_EQ(p->Text->GetText(), "hello text");
    ASSERT_TRUE(p->Prefab);
    EXPECT_EQ(p->Prefab->GetName(), "Dot");
    EXPECT_EQ(p->Prefab->GetScene(), nullptr);  // the template's own root, dormant
    // The same id as Peer, read through a field with another declared type.
    EXPECT_EQ(p->Anything.Get(), childProbe);
    EXPECT_THAT(p->Numbers, ElementsAre(1, 2, 3));
    // The null entry keeps its place in the list, so the third target stays at index 2.
    ASSERT_EQ(p->Targets.size(), 3u);
    EXPECT_EQ(p->Targets[0].Get(), root);
    EXPECT_FALSE(p->Targets[1]);
    EXPECT_EQ(p->Texts.size(), 2u);
    EXPECT_EQ(p->Texts[0].Get(), p->Text.Get());  // one shared asset
    EXPECT_EQ(p->Record.Count, 2);
    EXPECT_EQ(p->Record.Target.Get(), child);
    ASSERT_EQ(p->Records.size(), 2u);
    EXPECT_EQ(p->Records[1].Target.Get(), root);

    // The template instance: its own copy, with internal references redirected.
    Entity* dot = root->FindChild("DotCopy");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->GetTransform()->GetLocalPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(dot->GetComponent<Probe>()->Label, "overridden");
    // The template's id 7 has been turned into the Inner of this instance, not the one inside the
    // template.
    EXPECT_EQ(dot->GetComponent<Probe>()->Other.Get(), dot->FindChild("Inner"));
    // Set by the override whose path is "Inner".
    EXPECT_EQ(dot->FindChild("Inner")->GetComponent<Probe>()->Number, 99);
    EXPECT_EQ(p->Prefab->GetComponent<Probe>()->Label, "dot");  // the template is untouched
}

// One faulty file and the message expected for it. The name becomes part of the test's name.
struct BadFile {
    const char* name;
    const char* text;
    const char* error;  // the whole message after "Scenes/T.json: "
};

// Joins the fixture, with its resources and Read, to the parameter support, so each BadFile runs
// as a test of its own with a fresh set-up.
class BadSceneFileTest : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFileTest, FailsWithOneClearError) {
    const BadFile& bad = GetParam();
    size_t before = E().Assets().AssetCount();
    auto result = Read(bad.text);
    EXPECT_FALSE(result.Ok());
    // A failed read hands back no objects, not even those that were read before the fault.
    EXPECT_TRUE(result.roots.empty());
    // Compares the whole message, so a second error appended to the first would fail too.
    EXPECT_EQ(result.error, std::string("Scenes/T.json: ") + bad.error);
    (void)before;
}

// The common opening of a scene file. It is a macro so that the compiler can join it to the
// literal that follows, and it leaves the object list and the outer object open, which is why
// those cases end in "]}".
#define HEAD R"({"format":"tracewild-scene","version":1,"objects":[)"
// The messages show how a place is named: nested objects are joined by a slash, as in 'A/B', and
// list items carry their index, as in 'Records[1].Count'. An object without a name appears as
// 'Entity'. The function at the end names each test after its case. GoogleTest requires these
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFileTest,
    ::testing::Values(
        BadFile{"WrongFormat", R"({"format":"other","version":1,"objects":[]})",
                "\"format\" must be \"tracewild-scene\""},
        BadFile{"FutureVersion", R"({"format":"tracewild-scene","version":9,"objects":[]})",
                "version 9 is not supported (this build reads up to 1)"},
        BadFile{"UnknownComponent", HEAD R"({"name":"A","components":[{"type":"Nope"}]}]})",
                "object 'A', component 'Nope': unknown component type \"Nope\""},
        BadFile{"UnknownField",
                HEAD R"({"name":"A","components":[{"type":"Probe","fields":{"Nope":1}}]}]})",
                "object 'A', component 'Probe', field 'Nope': Probe has no field \"Nope\""},
        BadFile{
            "WrongType",
            HEAD
            R"({"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"Number":"x"}}]}]}]})",
            "object 'A/B', component 'Probe', field 'Number': expected an integer, found a string"},
        BadFile{"WrongEnum",
                HEAD R"({"name":"A","components":[{"type":"Probe","fields":{"Mode":"Warp"}}]}]})",
                "object 'A', component 'Probe', field 'Mode': \"Warp\" is not a ProbeMode (one of "
                "Off, Slow, Fast)"},
        BadFile{
            "NestedListItem",
            HEAD
            R"({"name":"A","components":[{"type":"Probe","fields":{"Records":[{},{"Count":true}]}}]}]})",
            "object 'A', component 'Probe', field 'Records[1].Count': expected an integer, found a "
            "boolean"},
        BadFile{"DanglingId",
                HEAD
                R"({"name":"A","components":[{"type":"Probe","fields":{"Other":{"ref":42}}}]}]})",
                "object 'A', component 'Probe', field 'Other': no object or component has id 42 in "
                "this file"},
        BadFile{
            "RefOfWrongType",
            HEAD
            R"({"id":1,"name":"A","components":[{"type":"Probe","fields":{"Peer":{"ref":2}}}]},{"id":2,"name":"B"}]})",
            "object 'A', component 'Probe', field 'Peer': id 2 ('B') has no Probe"},
        BadFile{"MissingAsset",
                HEAD
                R"({"name":"A","components":[{"type":"Probe","fields":{"Text":"Texts/none"}}]}]})",
                "object 'A', component 'Probe', field 'Text': missing asset \"Texts/none\" "
                "(TextAsset)"},
        BadFile{
            "EscapingAssetPath",
            HEAD
            R"({"name":"A","components":[{"type":"Probe","fields":{"Text":"../../etc/passwd"}}]}]})",
            "object 'A', component 'Probe', field 'Text': resource path \"../../etc/passwd\" may "
            "not contain \".\" or \"..\""},
        BadFile{"MissingTemplate", HEAD R"({"template":"Prefabs/None"}]})",
                "object 'Entity': missing template \"Prefabs/None\""},
        BadFile{"DuplicateId", HEAD R"({"id":1,"name":"A"},{"id":1,"name":"B"}]})",
                "object 'B': id 1 is used twice"},
        BadFile{"UnknownObjectKey", HEAD R"({"name":"A","colour":1}]})",
                "object 'A': unknown key \"colour\""},
        BadFile{"TransformAsComponent",
                HEAD R"({"name":"A","components":[{"type":"Transform"}]}]})",
                "object 'A', component 'Transform': the transform is given with \"transform\", not "
                "as a component"},
        BadFile{"BadLayer", HEAD R"({"name":"A","layer":40}]})",
                "object 'A': \"layer\" must be 0 to 31"},
        BadFile{"BadVector", HEAD R"({"name":"A","transform":{"localPosition":[1,2]}}]})",
                "object 'A', component 'Transform', field 'localPosition': expected a list of 3 "
                "numbers, found a list of 2"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });
#undef HEAD

TEST_F(SceneFileTest, InvalidJsonNamesTheFile) {
    // The text stops right after a colon. The rest of the message comes from the JSON library, so
    // only the part before it is compared.
    auto result = Read("{\"format\": ");
    EXPECT_THAT(result.error, HasSubstr("Scenes/T.json: invalid JSON: "));
}

// A number beyond double range stops the JSON library itself while parsing; the error
// still names the file, the line and column, and the place in the document.
TEST_F(SceneFileTest, NumbersBeyondDoubleRangeAreClearErrors) {
    // Each case puts an out-of-range number at another depth, from a key at the top level to a
    // list item in a nested component. The places give object and component names beside the
    // indices, and the number just as it was written.
    const struct {
        const char* name;
        std::string text;
        std::string place;  // after "line L, column C, "
    } cases[] = {
        {"position", R"({"format":"tracewild-scene","version":1,"objects":[
            {"name":"A","transform":{"localPosition":[1e309,0,0]}}]})",
         "at objects[0]('A').transform.localPosition[0]: number 1e309 is out of range"},
        {"colour", R"({"format":"tracewild-scene","version":1,"objects":[{"name":"A","children":[
            {"name":"B","components":[{"type":"Probe","fields":{"Tint":[1,-1e309,0,1]}}]}]}]})",
         "at objects[0]('A').children[0]('B').components[0]('Probe').fields.Tint[1]: number -1e309 "
         "is out of range"},
        {"number field", R"({"format":"tracewild-scene","version":1,"objects":[
            {"name":"A","components":[{"type":"Probe","fields":{"Speed":1E+400}}]}]})",
         "at objects[0]('A').components[0]('Probe').fields.Speed: number 1E+400 is out of range"},
        {"version", R"({"format":"tracewild-scene","version":1e309,"objects":[]})",
         "at version: number 1e309 is out of range"},
    };
    for (const auto& c : cases) {
        // Adds the name of the case to a failure message, since all cases run inside one test.
        SCOPED_TRACE(c.name);
        auto result = Read(c.text);
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(result.roots.empty());
        EXPECT_THAT(result.error, ::testing::StartsWith("Scenes/T.json: invalid JSON: line "));
        EXPECT_THAT(result.error, HasSubstr(c.place));
    }
    // The column is that of the number's first character: 12 spaces of indentation and 42
    // characters of JSON come before it, so it stands at 55. Indenting the raw string differently
    // changes this number.
    EXPECT_THAT(Read(cases[0].text).error,
                ::testing::StartsWith("Scenes/T.json: invalid JSON: line 2, column 55, "));

    // The same inside a template a scene uses, a designer asset, and a scene loaded by
    // the frame loop: each fails with its file named, and nothing is left behind.
    WriteResource("Prefabs/Far.template.json",
                  R"({"format":"tracewild-template","version":1,"objects":[
        {"name":"Far","transform":{"localScale":[1,1,1e309]}}]})");
    // This scene is valid by itself. The fault lies in the template it uses, and the error has to
    // name the template's file.
    WriteScene(
        "UsesFar",
        R"({"format":"tracewild-scene","version":1,"objects":[{"template":"Prefabs/Far"}]})");
    // The number is on the template's second line, after 8 spaces and 45 characters of JSON, hence
    // column 54.
    EXPECT_THAT(
        E().Scenes().LoadSceneNow("UsesFar"),
        HasSubstr("Prefabs/Far.template.json: invalid JSON: line 2, column 54, at "
                  "objects[0]('Far').transform.localScale[2]: number 1e309 is out of range"));
    WriteResource(
        "Data/Far.asset.json",
        R"({"format":"tracewild-asset","version":1,"type":"ProbeData","fields":{"Count":-1e309}})");
    {
        LogCapture log;
        // This form of Load returns only a pointer, so the reason for the failure has to be looked
        // up in the log.
        EXPECT_EQ(E().Assets().Load<ProbeData>("Data/Far"), nullptr);
        // The minus sign belongs to the number, so column 78 is where the sign stands.
        EXPECT_TRUE(log.ContainsFragment(
            "Data/Far.asset.json: invalid JSON: line 1, column 78, at fields.Count: "
            "number -1e309 is out of range"));
    }
    // Uses the colour case again, this time from a stored file and through the asynchronous load.
    WriteScene("Far", cases[1].text);
    AsyncOperationPtr op = E().Scenes().LoadSceneAsync("Far");
    Steps(2);
    // A failed load still counts as done, so a caller has to look at Error() as well.
    EXPECT_TRUE(op->IsDone());
    EXPECT_THAT(op->Error(), HasSubstr("fields.Tint[1]: number -1e309 is out of range"));
    // No empty or half-built scene stays behind after the failed loads.
    EXPECT_EQ(E().Scenes().SceneCount(), 0u);
}

TEST_F(SceneFileTest, ReferenceCycleThroughTemplatesIsAnError) {
    // A holds an instance of B, and B refers back to A through a field, so the cycle runs through
    // two different kinds of reference.
    WriteResource("Prefabs/A.template.json",
                  R"({"format":"tracewild-template","version":1,"objects":[
        {"name":"A","children":[{"template":"Prefabs/B"}]}]})");
    WriteResource("Prefabs/B.template.json",
                  R"({"format":"tracewild-template","version":1,"objects":[
        {"name":"B","components":[{"type":"Probe","fields":{"Prefab":{"template":"Prefabs/A"}}}]}]})");
    std::string error;
    // This form of Load gives the reason back in its last argument.
    Asset* a = E().Assets().Load("Prefabs/A", Template::StaticType(), error);
    EXPECT_EQ(a, nullptr);
    // The chain lists the templates in the order they were entered and ends with the one that was
    // met again.
    EXPECT_THAT(
        error, HasSubstr("reference cycle through templates: Prefabs/A -> Prefabs/B -> Prefabs/A"));
    EXPECT_THAT(error, HasSubstr("Prefabs/A.template.json"));
    // Neither template stays loaded half-made.
    EXPECT_EQ(E().Assets().FindLoaded("Prefabs/A", Template::StaticType()), nullptr);
    // B failed only because of A, but it must not stay in the store either, or a later load would
    // find it incomplete.
    EXPECT_EQ(E().Assets().FindLoaded("Prefabs/B", Template::StaticType()), nullptr);
}

// Mutations of a valid file: each loads or fails cleanly, and a failure adds nothing.
TEST_F(SceneFileTest, MutatedFilesLoadOrFailCleanly) {
    const std::string valid = kFull;
    // A fixed seed gives the same mutations on each run, so a failure can be repeated. Another
    // standard library may yield other ones, since the results of uniform_int_distribution are not
    // laid down by the standard.
    std::mt19937 rng(20261222);
    // Works on the text, not on parsed JSON: from a random position it finds the next colon and
    // replaces what follows up to the next comma or closing bracket. For example "layer": 5 can
    // become "layer":true.
    auto typeSwap = [&](std::string text) {
        // Replace one JSON value by a value of another type.
        static const char* values[] = {
            "null", "true", "\"s\"",       "[]",          "{}",
            "-1",   "1e39", "[1,2,3,4,5]", "{\"ref\":1}", "{\"template\":\"Prefabs/Dot\"}"};
        size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(rng);
        size_t colon = text.find(':', at);
        // A position after the last colon leaves the text as it was, so some of these files are
        // still valid.
        if (colon == std::string::npos) return text;
        // For a list value the cut ends at its first comma: replacing in [1, 2, 3] leaves ", 2,
        // 3]" behind, which is no longer valid JSON. The parser is thus tested along with the type
        // checks.
        size_t end = text.find_first_of(",}]", colon + 1);
        if (end == std::string::npos) return text;
        // Among the values, 1e39 fits a double but not a float, so it passes the parser, unlike
        // the 1e309 used in the test above.
        return text.substr(0, colon + 1) + values[rng() % std::size(values)] + text.substr(end);
    };
    int loaded = 0, failed = 0;
    // The three kinds of mutation take turns, 100 files each.
    for (int i = 0; i < 300; ++i) {
        std::string text;
        switch (i % 3) {
            case 0:
                // Cuts the file at a random length, from nothing at all to the whole text.
                text = valid.substr(0, std::uniform_int_distribution<size_t>(0, valid.size())(rng));
                break;
            case 1:
                text = typeSwap(valid);
                break;
            default: {
                // Overwrites four random places with random bytes, which may be zero or break the
                // UTF-8 encoding. The length stays the same.
                text = valid;
                for (int k = 0; k < 4; ++k)
                    text[rng() % text.size()] = static_cast<char>(rng() % 256);
            }
        }
        auto result = Read(text);
        if (result.Ok()) {
            ++loaded;
            EXPECT_FALSE(result.roots.empty());
        } else {
            ++failed;
            EXPECT_TRUE(result.roots.empty());
            // rfind with position 0 looks only at the start of the string, so this tests for the
            // prefix. The message is printed if it is missing.
            EXPECT_EQ(result.error.rfind("Scenes/T.json: ", 0), 0u) << result.error;
        }
    }
    // Reading only builds objects. None of the 300 files may have added a scene.
    EXPECT_EQ(E().Scenes().SceneCount(), 0u);
    // Cutting the file short accounts for at most 100 failures, so passing this needs some of the
    // other mutations to be refused as well.
    EXPECT_GT(failed, 100);
    // Without this, a reader that refused every file would pass.
    EXPECT_GT(loaded, 0);
}

// Loads a data asset into its own type, then tries one whose type name does not fit.
TEST_F(SceneFileTest, DesignerAssetsLoadAsTypedData) {
    WriteResource(
        "Data/Good.asset.json",
        R"({"format":"tracewild-asset","version":1,"type":"ProbeData","fields":{"Count":4,"Names":["x","y"]}})");
    auto* data = E().Assets().Load<ProbeData>("Data/Good");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Count, 4);
    EXPECT_THAT(data->Names, ElementsAre("x", "y"));
    // The second load returns the object that is already there, not a new one.
    EXPECT_EQ(E().Assets().Load<ProbeData>("Data/Good"), data);
    // Each of the two Load calls is counted, although only one object exists.
    EXPECT_EQ(data->LoadCount(), 2);

    // Probe is a known type, but it is a component, so its name is not accepted as that of a
    // designer asset.
    WriteResource("Data/Bad.asset.json",
                  R"({"format":"tracewild-asset","version":1,"type":"Probe","fields":{}})");
    LogCapture log;
    EXPECT_EQ(E().Assets().Load("Data/Bad", DesignerAsset::StaticType()), nullptr);
    EXPECT_TRUE(log.Contains("Data/Bad.asset.json: unknown designer asset type \"Probe\"",
                             LogLevel::Error));
}

}  // namespace
}  // namespace tw::test
