// Hint dots on a stroke over stepped frames: how many, how fast, where each one is, the
// wrap at the end of the stroke, stopping and starting again, and bad designer data.

#include <gtest/gtest.h>

#include <cmath>

#include "game/BezierCurve.h"
#include "game/CurveHint.h"
#include "game/PointOnCurve.h"
#include "platform/core/Log.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"
#include "support/StrokeFixture.h"

namespace tw::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The stroke runs straight from (-2, 0) to (2, 0), so parameter t lies at x = 4t - 2.
// The hint's object stands away from the world origin: dots still land on the stroke.
class CurveHintTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        curve = MakeStraightStroke({{-2, 0, 0}, {2, 0, 0}});
        dotTemplate = Entity::Create("HintDot");
        dotTemplate->AddComponent<PossiblePointOnCurve>();
        Entity* hintObject = Entity::Create("Hint");
        hintObject->GetTransform()->SetPosition({1, 1, 0});
        hint = hintObject->AddComponent<CurveHint>();
        hint->HintPointViewTemplate = dotTemplate;
        Step();
    }

    // Where dot i of n should be after the flow has reached `t`.
    static float Expected(float t, int i, int n) {
        const float offset = (1.0f / static_cast<float>(n)) * static_cast<float>(i);
        const float a = std::fmod(t, 1.0f);
        return a + offset > 1 ? offset + a - 1 : std::fmin(offset + a, 1.0f);
    }
    float DotX(int i) const {
        return hint->HintPoints[static_cast<size_t>(i)]->GetTransform()->GetPosition().x;
    }

    BezierCurve* curve = nullptr;
    Entity* dotTemplate = nullptr;
    CurveHint* hint = nullptr;
};

TEST_F(CurveHintTest, DotsSplitTheStrokeAndFlowAtTheirClampedSpeed) {
    struct Case {
        int count;
        float moveSpeed;
    };
    // 0 dots leave the speed alone; 1 and 100 hit the clamps; 20 lies between them.
    for (const Case c : {Case{0, CurveHint::MinMoveSpeed}, Case{1, 0.15f}, Case{20, 2.3f / 20},
                         Case{100, 0.05f}}) {
        SCOPED_TRACE(c.count);
        hint->MoveSpeed = CurveHint::MinMoveSpeed;
        hint->CountHintPoints = c.count;
        hint->ShowHint(curve);
        EXPECT_TRUE(hint->IsLunched);
        ASSERT_EQ(hint->HintPoints.size(), static_cast<size_t>(c.count));
        EXPECT_FLOAT_EQ(hint->MoveSpeed, c.moveSpeed);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(hint->HintPoints[static_cast<size_t>(i)]->GetEntity()->GetParent(),
                      hint->GetEntity());
            EXPECT_NEAR(DotX(i), 4 * Expected(0, i, c.count) - 2, 1e-4);
        }
        // Frames of the flow: T accumulates the frame time times the speed.
        float t = 0;
        for (int frame = 1; frame <= 400; ++frame) {
            Step(kDt);
            t += kDt * hint->MoveSpeed;
            if (frame % 50 != 0) continue;
            EXPECT_FLOAT_EQ(hint->T, t);
            for (int i = 0; i < c.count; ++i) {
                ASSERT_NEAR(DotX(i), 4 * Expected(t, i, c.count) - 2, 1e-4)
                    << "frame " << frame << " dot " << i;
                EXPECT_FLOAT_EQ(
                    hint->HintPoints[static_cast<size_t>(i)]->GetTransform()->GetPosition().y, 0);
            }
        }
        hint->StopHint();
        Step();
    }
}

TEST_F(CurveHintTest, ADotReachingExactlyOneSitsOnTheEndForThatFrameThenWraps) {
    hint->CountHintPoints = 4;
    hint->ShowHint(curve);
    hint->MoveSpeed = 0;  // hold the flow where T is put
    hint->T = 0.25f;      // dot 3 (offset 0.75) reaches exactly 1
    Step();
    EXPECT_FLOAT_EQ(hint->HintPoints[3]->T, 1.0f);
    EXPECT_NEAR(DotX(3), 2, 1e-5);
    EXPECT_NEAR(DotX(0), -1, 1e-5);
    hint->T = 0.2501f;  // just past: back at the start
    Step();
    EXPECT_NEAR(hint->HintPoints[3]->T, 0.0001f, 1e-6);
    EXPECT_NEAR(DotX(3), -2 + 4 * 0.0001f, 1e-4);

    // One dot runs the whole stroke in 1 / 0.15 s and starts over.
    hint->StopHint();
    hint->CountHintPoints = 1;
    hint->ShowHint(curve);
    Steps(39, 1.0 / 6.0);  // T = 39 / 6 x 0.15 = 0.975
    EXPECT_NEAR(hint->HintPoints[0]->T, 0.975f, 1e-4);
    Steps(2, 1.0 / 6.0);  // T = 1.025
    EXPECT_NEAR(hint->HintPoints[0]->T, 0.025f, 1e-4);
}

TEST_F(CurveHintTest, StopDestroysTheDotsAndShowRestartsFromZero) {
    hint->CountHintPoints = 5;
    hint->ShowHint(curve);
    Steps(90);
    ASSERT_GT(hint->T, 0.1f);
    Entity* firstDot = hint->HintPoints[0]->GetEntity();
    Ref<Entity> watched = firstDot;
    hint->StopHint();
    EXPECT_FALSE(hint->IsLunched);
    EXPECT_TRUE(hint->HintPoints.empty());
    Step();
    EXPECT_FALSE(watched);
    EXPECT_EQ(hint->GetEntity()->ChildCount(), 0u);

    const float before = hint->T;
    Steps(10);
    EXPECT_EQ(hint->T, before);  // stopped: the flow does not run

    hint->ShowHint(curve);
    EXPECT_EQ(hint->T, 0.0f);
    ASSERT_EQ(hint->HintPoints.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(DotX(i), 4 * (i / 5.0f) - 2, 1e-4);
    Step(kDt);
    EXPECT_FLOAT_EQ(hint->T, kDt * hint->MoveSpeed);

    // The component switched off holds the flow; the Enabled flag is not that switch.
    hint->SetEnabled(false);
    const float held = hint->T;
    Steps(10);
    EXPECT_EQ(hint->T, held);
    EXPECT_FALSE(hint->Enabled);
    hint->SetEnabled(true);
    Step(kDt);
    EXPECT_GT(hint->T, held);
}

TEST_F(CurveHintTest, MissingTemplateOrCurveIsLoggedAndRunsWithoutDots) {
    LogCapture log;
    hint->CountHintPoints = 3;
    hint->ShowHint(nullptr);
    EXPECT_TRUE(hint->IsLunched);
    EXPECT_TRUE(hint->HintPoints.empty());
    EXPECT_TRUE(log.Contains("CurveHint 'Hint': ShowHint was given no stroke; no hint dots",
                             LogLevel::Error));
    hint->StopHint();

    hint->HintPointViewTemplate = {};
    hint->ShowHint(curve);
    EXPECT_TRUE(hint->IsLunched);
    EXPECT_TRUE(log.ContainsFragment("CurveHint 'Hint': set HintPointViewTemplate"));
    hint->StopHint();

    Entity* plain = Entity::Create("PlainDot");
    hint->HintPointViewTemplate = plain;
    hint->ShowHint(curve);
    EXPECT_TRUE(
        log.ContainsFragment("the HintPointViewTemplate 'PlainDot' has no PossiblePointOnCurve"));
    EXPECT_TRUE(hint->HintPoints.empty());
    Steps(3);
    EXPECT_EQ(hint->GetEntity()->ChildCount(), 0u);  // the bad copy is gone
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

}  // namespace
}  // namespace tw::test
