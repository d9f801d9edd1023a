// Help for a child tracing the shipped letters, through posted touches and stepped
// frames: the pen keeps up with a quick finger (at 30 and at 60 frames a second) and
// still loses a finger that leaves the track; the start marker shows over the pen with
// an arrow beside it; a wrong try is answered; the hand shows a stroke at the letter's
// start and after two failed tries, and gives way to the first touch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/LetterData.h"
#include "game/LetterFixture.h"
#include "game/StrokeDemonstration.h"
#include "platform/clips/Animator.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Input.h"
#include "platform/display/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/render/Sprite.h"
#include "support/Screenshots.h"
#include "ui/DragHandHint.h"

namespace tw::test {
namespace {

// The letter fixture with the page's pieces the help needs: the pen's picture (drawn
// at the page's order 6), the hint's start arrow and, on a canvas, the hand.
class TracingHelpTest : public LetterFixture {
protected:
    void SetUp() override {
        LetterFixture::SetUp();
        AssetStore& assets = Engine::Current().Assets();
        auto* penPicture = pen->View->GetEntity()->AddComponent<SpriteRenderer>();
        penPicture->sprite = assets.Load<Sprite>("Letters/Pen");
        penPicture->sortingOrder = 6;
        pen->View->SetLocalScale({0.8f, 0.8f, 1});
        Entity* arrow = Entity::Create("StartArrow", hint->GetEntity());
        arrow->GetTransform()->SetLocalScale({1.25f, 1.25f, 1});
        auto* arrowPicture = arrow->AddComponent<SpriteRenderer>();
        arrowPicture->sprite = assets.Load<Sprite>("Letters/StartArrow");
        arrowPicture->sortingOrder = 7;
        hint->StartArrow = arrow;
        Entity* canvas = Entity::Create("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        demo = Entity::Create("Demonstration", canvas, true)->AddComponent<StrokeDemonstration>();
        demo->HandTemplate = assets.Load<Template>("Prefabs/Hints/DragHandHint");
        Step();
    }

    static Vector2 ToScreen(Vector3 world) {
        Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static void Touch(InputEventType type, Vector2 screen) {
        Input::Post(InputEvent::Touch(type, 3, {screen.x, Screen::Height() - screen.y}));
    }
    tw::Image Capture() {
        DisplayModule::Of(*engine).CaptureNextFrame();
        Step();
        return DisplayModule::Of(*engine).LastCapture();
    }
    // Pixels within `radius` of `at` (screen, y up) that are the start marker's green.
    static int GreenAround(const tw::Image& image, Vector2 at, int radius) {
        int n = 0;
        for (int y = -radius; y <= radius; ++y)
            for (int x = -radius; x <= radius; ++x) {
                const int px = static_cast<int>(at.x) + x;
                const int py = image.height - 1 - static_cast<int>(at.y) - y;
                if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
                const Rgba8& c = image.At(px, py);
                if (c.g > c.r + 80 && c.g > c.b + 40) ++n;
            }
        return n;
    }

    // Starts `letter` with the hand and moves its strokes on to stroke `index` (-1: the
    // shortest); returns that index.
    int StartAt(const std::string& letter, int index = -1) {
        LetterData data;
        task = Load(letter);
        if (!task) return -1;
        task->Demonstration = demo;
        Start(task, data.GetNameByLetter(letter));
        if (index < 0) {
            index = 0;
            for (size_t i = 1; i < task->Curves.size(); ++i) {
                if (task->Curves[i]->length() < task->Curves[index]->length())
                    index = static_cast<int>(i);
            }
        }
        while (task->IndexCurrentCurve < index) pen->NearlyEndAction();
        return index;
    }

    // The stroke as a fine polyline in screen pixels.
    static std::vector<Vector2> Track(BezierCurve* curve) {
        std::vector<Vector2> track;
        for (int i = 0; i <= 600; ++i) track.push_back(ToScreen(curve->GetPointAt(i / 600.0f)));
        return track;
    }
    static float DistanceToTrack(const std::vector<Vector2>& track, Vector2 p) {
        float best = 1e9f;
        for (Vector2 q : track) best = std::min(best, (q - p).Magnitude());
        return best;
    }

    // Drags a finger down at the start and along the track at `speed` pixels a second,
    // one move a frame of `frame` seconds, until `until` of the track; from `awayAfter`
    // of it on the finger is `away` pixels off to the side. At the end it rests a frame
    // and lifts.
    void Drag(const std::vector<Vector2>& track, float speed, double frame, float until = 1,
              float away = 0, float awayAfter = 2) {
        float total = 0;
        for (size_t i = 1; i < track.size(); ++i) total += (track[i] - track[i - 1]).Magnitude();
        Touch(InputEventType::TouchDown, track[0]);
        engine->Step(frame);
        float along = 0;
        size_t at = 1;
        float passed = 0;  // track length up to track[at - 1]
        Vector2 finger = track[0];
        while (along < total * until) {
            along = std::min(total * until, along + speed * static_cast<float>(frame));
            while (at + 1 < track.size() &&
                   passed + (track[at] - track[at - 1]).Magnitude() < along) {
                passed += (track[at] - track[at - 1]).Magnitude();
                ++at;
            }
            const Vector2 a = track[at - 1], b = track[at];
            const float seg = (b - a).Magnitude();
            const Vector2 d = seg > 0 ? (b - a) / seg : Vector2{1, 0};
            const Vector2 side =
                along / total >= awayAfter ? Vector2{-d.y, d.x} * away : Vector2{0, 0};
            finger = (seg > 0 ? a + d * (along - passed) : b) + side;
            Touch(InputEventType::TouchMove, finger);
            engine->Step(frame);
        }
        Touch(InputEventType::TouchMove, finger);
        engine->Step(frame);
        Touch(InputEventType::TouchUp, finger);
        engine->Step(frame);
        engine->Step(frame);
    }

    StrokeDemonstration* demo = nullptr;
    LetterTask* task = nullptr;
};

TEST_F(TracingHelpTest, TheShortestStrokeOfEachLetterIsTakenAtTheFirstTryAtEverySpeed) {
    for (const char* letter : {"A", "E", "F", "I", "J", "Q"}) {
        for (double fps : {30.0, 60.0}) {
            for (float speed : {200.0f, 450.0f, 650.0f, 800.0f}) {
                SCOPED_TRACE(std::string(letter) + " at " + std::to_string(speed) + " px/s, " +
                             std::to_string(static_cast<int>(fps)) + " fps");
                const int shortest = StartAt(letter);
                ASSERT_GE(shortest, 0);
                Drag(Track(task->Curves[shortest].Get()), speed, 1.0 / fps);
                EXPECT_GT(task->IndexCurrentCurve, shortest);
                EXPECT_EQ(task->FailedTries(), 0);
                Destroy(task->GetEntity());
                Step();
            }
        }
    }
}

TEST_F(TracingHelpTest, AQuickFingerThatLeavesTheTrackLosesThePenAndIsAnswered) {
    for (const char* letter : {"E", "I"}) {
        for (double fps : {30.0, 60.0}) {
            SCOPED_TRACE(std::string(letter) + " at " + std::to_string(static_cast<int>(fps)) +
                         " fps");
            const int shortest = StartAt(letter);
            ASSERT_GE(shortest, 0);
            BezierCurve* stroke = task->Curves[shortest].Get();
            // Halfway, the finger swerves two pen reaches off the track and goes on there.
            const float off =
                2 * pen->Epsilon * (ToScreen({1, 0, 0}).x - ToScreen({0, 0, 0}).x);
            Drag(Track(stroke), 800, 1.0 / fps, 1, off, 0.5f);
            EXPECT_EQ(task->IndexCurrentCurve, shortest);
            EXPECT_LT(pen->T, 0.9f);
            // The soft sound once, and the dots from the start while the pen slides back.
            EXPECT_EQ(task->FailedTries(), 1);
            EXPECT_TRUE(player->NameSoundMap[LetterTask::TryAgainSound]->IsPlaying());
            EXPECT_GT(pen->T, 0.1f);
            EXPECT_TRUE(hint->IsLunched);
            EXPECT_LT(hint->T, 0.1f);
            Steps(120);
            EXPECT_EQ(pen->T, 0.0f);
            EXPECT_TRUE(hint->IsLunched);
            Destroy(task->GetEntity());
            Step();
        }
    }
}

TEST_F(TracingHelpTest, TheStartMarkerAndItsArrowShowOverThePenResting) {
    ASSERT_EQ(StartAt("E", 0), 0);
    ASSERT_GE(StepUntil([&] { return hint->IsLunched; }, 200), 0);
    demo->Stop();  // the hand would cover the start
    Step();
    const tw::Image shot = Capture();
    Keep(shot, "help_start_arrow");
    BezierCurve* stroke = task->Curves[0].Get();
    const Vector2 start = ToScreen(stroke->GetPointAt(0));
    // The pen rests right there, under the marker: the marker's green shows.
    EXPECT_EQ(ToScreen(pen->View->GetPosition()).x, start.x);
    EXPECT_GT(GreenAround(shot, start, 12), 300);
    const Vector2 arrow = ToScreen(hint->StartArrow->GetTransform()->GetPosition());
    EXPECT_GT((arrow - start).Magnitude(), 30.0f);
    EXPECT_GT(GreenAround(shot, arrow, 8), 60);
}

TEST_F(TracingHelpTest, TheHandShowsTheFirstStrokeAlongItAndGivesWayToATouch) {
    ASSERT_EQ(StartAt("C", 0), 0);
    EXPECT_FALSE(demo->IsShowing());  // not before the markers are in
    ASSERT_GE(StepUntil([&] { return demo->IsShowing(); }, 200), 0);
    const std::vector<Vector2> track = Track(task->Curves[0].Get());
    const Vector2 from = track.front(), to = track.back();
    float farthestFromChord = 0;
    int moving = 0;
    bool kept = false;
    for (int i = 0; i < 9 * 60 && demo->IsShowing(); ++i) {
        Step();
        if (!demo->Hand()->MovingStoryboard()) continue;
        ++moving;
        const Vector3 p = demo->Hand()->Container()->GetPosition();
        const Vector2 hand{p.x, p.y};
        EXPECT_LT(DistanceToTrack(track, hand), 3.0f);
        const Vector2 chord = (to - from) / (to - from).Magnitude();
        const Vector2 rel = hand - from;
        farthestFromChord =
            std::max(farthestFromChord, std::fabs(rel.x * chord.y - rel.y * chord.x));
        if (!kept && moving == 40) {
            Keep(Capture(), "help_demonstration");
            kept = true;
        }
    }
    EXPECT_GT(moving, 60);                 // slowly: more than a second on the stroke
    EXPECT_GT(farthestFromChord, 100.0f);  // along the C, not across it
    EXPECT_FALSE(demo->IsShowing());       // once, then it gives way
    EXPECT_EQ(demo->Shown(), 1);

    // Shown again after two failed tries; the first touch puts it away.
    Drag(track, 300, kFrame, 0.3f);
    ASSERT_GE(StepUntil([&] { return pen->T == 0; }, 200), 0);
    Steps(30);
    EXPECT_EQ(demo->Shown(), 1);  // one failed try is not enough
    Drag(track, 300, kFrame, 0.3f);
    EXPECT_EQ(task->FailedTries(), 2);
    ASSERT_GE(StepUntil([&] { return demo->IsShowing(); }, 200), 0);
    EXPECT_EQ(demo->Shown(), 2);
    Steps(20);
    Touch(InputEventType::TouchDown, {50, 50});
    Step();
    EXPECT_FALSE(demo->IsShowing());
    EXPECT_EQ(demo->Hand()->Animator->GetCurrentStateName(), "Idle");
    Touch(InputEventType::TouchUp, {50, 50});
    Step();
}

TEST_F(TracingHelpTest, OnlyTheLettersFirstStrokeIsShownAtItsStart) {
    ASSERT_EQ(StartAt("E", 1), 1);
    Steps(3 * 60);
    EXPECT_EQ(demo->Shown(), 0);
}

}  // namespace
}  // namespace tw::test
