// The pen on a stroke, driven through the real pointer reporter by injected touches and
// mouse events and stepped frames.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/BezierCurve.h"
#include "game/BezierPoint.h"
#include "game/DragablePoint.h"
#include "platform/display/Input.h"
#include "platform/gui/Canvas.h"
#include "platform/render/Camera.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Transform.h"
#include "support/ScreenTest.h"
#include "support/StrokeFixture.h"
#include "ui/PointerManipulationReporter.h"

namespace tw::test {
namespace {

// Screen 400 x 300 pixels; the camera shows 8 x 6 world units, 50 pixels each, centred
// on the origin. The stroke runs straight from (-2, 0) to (2, 0), so t = (x + 2) / 4.
// The reporter's panel covers the left nine tenths of the screen.
class DragablePointTest : public ScreenTest<400, 300> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Entity* cam = Entity::Create("Camera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 3;

        auto* reporter = PanelReporter({0.9f, 1});
        curve = MakeStraightStroke({{-2, 0, 0}, {2, 0, 0}});
        Entity* candidate = Entity::Create("Candidate");
        candidate->AddComponent<PossiblePointOnCurve>();

        Entity* penObject = Entity::Create("Pen");
        pen = penObject->AddComponent<DragablePoint>();
        pen->PossiblePointOnCurveTemplate = candidate;
        pen->CountPossiblePositions = 20;
        pen->PossiblePositionsStep = 0.01f;
        pen->Epsilon = 0.3f;
        pen->BackSpeed = 0.6f;
        pen->View = Entity::Create("PenView")->GetTransform();
        pen->PointerManipulationReporter = reporter;
        pen->NearlyEndAction = [this] { ++finished; };
        pen->PositionChangeAction = [this](float prev, float t, Vector3, Vector3) {
            changes.push_back({prev, t});
        };
        Step();
        pen->Init(curve);
        pen->IsListenPointers = true;
        changes.clear();
    }

    // The screen point over stroke parameter t (y offset in world units).
    static Vector2 ScreenAt(float t, float dy = 0) {
        return {200 + (4 * t - 2) * 50, 150 + dy * 50};
    }
    static void Touch(InputEventType type, Vector2 screen, int finger = 1) {
        Input::Post(InputEvent::Touch(type, finger, {screen.x, 300 - screen.y}));
    }
    // Holds the pen with a finger and drags it forward to about t, one window at a time.
    void DragTo(float t) {
        Touch(InputEventType::TouchDown, ScreenAt(pen->T));
        Step();
        while (pen->T < t - 0.15f) {
            Touch(InputEventType::TouchMove, ScreenAt(pen->T + 0.15f));
            Step();
        }
        // To reach the very end, aim a little past it, where the clamped candidates sit.
        Touch(InputEventType::TouchMove, ScreenAt(t >= 1 ? t + 0.03f : t));
        Step();
    }
    void Release() {
        Touch(InputEventType::TouchUp, ScreenAt(pen->T));
        Step();
    }

    BezierCurve* curve = nullptr;
    DragablePoint* pen = nullptr;
    int finished = 0;
    std::vector<std::pair<float, float>> changes;
};

TEST_F(DragablePointTest, InitBuildsTheCandidateWindowAndStartsAtZero) {
    ASSERT_EQ(pen->PossiblePositionList.size(), 21u);
    EXPECT_FLOAT_EQ(pen->PossiblePositionList[20]->Offset, 0.2f);
    EXPECT_FLOAT_EQ(pen->PossiblePositionList[20]->T, 0.2f);
    EXPECT_EQ(pen->PossiblePositionList[3]->GetEntity()->GetParent(), pen->GetEntity());
    EXPECT_EQ(pen->T, 0.0f);
    EXPECT_NEAR(pen->View->GetPosition().x, -2, 1e-5);
}

TEST_F(DragablePointTest, AWindowLengthSpansThatMuchOfEveryStroke) {
    pen->WindowLength = 0.4f;  // world units, on strokes 4 and 1 long
    for (float half : {2.0f, 0.5f}) {
        pen->Init(MakeStraightStroke({{-half, 1, 0}, {half, 1, 0}}));
        const Vector3 last = pen->PossiblePositionList.back()->GetTransform()->GetPosition();
        EXPECT_NEAR(last.x - (-half), 0.4f, 1e-4f) << half;
    }
}

TEST_F(DragablePointTest, AFingerAheadOfTheWindowCannotJumpThere) {
    Touch(InputEventType::TouchDown, ScreenAt(0.5f));
    Steps(5);
    EXPECT_EQ(pen->T, 0.0f);
    EXPECT_FALSE(pen->IsPointerDown());
    EXPECT_TRUE(changes.empty());
}

TEST_F(DragablePointTest, DraggingMovesForwardOnlyAndReleasingSlidesBack) {
    DragTo(0.4f);
    EXPECT_NEAR(pen->T, 0.4f, 1e-4);
    EXPECT_TRUE(pen->IsPointerDown());
    EXPECT_NEAR(pen->View->GetPosition().x, -2 + 4 * pen->T, 1e-4);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().second, pen->T, 1e-6);

    // Backwards along the stroke: the pen stays where it is.
    float held = pen->T;
    for (float t : {0.35f, 0.3f, 0.2f}) {
        // To reach the very end, aim a little past it, where the clamped candidates sit.
        Touch(InputEventType::TouchMove, ScreenAt(t >= 1 ? t + 0.03f : t));
        Step();
    }
    EXPECT_EQ(pen->T, held);

    // Released: back at BackSpeed per second, to rest at 0.
    Release();
    float afterRelease = pen->T;
    Step(0.25);
    EXPECT_NEAR(pen->T, afterRelease - 0.25f * 0.6f, 1e-4);
    Steps(60);
    EXPECT_EQ(pen->T, 0.0f);
    EXPECT_EQ(finished, 0);
}

TEST_F(DragablePointTest, EasyModeRunsOnPastTheMiddleAndBackBelowIt) {
    pen->EasyMode = true;
    DragTo(0.55f);
    Release();
    Steps(120);
    EXPECT_EQ(pen->T, 1.0f);
    EXPECT_GE(finished, 1);

    pen->Init(curve);
    finished = 0;
    DragTo(0.45f);
    Release();
    Steps(120);
    EXPECT_EQ(pen->T, 0.0f);
    EXPECT_EQ(finished, 0);
}

TEST_F(DragablePointTest, ReleasedAtNinetySevenPercentFinishesAtNinetySixPointNineSlidesBack) {
    for (float at : {0.97f, 0.969f}) {
        pen->Init(curve);
        finished = 0;
        pen->UpdatePosition(at);
        Touch(InputEventType::TouchDown, ScreenAt(at));  // nearest is candidate 0: held, no move
        Step();
        ASSERT_TRUE(pen->IsPointerDown());
        EXPECT_EQ(pen->T, at);
        Release();
        Step();
        if (at >= DragablePoint::PercentsForFinish) {
            EXPECT_GE(finished, 1) << at;
        } else {
            EXPECT_EQ(finished, 0) << at;
            EXPECT_LT(pen->T, at);
        }
    }
}

TEST_F(DragablePointTest, AFingerHeldAtTheEndDoesNotFinishUntilItLifts) {
    DragTo(1.0f);
    Touch(InputEventType::TouchMove, ScreenAt(1.0f, 2.0f));  // wander off the curve, still down
    Steps(30);
    EXPECT_NEAR(pen->T, 1.0f, 1e-6);
    EXPECT_EQ(finished, 0);
    Touch(InputEventType::TouchUp, ScreenAt(1.0f, 2.0f));
    Steps(2);
    EXPECT_GE(finished, 1);
}

TEST_F(DragablePointTest, ATouchSlidingOutOfThePanelKeepsThePenHeld) {
    DragTo(0.3f);
    float held = pen->T;
    Touch(InputEventType::TouchMove, {390, 150});  // the right quarter: outside the panel
    Steps(20);
    EXPECT_TRUE(pen->IsPointerDown());
    EXPECT_EQ(pen->T, held);                       // neither sliding back nor finishing
    Touch(InputEventType::TouchMove, {100, 250});  // back inside, far from the pen
    Step();
    Touch(InputEventType::TouchUp, {100, 250});
    Step();
    EXPECT_FALSE(pen->IsPointerDown());
    Step();
    EXPECT_LT(pen->T, held);
}

// The pen follows the finger that took it. A child's other hand resting on the screen
// neither moves the pen nor counts as a wrong try, coming or going; and the pen's own
// finger lifted where the panel does not reach lets the pen go.
TEST_F(DragablePointTest, ThePenFollowsTheFingerThatTookIt) {
    int reports = 0;
    pen->WrongTryAction = [&reports] { ++reports; };
    DragTo(0.3f);
    const Vector2 palm = ScreenAt(0.1f, -2);  // below the stroke, out of the pen's reach
    Touch(InputEventType::TouchDown, palm, 2);
    Step();
    DragTo(0.6f);
    Touch(InputEventType::TouchUp, palm, 2);
    Step();
    EXPECT_TRUE(pen->IsPointerDown());
    const float held = pen->T;
    Steps(5);
    EXPECT_EQ(pen->T, held);  // not sliding back
    DragTo(1.0f);
    Release();
    Steps(3);
    EXPECT_EQ(reports, 0);
    EXPECT_GE(finished, 1);

    pen->Init(curve);
    DragTo(0.4f);
    Touch(InputEventType::TouchMove, {390, 150});  // out of the panel, and lifted there
    Step();
    Touch(InputEventType::TouchUp, {390, 150});
    Steps(2);
    EXPECT_FALSE(pen->IsPointerDown());
    EXPECT_EQ(reports, 1);  // a try given up halfway
    Step();
    EXPECT_LT(pen->T, 0.4f);
}

TEST_F(DragablePointTest, NotListeningIgnoresFingersButStillSlidesAndFinishes) {
    pen->UpdatePosition(0.98f);
    pen->IsListenPointers = false;
    Touch(InputEventType::TouchDown, ScreenAt(0.98f));
    Step();
    EXPECT_FALSE(pen->IsPointerDown());
    EXPECT_GE(finished, 1);
    EXPECT_LT(pen->T, 0.98f);
}

TEST_F(DragablePointTest, HoldingAtCandidateZeroNotifiesNothingAndInitReportsOneToZero) {
    DragTo(0.2f);
    changes.clear();
    Touch(InputEventType::TouchMove, ScreenAt(pen->T));  // the nearest candidate is the pen itself
    Steps(3);
    EXPECT_TRUE(changes.empty());

    DragTo(1.0f);
    pen->UpdatePosition(1.0f);
    changes.clear();
    pen->Init(MakeStraightStroke({{0, -1, 0}, {0, 1, 0}}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, 1.0f);
    EXPECT_EQ(changes[0].second, 0.0f);
    EXPECT_EQ(pen->PrevT, 0.0f);
    EXPECT_FALSE(pen->IsPointerDown());
}

TEST_F(DragablePointTest, AQuickFingerIsCaughtUpAlongItsOwnLegOfAHairpinOnly) {
    // Out along y = 0.1 and back along y = -0.1: the other leg is always within reach of
    // the finger, 0.2 away, and far ahead along the stroke (length 8.2).
    BezierCurve* hairpin =
        MakeStraightStroke({{-2, 0.1f, 0}, {2, 0.1f, 0}, {2, -0.1f, 0}, {-2, -0.1f, 0}});
    pen->CountPossiblePositions = 10;
    pen->PossiblePositionsStep = 0.002f;  // a window of 0.16 world units
    pen->Init(hairpin);
    Touch(InputEventType::TouchDown, {100, 155});
    Step();
    ASSERT_TRUE(pen->IsPointerDown());
    // Each frame the finger is 0.4 ahead, well past the window; the last ones stop
    // short of the turn, right over the way back.
    for (float x : {-1.6f, -1.2f, -0.8f, -0.4f, 0.0f, 0.4f, 0.8f, 1.2f, 1.6f, 1.9f}) {
        Touch(InputEventType::TouchMove, {200 + x * 50, 155});
        Step();
        EXPECT_NEAR(pen->PositionOnCurve.x, x, 0.01f) << x;
        EXPECT_NEAR(pen->PositionOnCurve.y, 0.1f, 1e-5f) << x;
    }
    // A finger gone to the way back, beyond the turn, is out of reach: nothing moves.
    const float held = pen->T;
    Touch(InputEventType::TouchMove, {200 + 0.5f * 50, 145});
    Step();
    EXPECT_EQ(pen->T, held);
}

TEST_F(DragablePointTest, AWrongTryIsReportedOnceAndOnlyWhenItWasATry) {
    struct Case {
        const char* what;
        float dragTo;
        float strayBy;  // world units off the stroke before the lift, 0: none
        bool easy;
        int reports;
        bool thenFinish = false;  // back on the stroke after the stray, on to the end
    };
    for (const Case& c : {
             Case{"lifted halfway", 0.4f, 0, false, 1},
             Case{"strayed, then lifted", 0.4f, 1.0f, false, 1},
             Case{"a wobble, then on to the end", 0.4f, 0.35f, false, 0, true},
             Case{"a touch at the start", 0.02f, 0, false, 0},
             Case{"lifted at the end", 1.0f, 0, false, 0},
             Case{"strayed at the end", 1.0f, 1.0f, false, 0},
             Case{"easy mode past the middle", 0.6f, 0, true, 0},
         }) {
        pen->Init(curve);
        pen->EasyMode = c.easy;
        int reports = 0;
        pen->WrongTryAction = [&reports] { ++reports; };
        DragTo(c.dragTo);
        if (c.strayBy > 0) {
            Touch(InputEventType::TouchMove, ScreenAt(pen->T, c.strayBy));
            Step();
            if (c.thenFinish) {
                DragTo(1.0f);
                Release();
            } else {
                Touch(InputEventType::TouchUp, ScreenAt(pen->T, c.strayBy));
                Step();
            }
        } else {
            Release();
        }
        Steps(3);
        EXPECT_EQ(reports, c.reports) << c.what;
    }
}

}  // namespace
}  // namespace tw::test
