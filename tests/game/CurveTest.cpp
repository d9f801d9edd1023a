// Stroke curves: segment evaluation, the mapping of t over segment spans, the length
// cache, handle editing, points on a curve, and the span cache against fresh evaluation.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>

#include "game/BezierCurve.h"
#include "game/BezierPoint.h"
#include "game/PointOnCurve.h"
#include "platform/scene/Entity.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

struct AnchorSpec {
    Vector3 position;
    Vector3 handle1;
    Vector3 handle2;
};

class CurveTest : public EngineTest {
protected:
    BezierCurve* MakeCurve(const std::vector<AnchorSpec>& anchors, Entity* parent = nullptr) {
        Entity* stroke = Entity::Create("Stroke", parent);
        auto* curve = stroke->AddComponent<BezierCurve>();
        for (size_t i = 0; i < anchors.size(); ++i) {
            Entity* a = Entity::Create("P" + std::to_string(i), stroke);
            a->GetTransform()->SetPosition(anchors[i].position);
            auto* p = a->AddComponent<BezierPoint>();
            p->handleStyle = HandleStyle::Broken;
            p->curve = curve;
            p->Sethandle1(anchors[i].handle1);
            p->Sethandle2(anchors[i].handle2);
            curve->points.push_back(p);
        }
        curve->SetDirty();
        return curve;
    }
    static bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
};

TEST_F(CurveTest, EndsAndTheUncoveredSliverGiveTheAnchorsExactly) {
    auto* c = MakeCurve({{{1, 1, 0}, {}, {0, 2, 0}}, {{4, 1, 0}, {0, 2, 0}, {}}, {{8, 3, 0}, {}, {}}});
    EXPECT_EQ(c->GetPointAt(0), Vector3(1, 1, 0));
    EXPECT_EQ(c->GetPointAt(-3), Vector3(1, 1, 0));
    EXPECT_EQ(c->GetPointAt(1), Vector3(8, 3, 0));
    EXPECT_EQ(c->GetPointAt(7), Vector3(8, 3, 0));
    // 10-chord spans are shorter than the 30-chord length of the curved segment, so the
    // spans sum to less than 1 and t just below 1 falls past them.
    EXPECT_EQ(c->GetPointAt(0.99999f), Vector3(8, 3, 0));
    EXPECT_NE(c->GetPointAt(0.5f), Vector3(8, 3, 0));
}

TEST_F(CurveTest, SegmentKindsFollowTheFacingHandles) {
    // No facing handles: a straight line, linear in t.
    auto* line = MakeCurve({{{0, 0, 0}, {}, {}}, {{10, 0, 0}, {}, {}}});
    EXPECT_NEAR(line->length(), 10, 1e-5);
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) EXPECT_NEAR(line->GetPointAt(t).x, 10 * t, 1e-4) << t;

    // One handle only: quadratic with that handle as the control point.
    auto* quad = MakeCurve({{{0, 0, 0}, {}, {}}, {{4, 0, 0}, {-2, 4, 0}, {}}});
    Vector3 control = quad->points[1]->globalHandle1();
    EXPECT_EQ(control, Vector3(2, 4, 0));
    Vector3 mid = BezierCurve::GetPoint(quad->points[0].Get(), quad->points[1].Get(), 0.5f);
    EXPECT_EQ(mid, BezierCurve::GetQuadraticCurvePoint({0, 0, 0}, control, {4, 0, 0}, 0.5f));
    EXPECT_NEAR(mid.y, 2, 1e-5);

    // Both: cubic. Clamped parameters for the curve formulas, not for the line.
    EXPECT_EQ(BezierCurve::GetCubicCurvePoint({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, 2), Vector3(1, 0, 0));
    EXPECT_EQ(BezierCurve::GetLinearPoint({0, 0, 0}, {1, 0, 0}, 2), Vector3(2, 0, 0));
}

TEST_F(CurveTest, SpansFollowApproximateLengthNotSegmentCount) {
    auto* c = MakeCurve({{{0, 0, 0}, {}, {}}, {{1, 0, 0}, {}, {}}, {{10, 0, 0}, {}, {}}});
    // The first segment covers t in [0, 0.1): t = 0.5 is far into the long one.
    EXPECT_NEAR(c->GetPointAt(0.5f).x, 5, 1e-4);
    EXPECT_NEAR(c->GetPointAt(0.05f).x, 0.5f, 1e-4);
    // A t exactly on a boundary belongs to the later segment.
    EXPECT_NEAR(c->GetPointAt(0.1f).x, 1, 1e-4);
}

TEST_F(CurveTest, HandleEditingMirrorsBreaksAndMarksDirty) {
    auto* c = MakeCurve({{{0, 0, 0}, {}, {}}, {{1, 0, 0}, {}, {}}});
    c->length();
    ASSERT_FALSE(c->dirty());
    BezierPoint* p = c->points[0].Get();
    p->handleStyle = HandleStyle::Connected;
    p->Sethandle1({1, 2, 0});
    EXPECT_EQ(p->handle2(), Vector3(-1, -2, 0));
    EXPECT_TRUE(c->dirty());
    c->length();
    p->Sethandle1({1, 2, 0});  // the same value: nothing
    EXPECT_FALSE(c->dirty());
    p->handleStyle = HandleStyle::None;
    p->Sethandle2({0, 1, 0});
    EXPECT_EQ(p->handleStyle, HandleStyle::Broken);
    EXPECT_EQ(p->handle1(), Vector3(1, 2, 0));
    // Global handles go through the anchor's whole transform.
    p->GetTransform()->SetLocalScale({2, 2, 1});
    p->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    Vector3 g = p->globalHandle2();
    EXPECT_NEAR(g.x, -2, 1e-5);
    EXPECT_NEAR(g.y, 0, 1e-5);
    p->SetglobalHandle2({0, 4, 0});
    EXPECT_NEAR(p->handle2().x, 2, 1e-5);
    c->Setclose(true);
    EXPECT_TRUE(c->dirty());
}

TEST_F(CurveTest, MovingAnAnchorMakesTheNextLengthRecompute) {
    auto* c = MakeCurve({{{0, 0, 0}, {}, {}}, {{3, 0, 0}, {}, {}}});
    EXPECT_NEAR(c->length(), 3, 1e-5);
    Steps(2);  // the anchors learn where they are
    EXPECT_NEAR(c->length(), 3, 1e-5);
    Step();
    c->points[1]->GetTransform()->SetPosition({3, 4, 0});
    EXPECT_NEAR(c->length(), 3, 1e-5);  // not noticed until the anchor's frame step
    Step();
    EXPECT_TRUE(c->dirty());
    EXPECT_NEAR(c->length(), 5, 1e-5);
}

TEST_F(CurveTest, PointsOnACurveClampAndPossiblePointsPlaceTheirObject) {
    auto* c = MakeCurve({{{0, 0, 0}, {}, {}}, {{10, 0, 0}, {}, {}}});
    Entity* holder = Entity::Create("Holder");
    holder->GetTransform()->SetPosition({100, 0, 0});

    auto* loose = Entity::Create("Loose")->AddComponent<PointOnCurve>();
    loose->T = 0.3f;
    loose->UpdatePosition(0.8f);
    EXPECT_EQ(loose->T, 0.3f);  // no curve: nothing changes

    auto* ahead = Entity::Create("Ahead", holder)->AddComponent<PossiblePointOnCurve>();
    ahead->Curve = c;
    ahead->Offset = 0.5f;
    ahead->UpdatePosition(0.7f);
    EXPECT_EQ(ahead->T, 1.0f);
    EXPECT_EQ(ahead->PositionOnCurve, Vector3(10, 0, 0));
    EXPECT_NEAR(ahead->GetTransform()->GetPosition().x, 10, 1e-4);  // world point, whatever the parent
    ahead->Offset = -0.5f;
    ahead->UpdatePosition(0.2f);
    EXPECT_EQ(ahead->T, 0.0f);
    EXPECT_EQ(ahead->PositionOnCurve, Vector3(0, 0, 0));
}

TEST_F(CurveTest, PointSpritesAreTheActiveRenderersInHierarchyOrder) {
    Entity* stroke = Entity::Create("Stroke");
    stroke->SetActive(false);
    auto* own = stroke->AddComponent<SpriteRenderer>();
    Entity* a = Entity::Create("A", stroke);
    Entity* hidden = Entity::Create("Hidden", stroke);
    hidden->SetActive(false);
    hidden->AddComponent<SpriteRenderer>();
    auto* deep = Entity::Create("Deep", a)->AddComponent<SpriteRenderer>();
    auto* second = Entity::Create("B", stroke)->AddComponent<SpriteRenderer>();
    auto* curve = stroke->AddComponent<BezierCurve>();
    stroke->SetActive(true);
    ASSERT_EQ(curve->PointSprites.size(), 3u);
    EXPECT_EQ(curve->PointSprites[0].Get(), own);
    EXPECT_EQ(curve->PointSprites[1].Get(), deep);
    EXPECT_EQ(curve->PointSprites[2].Get(), second);
}

TEST_F(CurveTest, CachedMappingEqualsFreshEvaluationBitForBit) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-5, 5);
    auto v = [&] { return Vector3(coord(rng), coord(rng), 0); };
    for (int curveIndex = 0; curveIndex < 20; ++curveIndex) {
        std::vector<AnchorSpec> anchors;
        int n = 2 + curveIndex % 6;
        for (int i = 0; i < n; ++i) {
            anchors.push_back({v(), rng() % 3 ? v() : Vector3{}, rng() % 3 ? v() : Vector3{}});
        }
        Entity* parent = Entity::Create("Parent");
        auto* c = MakeCurve(anchors, parent);
        for (int round = 0; round < 3; ++round) {
            // The middle round looks up inside a scope; the change after it must still be
            // seen once the scope has closed.
            std::optional<BezierCurve::LookupScope> scope;
            if (round == 1) scope.emplace(c);
            for (int k = 0; k <= 200; ++k) {
                float t = static_cast<float>(k) / 200.0f;
                ASSERT_TRUE(SameBits(c->GetPointAt(t), c->GetPointAtUncached(t))) << curveIndex << " " << t;
            }
            scope.reset();
            // Change what the cache depends on: an anchor, a handle, a parent.
            if (round == 0) c->points[0]->GetTransform()->SetPosition(v());
            if (round == 1) c->points[n - 1]->Sethandle1(v());
            parent->GetTransform()->SetLocalEulerAngles({0, 0, coord(rng) * 10});
            c->SetDirty();
        }
    }
}

}  // namespace
}  // namespace tw::test
