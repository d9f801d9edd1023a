// The asset store: shared counted loads, unloading, releasing unused assets, paths.

#include <gtest/gtest.h>

#include "platform/assets/AssetStore.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/Log.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Template.h"
#include "support/EngineTest.h"
#include "support/Recorder.h"

namespace tw::test {
namespace {

// Writes a small set of resources for each test. Assets are loaded by path without extension, and
// the requested type takes part in finding the file: "Texts/a" is a.txt as a TextAsset,
// "Prefabs/Holder" is Holder.template.json as a Template.
class AssetStoreTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteResource("Texts/a.txt", "alpha");
        WriteResource("Data/AppsData.json", "{\"apps\": []}");
        // The probe refers to a text asset and to its own root (id 1). The release test needs
        // both: an outside asset held by a field, and a template that refers to itself.
        WriteResource("Prefabs/Holder.template.json",
                      R"({"format":"tracewild-template","version":1,"objects":[
            {"name":"Holder","components":[{"type":"Probe","fields":{"Text":"Texts/a","Prefab":{"ref":1}}}],
             "id":1}]})");
    }
    AssetStore& Store() { return E().Assets(); }
};

TEST_F(AssetStoreTest, LoadsAreSharedAndCounted) {
    auto* a = Store().Load<TextAsset>("Texts/a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetText(), "alpha");
    EXPECT_EQ(a->GetName(), "a");
    EXPECT_EQ(a->GetPath(), "Texts/a");
    // The doubled slash is normalized away, so this is the same asset and its count goes from 1 to
    // 2.
    EXPECT_EQ(Store().Load<TextAsset>("Texts//a"), a);
    EXPECT_EQ(a->LoadCount(), 2);
    EXPECT_EQ(Store().Load<TextAsset>("Data/AppsData")->GetText(), "{\"apps\": []}");
    EXPECT_EQ(Store().Load<TextAsset>("Texts/missing"), nullptr);
    EXPECT_EQ(Store().Load<Template>("Texts/a"), nullptr);  // a text file is not a template

    // A Ref watches the asset without counting as a load. Two loads take two Unload() calls, 2 to
    // 1 to 0, and the second empties the Ref although it still points there.
    Ref<TextAsset> h = a;
    Store().Unload(a);
    EXPECT_TRUE(h);  // one use left
    Store().Unload(a);
    EXPECT_FALSE(h);
    EXPECT_NE(Store().Load<TextAsset>("Texts/a"), nullptr);  // loads anew
}

TEST_F(AssetStoreTest, UnloadDuringAFrameWaitsForTheFrameEnd) {
    auto* a = Store().Load<TextAsset>("Texts/a");
    Ref<TextAsset> h = a;
    auto* driver = Entity::Create("D")->AddComponent<Recorder>();
    // Starts false, so a true value also proves that the callback ran.
    bool aliveAfterUnload = false;
    driver->onUpdate = [&](Recorder& r) {
        r.onUpdate = nullptr;
        Store().Unload(a);
        // Read inside the frame: the last use is already given back, but code later in the same
        // frame may still hold the pointer. Outside a frame, as in the test above, the asset goes
        // at once.
        aliveAfterUnload = static_cast<bool>(h);
    };
    Step();
    EXPECT_TRUE(aliveAfterUnload);
    EXPECT_FALSE(h);
}

TEST_F(AssetStoreTest, ReleasingUnusedKeepsWhatHandlesHold) {
    // This load is never paired with Unload(). Its count does not protect it from
    // UnloadUnusedAssets(), where only handles matter.
    Store().Load<TextAsset>("Texts/a");
    auto* t = Store().Load<Template>("Prefabs/Holder");
    ASSERT_NE(t, nullptr);
    Ref<TextAsset> runtime = Store().Add(std::make_unique<TextAsset>("made at run time"));
    // The copy has its own handle to the text, which keeps the text loaded after the template is
    // released.
    Entity* copy = Instantiate(t);  // its probe holds the text too

    Store().UnloadUnusedAssets();
    // The template's fields point at its own root, which does not keep it loaded.
    EXPECT_EQ(Store().FindLoaded("Prefabs/Holder", Template::StaticType()), nullptr);
    EXPECT_NE(Store().FindLoaded("Texts/a", TextAsset::StaticType()), nullptr);
    EXPECT_TRUE(runtime);

    // With the last handles gone, the text and the run-time asset are both released, leaving a
    // count of 0.
    runtime.Reset();
    Destroy(copy);
    Store().UnloadUnusedAssets();
    EXPECT_EQ(Store().FindLoaded("Texts/a", TextAsset::StaticType()), nullptr);
    EXPECT_EQ(Store().AssetCount(), 0u);
}

// References inside a template to its root and the root's components do not keep it;
// one from outside to either does.
TEST_F(AssetStoreTest, OnlyOutsideHandlesToATemplatesRootOrItsComponentsKeepIt) {
    // Covers the inner references: a component to itself, a component to the root, and a child's
    // component to the root and to one of the root's components.
    WriteResource("Prefabs/Pair.template.json",
                  R"({"format":"tracewild-template","version":1,"objects":[
        {"id":1,"name":"Pair","components":[{"id":2,"type":"Probe","fields":{"Peer":{"ref":2},"Other":{"ref":1}}},
                                            {"id":3,"type":"Probe","fields":{"Peer":{"ref":3}}}],
         "children":[{"name":"Child","components":[{"type":"Probe","fields":{"Peer":{"ref":3},"Other":{"ref":1}}}]}]}]})");
    enum class Hold { Nothing, Root, FirstProbe, SecondProbe };
    const struct {
        const char* name;
        Hold hold;
        bool kept;
    } cases[] = {{"nothing outside", Hold::Nothing, false},
                 {"the root", Hold::Root, true},
                 {"the root's first probe", Hold::FirstProbe, true},
                 {"the root's second probe", Hold::SecondProbe, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loads anew in each round, because the round before ended with the template released.
        auto* t = Store().Load<Template>("Prefabs/Pair");
        ASSERT_NE(t, nullptr);
        Entity* root = t->GetRoot();
        Ref<Object> outside;
        if (c.hold == Hold::Root) outside = root;
        // The probes are at indexes 1 and 2; index 0 is another component.
        if (c.hold == Hold::FirstProbe) outside = root->GetComponentAt(1);
        if (c.hold == Hold::SecondProbe) outside = root->GetComponentAt(2);
        Store().UnloadUnusedAssets();
        EXPECT_EQ(Store().FindLoaded("Prefabs/Pair", Template::StaticType()) != nullptr, c.kept);
        // Dropping the handle must release the template, which shows that nothing else was keeping
        // it.
        outside.Reset();
        Store().UnloadUnusedAssets();
        EXPECT_EQ(Store().FindLoaded("Prefabs/Pair", Template::StaticType()), nullptr);
    }
}

TEST_F(AssetStoreTest, PathsAreCheckedBeforeAnyFileIsTouched) {
    LogCapture log;
    for (const char* bad : {"../Scenes/x", "/etc/passwd", "Texts\\a", "C:/x", "", "Texts/./a"}) {
        EXPECT_EQ(Store().Load<TextAsset>(bad), nullptr) << bad;
    }
    // Six bad paths and six errors: each is reported once.
    EXPECT_EQ(log.Count(LogLevel::Error), 6u);
    std::string normalized, error;
    // A doubled slash is repaired rather than refused, unlike the "." segment above.
    EXPECT_TRUE(AssetStore::NormalizePath("Images//Menu/bg", normalized, error));
    EXPECT_EQ(normalized, "Images/Menu/bg");
}

}  // namespace
}  // namespace tw::test
