// The tracing bot drives a pen through the real pointer reporter: two strokes (a curved
// one and a sharp corner) handed to the pen one after the other, as the letter task does.

#include <gtest/gtest.h>

#include <vector>

#include "game/BezierCurve.h"
#include "game/BezierPoint.h"
#include "game/DragablePoint.h"
#include "game/TracingBot.h"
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

// 800 x 600 pixels over 8 x 6 world units; the reporter's panel covers the screen.
class TracingBotTest : public ScreenTest<800, 600> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        taken = 0;
        Entity* cam = Entity::Create("Camera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 3;
        auto* reporter = FullScreenReporter();

        // An arc with handles, then a corner of two straight segments.
        BezierCurve* arc = MakeStraightStroke({{-2.5f, -1, 0}, {0, 2, 0}, {2.5f, -1, 0}});
        for (auto& point : arc->points) {
            point->Sethandle1({-0.8f, 0, 0});
            point->Sethandle2({0.8f, 0, 0});
        }
        strokes = {arc, MakeStraightStroke({{-2, 1.5f, 0}, {0, -1.5f, 0}, {2, 1.5f, 0}})};

        Entity* candidate = Entity::Create("Candidate");
        candidate->AddComponent<PossiblePointOnCurve>();
        pen = Entity::Create("Pen")->AddComponent<DragablePoint>();
        pen->PossiblePointOnCurveTemplate = candidate;  // the game's defaults otherwise
        pen->View = Entity::Create("PenView")->GetTransform();
        pen->PointerManipulationReporter = reporter;
        pen->NearlyEndAction = [this] {
            // The letter task's part: the next stroke, or the end of the letter (the pen
            // keeps calling while it rests at the end).
            if (!pen->IsListenPointers) return;
            if (++taken < static_cast<int>(strokes.size())) {
                pen->Init(strokes[static_cast<size_t>(taken)]);
            } else {
                pen->IsListenPointers = false;
            }
        };
        Step();
        pen->Init(strokes[0]);
        pen->IsListenPointers = true;
    }

    TracingBot* AddBot(uint32_t seed) {
        auto* bot = Entity::Create("Bot")->AddComponent<TracingBot>();
        bot->Seed = seed;
        bot->Pen = pen;
        return bot;
    }

    // Steps until the letter is done (or `limit` frames); the pen's T after every frame.
    std::vector<float> Play(int limit = 60 * 30) {
        std::vector<float> ts;
        for (int i = 0; i < limit && pen->IsListenPointers; ++i) {
            Step();
            ts.push_back(pen->T);
        }
        Step();
        Step();
        return ts;
    }

    std::vector<BezierCurve*> strokes;
    DragablePoint* pen = nullptr;
    int taken = 0;
};

TEST_F(TracingBotTest, TakesEveryStrokeAtTheFirstTryWithItsNoise) {
    bool first = true;
    for (uint32_t seed : {1u, 2u, 3u, 17u, 99u, 12345u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        TracingBot* bot = AddBot(seed);
        const std::vector<float> ts = Play();
        EXPECT_EQ(taken, 2);
        EXPECT_EQ(bot->StrokeTries(), (std::vector<int>{1, 1}));
        // The pen went forward under the finger, not in one jump.
        float largest = 0;
        for (size_t i = 1; i < ts.size(); ++i)
            largest = std::max(largest, ts[i] - ts[i - 1]);
        EXPECT_LT(largest, 0.05f);
        EXPECT_GT(ts.size(), 60u);
    }
}

TEST_F(TracingBotTest, OneSeedReplaysTheSameGameAnotherDoesNot) {
    AddBot(5);
    const std::vector<float> first = Play();
    EXPECT_EQ(taken, 2);
    for (uint32_t seed : {5u, 6u}) {
        TearDown();
        SetUp();
        AddBot(seed);
        const std::vector<float> again = Play();
        EXPECT_EQ(again == first, seed == 5) << "seed " << seed;
    }
}

}  // namespace
}  // namespace tw::test
