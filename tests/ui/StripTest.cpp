// The strip on a 1920 x 1200 screen (both screen coefficients 1) with a camera of
// orthographic size 5 (120 pixels per world unit): ten items 2 units wide, the left
// spring and the snap point at x -6, the right one at x 6. Driven by posted touches
// at 60 frames a second with the engine's 0.02 s fixed step.

#include <gtest/gtest.h>

#include <vector>

#include "animation/Storyboard.h"
#include "platform/core/Log.h"
#include "platform/display/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "support/ScreenTest.h"
#include "ui/StripItem.h"
#include "ui/StripManager.h"

namespace tw::test {
namespace {

template <int W, int H>
class StripFixture : public ScreenTest<W, H> {
protected:
    void SetUp() override {
        ScreenTest<W, H>::SetUp();
        Entity* cam = Entity::Create("Main Camera");
        cam->GetTransform()->SetLocalPosition({0, 0, -10});
        cam->AddComponent<Camera>();

        Entity* root = Entity::Create("Strip Manager");
        root->SetActive(false);
        Entity* strip = Entity::Create("Strip", root);
        strip->GetTransform()->SetLocalPosition({-6, 0, 0});
        body_ = strip->AddComponent<Rigidbody2D>();
        body_->bodyType = RigidbodyType2D::Kinematic;
        body_->gravityScale = 0;
        body_->freezeRotation = true;
        for (int i = 0; i < 10; ++i) {
            Entity* item = Entity::Create("Item" + std::to_string(i), strip);
            auto* box = item->AddComponent<BoxCollider2D>();
            box->size = {2, 2};
            box->isTrigger = true;
            item->AddComponent<StripItem>()->BoxCollider2D = box;
        }
        left_ = Spring(root, "LeftSpring", -6);
        right_ = Spring(root, "RightSpring", 6);
        Entity* snap = Entity::Create("Snap", root);
        snap->GetTransform()->SetLocalPosition({-6, 0, 0});

        manager_ = root->AddComponent<StripManager>();
        manager_->Strip = strip;
        manager_->LeftSpring = left_;
        manager_->RightSpring = right_;
        manager_->AutoCorrectingPoint = snap->GetTransform();
        manager_->ScaleCoeffForDrag = 120;
        root->SetActive(true);
        manager_->Redraw();
        this->Step();
    }
    SpringJoint2D* Spring(Entity* root, const char* name, float x) {
        Entity* e = Entity::Create(name, root);
        e->GetTransform()->SetLocalPosition({x, 0, 0});
        auto* s = e->AddComponent<SpringJoint2D>();
        s->connectedBody = body_;
        s->frequency = 2;
        s->dampingRatio = 1;
        s->SetEnabled(false);
        return s;
    }

    float StripX() const { return manager_->Strip->GetTransform()->GetPosition().x; }
    // The screen point (pixels, y from the bottom) of item `i`'s centre.
    Vector2 OnItem(int i) const {
        const Vector3 s =
            Camera::Main()->WorldToScreenPoint(manager_->Items[i]->GetTransform()->GetPosition());
        return {s.x, s.y};
    }
    void Post(InputEventType type, Vector2 p) {
        Input::Post(InputEvent::Touch(type, 0, {p.x, float(H) - p.y}));
        this->Step();
    }
    // Down on item 1, `moves` frames of `dx` pixels each, then up.
    void Swipe(float dx, int moves) {
        Vector2 p = OnItem(1);
        Post(InputEventType::TouchDown, p);
        for (int i = 0; i < moves; ++i) {
            p.x += dx;
            Post(InputEventType::TouchMove, p);
        }
        Post(InputEventType::TouchUp, p);
    }
    void StepSeconds(double s) { this->Steps(static_cast<int>(s * 60 + 0.5)); }

    StripManager* manager_ = nullptr;
    Rigidbody2D* body_ = nullptr;
    SpringJoint2D* left_ = nullptr;
    SpringJoint2D* right_ = nullptr;
};

using StripTest = StripFixture<1920, 1200>;

TEST_F(StripTest, ItemsSitEdgeToEdgeAndTheStripFollowsTheFinger) {
    ASSERT_EQ(manager_->Items.size(), 10u);
    EXPECT_FLOAT_EQ(manager_->ScreenCoeff(), 1);
    EXPECT_FLOAT_EQ(manager_->DragCoeff(), 1);
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(manager_->Items[i]->GetTransform()->GetLocalPosition().x, 2.0f * i);

    LogCapture log;
    Vector2 p = OnItem(1);
    Post(InputEventType::TouchDown, p);
    for (int i = 0; i < 5; ++i) {
        p.x -= 24;
        Post(InputEventType::TouchMove, p);
        EXPECT_NEAR(StripX(), -6 - 0.2f * (i + 1), 1e-4f);  // 24 px = 0.2 units
    }
    EXPECT_TRUE(body_->IsKinematic());
    size_t drags = 0;
    for (const LogLine& l : log.Lines())
        drags += l.text == "OnDrag";
    EXPECT_EQ(drags, 5u);
    Post(InputEventType::TouchUp, p);
    EXPECT_NE(manager_->Glide(), nullptr);
}

TEST_F(StripTest, AShortFlickOnlySnapsAnItemBackOntoThePoint) {
    Swipe(-3, 4);  // 3 px a frame: below the one-swipe factor
    EXPECT_FLOAT_EQ(manager_->ReleaseFactor(), 0);
    EXPECT_NEAR(StripX(), -6.1f, 1e-4f);
    // Frame by frame the glide eases out towards the snap point, never past it.
    float last = StripX();
    for (int f = 0; f < 24; ++f) {
        this->Step();
        EXPECT_GE(StripX(), last - 1e-5f);
        EXPECT_LE(StripX(), -6 + 1e-5f);
        last = StripX();
    }
    StepSeconds(0.2);
    EXPECT_NEAR(StripX(), -6, 1e-4f);
    EXPECT_TRUE(body_->IsKinematic());
}

TEST_F(StripTest, AMediumFlickMovesExactlyOneItemOn) {
    Swipe(-20, 3);  // 5 < 20 < 60: one position, 100 x 0.02 = 2 units
    EXPECT_FLOAT_EQ(manager_->ReleaseFactor(), -100);
    StepSeconds(0.5);
    EXPECT_NEAR(StripX(), -8, 1e-4f);  // item 1 now sits on the snap point
    Swipe(20, 3);
    StepSeconds(0.5);
    EXPECT_NEAR(StripX(), -6, 1e-4f);
}

TEST_F(StripTest, ADragThatTurnsBackCountsOnlyTheDeltasAfterTheTurn) {
    Vector2 p = OnItem(1);
    Post(InputEventType::TouchDown, p);
    for (float dx : {-20.0f, -20.0f, -20.0f, 2.0f, 2.0f}) {
        p.x += dx;
        Post(InputEventType::TouchMove, p);
    }
    EXPECT_FLOAT_EQ(manager_->ReleaseFactor(), 0);  // the queue holds only the two 2s
    Post(InputEventType::TouchUp, p);
    StepSeconds(0.5);
    EXPECT_NEAR(StripX(), -6, 1e-4f);
}

TEST_F(StripTest, PulledPastTheStartTheLeftSpringBringsItBackFixedStepByFixedStep) {
    Vector2 p = OnItem(1);
    Post(InputEventType::TouchDown, p);
    for (int i = 0; i < 6; ++i) {
        p.x += 40;
        Post(InputEventType::TouchMove, p);
    }
    const float pulled = StripX();
    EXPECT_NEAR(pulled, -4, 1e-3f);
    EXPECT_FALSE(left_->IsEnabled());  // not while the finger is down
    Post(InputEventType::TouchUp, p);
    EXPECT_TRUE(left_->IsEnabled());
    EXPECT_FALSE(body_->IsKinematic());
    EXPECT_FALSE(manager_->Glide() && manager_->Glide()->IsEnabled);  // no glide

    // Critically damped: back towards -6 at every fixed step, never beyond.
    float last = StripX();
    for (int step = 0; step < 150; ++step) {
        this->Step(0.02);  // one fixed step a frame
        EXPECT_LE(StripX(), last + 1e-5f);
        EXPECT_GE(StripX(), -6 - 1e-3f);
        last = StripX();
    }
    EXPECT_NEAR(StripX(), -6, 0.01f);
    EXPECT_FALSE(right_->IsEnabled());
}

TEST_F(StripTest, PulledPastTheEndTheRightSpringBringsItBack) {
    manager_->Strip->GetTransform()->SetLocalPosition({-12, 0, 0});  // last item at x 6
    this->Step();
    Swipe(-40, 6);  // 2 units left: the last item left of the right spring
    EXPECT_TRUE(right_->IsEnabled());
    StepSeconds(3);
    EXPECT_NEAR(StripX(), -12, 0.01f);
}

using WideStripTest = StripFixture<2400, 1080>;

TEST_F(WideStripTest, TheCoefficientsFollowTheScreen) {
    EXPECT_FLOAT_EQ(manager_->ScreenCoeff(), (2400.0f / 1080.0f) / 1.6f);
    EXPECT_FLOAT_EQ(manager_->DragCoeff(), 1.25f);
}

}  // namespace
}  // namespace tw::test
