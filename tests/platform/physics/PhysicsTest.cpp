// 2D physics: bodies following and driving their transforms on the fixed step, box
// colliders, and spring joints.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/display/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

class PhysicsTest : public EngineTest {
protected:
    static constexpr double kStep = 0.02;  // one fixed step per frame

    Rigidbody2D* Body(const char* name, Vector2 at,
                      RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        Entity* e = Entity::Create(name);
        e->GetTransform()->SetPosition({at.x, at.y, 0});
        auto* rb = e->AddComponent<Rigidbody2D>();
        rb->bodyType = type;
        return rb;
    }

    // A spring from a fixed point at `anchorAt` to `body`.
    SpringJoint2D* Spring(Rigidbody2D* body, Vector2 anchorAt, float frequency = 2,
                          float damping = 0.7f) {
        Entity* e = Entity::Create("Spring");
        e->GetTransform()->SetPosition({anchorAt.x, anchorAt.y, 0});
        auto* s = e->AddComponent<SpringJoint2D>();
        s->connectedBody = body;
        s->frequency = frequency;
        s->dampingRatio = damping;
        return s;
    }

    static float X(const Rigidbody2D* rb) { return rb->GetTransform()->GetPosition().x; }
    static float Y(const Rigidbody2D* rb) { return rb->GetTransform()->GetPosition().y; }
};

TEST_F(PhysicsTest, ASpringPullsADynamicBodyBack) {
    Rigidbody2D* ball = Body("Ball", {2, 0});
    ball->gravityScale = 0;
    SpringJoint2D* spring = Spring(ball, {0, 0});
    Steps(10, kStep);
    EXPECT_LT(X(ball), 2);  // moving home
    EXPECT_LT(ball->GetVelocity().x, 0);
    EXPECT_NEAR(spring->GetStiffness(), ball->mass * std::pow(2 * Mathf::Pi * 2, 2), 1e-2);
    Steps(140, kStep);  // three seconds: a damped spring of 2 Hz has settled
    EXPECT_NEAR(X(ball), 0, 0.02);
    EXPECT_NEAR(Y(ball), 0, 1e-4);
    EXPECT_FLOAT_EQ(X(ball), ball->GetPosition().x);  // the transform follows the body
}

TEST_F(PhysicsTest, AKinematicBodyStaysPutUntilMadeDynamic) {
    Rigidbody2D* ball = Body("Ball", {2, 1}, RigidbodyType2D::Kinematic);
    Spring(ball, {0, 0});
    Steps(50, kStep);
    EXPECT_FLOAT_EQ(X(ball), 2);  // neither the spring nor gravity moves it
    EXPECT_FLOAT_EQ(Y(ball), 1);

    // Moved by its transform (a drag), it is placed there before the next step.
    ball->GetTransform()->SetPosition({3, 1, 0});
    Step(kStep);
    EXPECT_FLOAT_EQ(ball->GetPosition().x, 3);

    ball->gravityScale = 0;
    ball->SetIsKinematic(false);
    Steps(150, kStep);
    EXPECT_NEAR(X(ball), 0, 0.02);
    EXPECT_NEAR(Y(ball), 0, 0.02);

    // Back to kinematic: it stops where it is, whatever its speed.
    ball->GetTransform()->SetPosition({1, 0, 0});
    Step(kStep);
    ball->SetIsKinematic(true);
    EXPECT_EQ(ball->GetVelocity(), Vector2(0, 0));
    const float x = X(ball);
    Steps(10, kStep);
    EXPECT_FLOAT_EQ(X(ball), x);
}

TEST_F(PhysicsTest, BodiesMoveOnlyOnFixedSteps) {
    Rigidbody2D* ball = Body("Ball", {0, 10});
    Step(0.01);  // half a fixed step: no step yet
    EXPECT_FLOAT_EQ(Y(ball), 10);
    Step(0.01);
    EXPECT_LT(Y(ball), 10);
    Steps(49, kStep);  // one second in all: about g / 2 down
    EXPECT_NEAR(Y(ball), 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(ball->GetVelocity().y, -9.81f, 0.05f);
}

TEST_F(PhysicsTest, BoxCollidersStopBodiesWhileEnabled) {
    // A static floor (a collider without a body) 4 wide, top at y = 0.
    Entity* floor = Entity::Create("Floor");
    floor->GetTransform()->SetPosition({0, -0.5f, 0});
    auto* floorBox = floor->AddComponent<BoxCollider2D>();
    floorBox->size = {4, 1};
    Rigidbody2D* box = Body("Box", {0, 2});
    box->GetEntity()->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
    Steps(100, kStep);
    EXPECT_NEAR(Y(box), 0.25f, 0.02f);  // resting on the floor
    floorBox->SetEnabled(false);
    Steps(25, kStep);
    EXPECT_LT(Y(box), 0);  // falls through
}

TEST_F(PhysicsTest, OverlapPointFollowsSizeOffsetRotationAndScale) {
    Entity* e = Entity::Create("Target");
    e->GetTransform()->SetPosition({1, 1, 0});
    e->GetTransform()->SetEulerAngles({0, 0, 90});
    e->GetTransform()->SetLocalScale({2, 1, 1});
    auto* box = e->AddComponent<BoxCollider2D>();
    box->size = {1, 0.5f};
    box->offset = {0.5f, 0};
    // Local x runs up the world (scaled 2), local y runs to the left.
    struct Probe {
        Vector2 point;
        bool inside;
    };
    const Probe probes[] = {{{1, 1.02f}, true}, {{1, 2.98f}, true}, {{1, 3.05f}, false},
                            {{1.24f, 2}, true}, {{1.3f, 2}, false}, {{0.76f, 2}, true},
                            {{0.7f, 2}, false}, {{1, 0.95f}, false}};
    for (const Probe& p : probes) {
        EXPECT_EQ(box->OverlapPoint(p.point), p.inside) << p.point.x << ", " << p.point.y;
    }
    EXPECT_EQ(Physics2D::OverlapPoint({1, 2}), box);
    box->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 2}), nullptr);
    const Bounds b = box->GetBounds();
    EXPECT_NEAR(b.Min().x, 0.75f, 1e-5);
    EXPECT_NEAR(b.Max().y, 3, 1e-5);
}

TEST_F(PhysicsTest, SpringSettingsTakeEffectAtTheNextStep) {
    Rigidbody2D* ball = Body("Ball", {0, 0});
    ball->gravityScale = 0;
    SpringJoint2D* spring = Spring(ball, {0, 0});
    // Disabled, it holds nothing.
    spring->SetEnabled(false);
    ball->SetVelocity({1, 0});
    Steps(50, kStep);
    EXPECT_NEAR(X(ball), 1, 1e-3);
    EXPECT_FALSE(spring->HasJoint());

    // Enabled with its end on the ball moved: the ball's point (0.5, 0) goes to (0, 0).
    ball->SetVelocity({0, 0});
    spring->connectedAnchor = {0.5f, 0};
    spring->SetEnabled(true);
    Steps(150, kStep);
    EXPECT_NEAR(X(ball), -0.5f, 0.02f);

    // Frequency 0: a rigid link of `distance`, holding the ball at 1 from the anchor.
    spring->frequency = 0;
    spring->connectedAnchor = {0, 0};
    spring->distance = 1;
    ball->GetTransform()->SetPosition({0, 1, 0});
    ball->SetVelocity({3, 0});
    Steps(50, kStep);
    EXPECT_NEAR(ball->GetPosition().Magnitude(), 1, 0.02f);
}

TEST_F(PhysicsTest, DisablingABodyDropsItsJointsAndShapesSafely) {
    Rigidbody2D* ball = Body("Ball", {2, 0});
    ball->gravityScale = 0;
    ball->GetEntity()->AddComponent<BoxCollider2D>();
    SpringJoint2D* spring = Spring(ball, {0, 0});
    Steps(5, kStep);
    EXPECT_TRUE(spring->HasJoint());
    ball->SetEnabled(false);
    EXPECT_FALSE(spring->HasJoint());
    const float x = X(ball);
    Steps(20, kStep);
    EXPECT_FLOAT_EQ(X(ball), x);
    ball->SetEnabled(true);
    Steps(150, kStep);
    EXPECT_TRUE(spring->HasJoint());
    EXPECT_NEAR(X(ball), 0, 0.02f);
    Destroy(ball->GetEntity());
    Steps(2, kStep);
    EXPECT_FALSE(spring->HasJoint());
}

}  // namespace
}  // namespace tw::test
