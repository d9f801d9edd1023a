// Transform and rect-transform maths.

#include <gtest/gtest.h>

#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

// The tolerance is absolute and applies to each axis. A failure is reported at these lines, not at
// the caller's.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldValuesComposeThroughTheParents) {
    Entity* a = Entity::Create("A");
    Entity* b = Entity::Create("B", a);
    Transform* ta = a->GetTransform();
    Transform* tb = b->GetTransform();
    ta->SetLocalPosition({10, 0, 0});
    ta->SetLocalEulerAngles({0, 0, 90});
    ta->SetLocalScale({2, 2, 2});
    tb->SetLocalPosition({1, 0, 0});
    // B's (1, 0, 0) is doubled by A's scale to (2, 0, 0), turned 90 degrees to (0, 2, 0), then
    // moved by A's position to (10, 2, 0).
    ExpectNear(tb->GetPosition(), {10, 2, 0});
    ExpectNear(tb->GetLossyScale(), {2, 2, 2});
    EXPECT_NEAR(tb->GetEulerAngles().z, 90, 1e-3);
    ExpectNear(tb->InverseTransformPoint(tb->GetPosition()), {0, 0, 0});
    // A direction is turned but not scaled: the result has length 1 although A's scale is 2.
    ExpectNear(ta->TransformDirection({1, 0, 0}), {0, 1, 0});

    // World setters work back to local values through the parent; A's own position therefore
    // becomes local zero.
    tb->SetPosition({10, 0, 0});
    ExpectNear(tb->GetLocalPosition(), {0, 0, 0});
    // Facing world identity under a parent turned by 90 takes a local turn of -90, which is read
    // back as 270.
    tb->SetRotation(Quaternion::Identity());
    EXPECT_NEAR(tb->GetLocalEulerAngles().z, 270, 1e-3);

    // Re-parenting keeps the world pose when asked, else the local one.
    tb->SetLocalPosition({1, 0, 0});
    tb->SetParent(nullptr, true);
    ExpectNear(tb->GetPosition(), {10, 2, 0});
    ExpectNear(tb->GetLocalScale(), {2, 2, 2});
    // The local (10, 2, 0) is now read in A's space, so the world position moves to (6, 20, 0).
    tb->SetParent(ta, false);
    ExpectNear(tb->GetLocalPosition(), {10, 2, 0});
}

TEST_F(TransformTest, HierarchyOrderAndSiblings) {
    Entity* p = Entity::Create("P");
    Entity* x = Entity::Create("X", p);
    Entity* y = Entity::Create("Y", p);
    Entity* z = Entity::Create("Z", p);
    // The children go from X, Y, Z to Z, X, Y here, and to Z, Y, X once X is made last.
    z->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), z);
    EXPECT_EQ(x->GetSiblingIndex(), 1u);
    x->GetTransform()->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), x);
    EXPECT_EQ(p->GetTransform()->Find("Y"), y->GetTransform());
    Entity* deep = Entity::Create("Deep", y);
    EXPECT_EQ(p->FindChild("Y/Deep"), deep);
    EXPECT_EQ(p->FindChild("Y/None"), nullptr);
    EXPECT_TRUE(deep->GetTransform()->IsChildOf(p->GetTransform()));
    // A parent cannot become a child of its own descendant.
    p->GetTransform()->SetParent(deep->GetTransform());
    // The refused call leaves P a root; accepting it would have closed a loop P, Y, Deep, P.
    EXPECT_EQ(p->GetParent(), nullptr);
}

TEST_F(TransformTest, RectTransformAnchorsPlaceTheRectangleInTheParent) {
    Entity* canvas = Entity::Create("Canvas", nullptr, true);
    RectTransform* c = canvas->GetRectTransform();
    // With both anchors on one point, the size delta is the size itself. The bottom-left pivot
    // puts the canvas origin in that corner, so the world corners below read as canvas units from
    // there.
    c->SetAnchorMin({0, 0});
    c->SetAnchorMax({0, 0});
    c->SetSizeDelta({800, 600});
    c->SetPivot({0, 0});

    Entity* panel = Entity::Create("Panel", canvas, true);
    RectTransform* r = panel->GetRectTransform();
    // Stretched with 10-unit margins.
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    r->SetOffsetMin({10, 10});
    r->SetOffsetMax({-10, -10});
    // The size is the parent's less both margins: 800 - 20 by 600 - 20.
    EXPECT_EQ(r->GetRect().Size(), Vector2(780, 580));
    Vector3 corners[4];
    r->GetWorldCorners(corners);
    // Corners run from bottom-left through top-left and top-right to bottom-right.
    ExpectNear(corners[0], {10, 10, 0});
    ExpectNear(corners[2], {790, 590, 0});

    // Anchored to the top-right corner, pivot top-right.
    Entity* badge = Entity::Create("Badge", canvas, true);
    RectTransform* b = badge->GetRectTransform();
    b->SetAnchorMin({1, 1});
    b->SetAnchorMax({1, 1});
    b->SetPivot({1, 1});
    b->SetSizeDelta({50, 20});
    b->SetAnchoredPosition({-5, -5});
    b->GetWorldCorners(corners);
    // The pivot lands at (800 - 5, 600 - 5) = (795, 595). The badge reaches 50 left and 20 down
    // from it, giving 745 and 575.
    ExpectNear(corners[1], {745, 595, 0});
    ExpectNear(corners[3], {795, 575, 0});

    // The parent grows: anchored positions stay, places follow.
    c->SetSizeDelta({1000, 600});
    b->GetWorldCorners(corners);
    ExpectNear(corners[3], {995, 575, 0});
    EXPECT_EQ(r->GetRect().Size(), Vector2(980, 580));

    // Setting the local position moves the anchored position.
    b->SetLocalPosition({900, 500, 3});
    EXPECT_EQ(b->GetLocalPosition(), Vector3(900, 500, 3));
    // The anchor is now at (1000, 600), so (900, 500) lies (-100, -100) from it. The depth of 3
    // stays in the local position only.
    EXPECT_EQ(b->GetAnchoredPosition(), Vector2(-100, -100));
    b->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 70);
    EXPECT_EQ(b->GetRect().width, 70);
}

}  // namespace
}  // namespace tw::test
