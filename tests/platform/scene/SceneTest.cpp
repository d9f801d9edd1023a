// Scenes: asynchronous additive loading, unloading, the active scene, root objects.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineTest.h"
#include "support/Recorder.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;

// A Recorder sits on each of the three objects, so a callback that reaches one shows up in Trace()
// under its name. "Second" is inactive and proves by its silence that inactive roots get none.
constexpr const char* kMenu = R"({"format":"tracewild-scene","version":1,"objects":[
  {"name":"MenuRoot","components":[{"type":"Recorder"}],"children":[{"name":"Button","components":[{"type":"Recorder"}]}]},
  {"name":"Second","active":false,"components":[{"type":"Recorder"}]}
]})";

class SceneTest : public FrameOnlyEngineTest {
protected:
    void SetUp() override {
        FrameOnlyEngineTest::SetUp();
        // Emptied before each test because the exact lists below would fail on entries left from
        // earlier.
        Trace().clear();
        WriteScene("Menu", kMenu);
        WriteScene("Game",
                   R"({"format":"tracewild-scene","version":1,"objects":[{"name":"GameRoot"}]})");
    }
    SceneManager& Scenes() { return E().Scenes(); }
};

TEST_F(SceneTest, LoadIsDoneAfterOneFrameWithRootsActive) {
    // LoadSceneNow returns the error text, so an empty string means success.
    ASSERT_EQ(Scenes().LoadSceneNow("Game"), "");
    AsyncOperationPtr op = Scenes().LoadSceneAsync("Menu");
    // The request alone changes nothing: until the next Step the operation is pending and the
    // scene cannot be found by name.
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(Scenes().GetSceneByName("Menu"), nullptr);
    Step();
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    Scene* menu = Scenes().GetSceneByName("Menu");
    ASSERT_NE(menu, nullptr);
    auto roots = menu->GetRootObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetName(), "MenuRoot");
    EXPECT_TRUE(roots[0]->ActiveInHierarchy());
    EXPECT_FALSE(roots[1]->ActiveInHierarchy());
    // Within the one Step, each object gets OnCreate and OnEnable together, parent before child.
    // Start, Update and LateUpdate then each run over both objects before the next begins.
    EXPECT_THAT(Trace(),
                ElementsAre("MenuRoot.OnCreate", "MenuRoot.OnEnable", "Button.OnCreate",
                            "Button.OnEnable", "MenuRoot.Start", "Button.Start", "MenuRoot.Update",
                            "Button.Update", "MenuRoot.LateUpdate", "Button.LateUpdate"));
    // Load order and the active scene: the first loaded stays active.
    ASSERT_EQ(Scenes().SceneCount(), 2u);
    EXPECT_EQ(Scenes().GetSceneAt(0)->GetName(), "Game");
    EXPECT_EQ(Scenes().GetSceneAt(1)->GetName(), "Menu");
    EXPECT_EQ(Scenes().GetActiveScene()->GetName(), "Game");
    // An entity created without a parent goes into the active scene, which is how "New" shows that
    // the switch took effect.
    EXPECT_TRUE(Scenes().SetActiveScene(menu));
    EXPECT_EQ(Entity::Create("New")->GetScene(), menu);
}

TEST_F(SceneTest, UnloadDestroysTheScenesObjectsAtTheEndOfTheFrame) {
    ASSERT_EQ(Scenes().LoadSceneNow("Game"), "");
    ASSERT_EQ(Scenes().LoadSceneNow("Menu"), "");
    // Held as a Ref so that it can be tested after the unload: it turns false once the entity is
    // destroyed.
    Ref<Entity> root = Scenes().GetSceneByName("Menu")->FindRoot("MenuRoot");
    // Lets the creation and Start callbacks run first, so that the cleared trace holds the unload
    // frame alone.
    Step();
    Trace().clear();
    AsyncOperationPtr op;
    // "Game" was loaded first and is the active scene, so Driver lives there and outlasts the
    // unloading of "Menu".
    auto* driver = Entity::Create("Driver")->AddComponent<Recorder>();
    driver->onUpdate = [&](Recorder& r) {
        r.onUpdate = nullptr;
        op = Scenes().UnloadSceneAsync("Menu");
    };
    Step();
    ASSERT_TRUE(op && op->IsDone());
    EXPECT_FALSE(root);
    EXPECT_EQ(Scenes().GetSceneByName("Menu"), nullptr);
    EXPECT_EQ(Scenes().SceneCount(), 1u);
    // The unload is asked for during Update, yet Button still gets its LateUpdate before it is
    // disabled and destroyed.
    EXPECT_THAT(TraceOf("Button"), ElementsAre("Button.Update", "Button.LateUpdate",
                                               "Button.OnDisable", "Button.OnDestroy"));
    // "Second" was never active: no callbacks at all.
    EXPECT_TRUE(TraceOf("Second").empty());
}

TEST_F(SceneTest, MissingOrBrokenScenesFailAndLeaveNothing) {
    LogCapture log;
    WriteScene(
        "Broken",
        R"({"format":"tracewild-scene","version":1,"objects":[{"name":"A","components":[{"type":"Nope"}]}]})");
    AsyncOperationPtr missing = Scenes().LoadSceneAsync("Nowhere");
    AsyncOperationPtr broken = Scenes().LoadSceneAsync("Broken");
    // This path leads back to the Menu file that SetUp wrote, so the failure comes from the form
    // of the name and not from an absent file.
    AsyncOperationPtr sneaky = Scenes().LoadSceneAsync("../Scenes/Menu");
    Step();
    EXPECT_TRUE(missing->IsDone() && missing->Failed());
    EXPECT_TRUE(broken->IsDone() && broken->Failed());
    EXPECT_TRUE(sneaky->Failed());
    EXPECT_EQ(broken->Error(),
              "Scenes/Broken.json: object 'A', component 'Nope': unknown component type \"Nope\"");
    EXPECT_TRUE(log.Contains(broken->Error(), LogLevel::Error));
    // Object 'A' itself is well formed and only its component is unknown, so a count of 0 shows
    // that a partly readable scene is not kept.
    EXPECT_EQ(Scenes().SceneCount(), 0u);
}

TEST_F(SceneTest, AvailableScenesListsTheFolder) {
    // SetUp writes Menu before Game, so the expected order is alphabetical and not that of
    // writing. The names carry no folder or extension.
    EXPECT_THAT(Scenes().AvailableScenes(), ElementsAre("Game", "Menu"));
}

}  // namespace
}  // namespace tw::test
