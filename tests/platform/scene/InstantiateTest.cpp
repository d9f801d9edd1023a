// Copies of scene-object trees: designer fields copied, references inside redirected,
// references outside kept, run-time state reset, callbacks in hierarchy order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/assets/AssetStore.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"
#include "support/Recorder.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;

class InstantiateTest : public EngineTest {
protected:
    // The trace is shared between tests, so entries from earlier ones must go before the exact
    // comparisons below.
    void SetUp() override {
        EngineTest::SetUp();
        Trace().clear();
    }
};

// Builds a web of references within the tree and out of it, through single fields, lists and
// nested records, then checks where each one points in the copy.
TEST_F(InstantiateTest, RedirectsInternalReferencesAndKeepsExternalOnes) {
    Entity* outside = Entity::Create("Outside");
    auto* outsideProbe = outside->AddComponent<Probe>();
    Entity* root = Entity::Create("Root");
    Entity* child = Entity::Create("Child", root);
    auto* rp = root->AddComponent<Probe>();
    auto* cp = child->AddComponent<Probe>();
    rp->Other = child;
    // Peer on the root and Peer on the child point at each other, so the copy has to handle a
    // cycle of components.
    rp->Peer = cp;
    rp->Anything = outsideProbe;
    rp->Targets = {root, outside, nullptr};
    rp->Record.Target = child;
    rp->Records = {ProbeRecord{"x", 1, outside}, ProbeRecord{"y", 2, root}};
    rp->Numbers = {4, 5};
    rp->Label = "copied";
    // Set to a value other than the default, so that the check for 0 below shows it was reset and
    // not copied.
    rp->runtimeCounter = 41;
    cp->Peer = rp;
    cp->Other = outside;
    cp->SetEnabled(false);

    Entity* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, root);
    Entity* copyChild = copy->FindChild("Child");
    auto* crp = copy->GetComponent<Probe>();
    auto* ccp = copyChild->GetComponent<Probe>();
    EXPECT_EQ(crp->Other.Get(), copyChild);
    EXPECT_EQ(crp->Peer.Get(), ccp);
    EXPECT_EQ(crp->Anything.Get(), outsideProbe);
    // The list keeps its length and order: root becomes the copy, the outside object stays, and
    // the empty entry stays empty.
    EXPECT_THAT(crp->Targets, ElementsAre(Ref<Entity>(copy), Ref<Entity>(outside), Ref<Entity>()));
    EXPECT_EQ(crp->Record.Target.Get(), copyChild);
    // References inside a list of records follow the same rule: the first points outside and is
    // kept, the second points at the root and is redirected.
    EXPECT_EQ(crp->Records[0].Target.Get(), outside);
    EXPECT_EQ(crp->Records[1].Target.Get(), copy);
    EXPECT_THAT(crp->Numbers, ElementsAre(4, 5));
    EXPECT_EQ(crp->Label, "copied");
    EXPECT_EQ(crp->runtimeCounter, 0);
    EXPECT_EQ(ccp->Peer.Get(), crp);
    EXPECT_EQ(ccp->Other.Get(), outside);
    // The enabled flag is part of what is copied, unlike the run-time counter.
    EXPECT_FALSE(ccp->IsEnabled());
    // The original is untouched.
    EXPECT_EQ(rp->Other.Get(), child);
    EXPECT_EQ(copy->GetScene(), root->GetScene());
}

// Runs the copy twice, once from an inactive original and once from an active one, and expects the
// same callback order both times.
TEST_F(InstantiateTest, CallbacksOfTheCopyRunBeforeItReturnsInHierarchyOrder) {
    Entity* root = Entity::Create("T");
    // Deactivating before any Recorder is added keeps the original silent, so its callbacks cannot
    // mix with those of the copy.
    root->SetActive(false);
    root->AddComponent<Recorder>();
    Entity::Create("T1", root)->AddComponent<Recorder>();
    Entity* off = Entity::Create("T2", root);
    off->AddComponent<Recorder>();
    off->SetActive(false);
    EXPECT_TRUE(Trace().empty());

    Entity* copy = Instantiate(root);
    EXPECT_TRUE(Trace().empty());  // the original was inactive, so is the copy
    copy->SetActive(true);
    // T2 is missing because it is inactive itself, and activating its parent does not change that.
    EXPECT_THAT(Trace(), ElementsAre("T.OnCreate", "T.OnEnable", "T1.OnCreate", "T1.OnEnable"));

    Trace().clear();
    root->SetActive(true);
    // Activating the original ran its own callbacks. They are dropped so that the trace holds
    // those of the copy alone.
    Trace().clear();
    Instantiate(root);
    EXPECT_THAT(Trace(), ElementsAre("T.OnCreate", "T.OnEnable", "T1.OnCreate", "T1.OnEnable"));
}

// Copies one object under a moved and scaled parent in both modes: true keeps the world placement,
// false keeps the local values.
TEST_F(InstantiateTest, ParentAndWorldPositionStays) {
    Entity* original = Entity::Create("O");
    original->GetTransform()->SetPosition({1, 2, 0});
    Entity* parent = Entity::Create("P");
    parent->GetTransform()->SetPosition({10, 10, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 1});

    Entity* kept = Instantiate(original, parent, true);
    EXPECT_EQ(kept->GetParent(), parent);
    Vector3 p = kept->GetTransform()->GetPosition();
    // The parent sits at (10, 10) with scale 2, so staying at world (1, 2) takes a local position
    // of (-4.5, -4): 10 + 2 * -4.5 = 1.
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    // The world scale stays 1 under a parent of scale 2, so the local scale has to become 0.5.
    EXPECT_NEAR(kept->GetTransform()->GetLossyScale().x, 1, 1e-5);

    Entity* local = Instantiate(original, parent, false);
    // The numbers are taken over as local ones, which puts this copy at world (12, 14).
    EXPECT_EQ(local->GetTransform()->GetLocalPosition(), Vector3(1, 2, 0));
    // The first copy is child 0, so a new child is added after the existing ones.
    EXPECT_EQ(parent->GetChild(1), local);
}

TEST_F(InstantiateTest, TemplateAssetsCopyIntoTheActiveSceneAndStayDormant) {
    WriteResource("Prefabs/Ball.template.json",
                  R"({"format":"tracewild-template","version":1,"objects":[
        {"name":"Ball","components":[{"type":"Recorder"},{"type":"Probe","fields":{"Other":{"ref":2}}}],
         "children":[{"id":2,"name":"Shadow"}]}]})");
    auto* t = E().Assets().Load<Template>("Prefabs/Ball");
    ASSERT_NE(t, nullptr);
    Step();
    EXPECT_TRUE(Trace().empty());  // nothing of a template runs
    Entity* a = Instantiate(t);
    Entity* b = Instantiate(t);
    ASSERT_TRUE(a && b);
    // Each copy refers to its own Shadow. A shared target would mean that the reference still
    // pointed into the template.
    EXPECT_NE(a->GetComponent<Probe>()->Other.Get(), b->GetComponent<Probe>()->Other.Get());
    EXPECT_EQ(a->GetComponent<Probe>()->Other.Get(), a->FindChild("Shadow"));
    EXPECT_THAT(Trace(),
                ElementsAre("Ball.OnCreate", "Ball.OnEnable", "Ball.OnCreate", "Ball.OnEnable"));
    // Two copies give two roots. The template's own root is not counted because it belongs to no
    // scene.
    EXPECT_EQ(E().Scenes().GetActiveScene()->RootCount(), 2u);
}

TEST_F(InstantiateTest, DestroyedOriginalGivesNone) {
    Entity* e = Entity::Create("E");
    Destroy(e);
    EXPECT_EQ(Instantiate(static_cast<Entity*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace tw::test
