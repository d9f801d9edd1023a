// A quick finger on the shipped letters: touches posted at a steady speed in screen
// pixels along a letter's shortest stroke, one per frame, at 30 and at 60 frames a
// second. The pen must keep up and the stroke be taken at the first try; a finger that
// leaves the track must still lose the pen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/LetterData.h"
#include "game/LetterFixture.h"
#include "platform/display/Input.h"
#include "platform/display/Screen.h"

namespace tw::test {
namespace {

class QuickFingerTest : public LetterFixture {
protected:
    static Vector2 ToScreen(Vector3 world) {
        Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static void Touch(InputEventType type, Vector2 screen) {
        Input::Post(InputEvent::Touch(type, 3, {screen.x, Screen::Height() - screen.y}));
    }

    // Starts `letter` and moves its strokes on to the shortest one.
    int StartAtShortest(const std::string& letter) {
        LetterData data;
        task = Load(letter);
        if (!task) return -1;
        Start(task, data.GetNameByLetter(letter));
        int shortest = 0;
        for (size_t i = 1; i < task->Curves.size(); ++i) {
            if (task->Curves[i]->length() < task->Curves[shortest]->length())
                shortest = static_cast<int>(i);
        }
        while (task->IndexCurrentCurve < shortest) pen->NearlyEndAction();
        return shortest;
    }

    // The stroke as a fine polyline in screen pixels.
    static std::vector<Vector2> Track(BezierCurve* curve) {
        std::vector<Vector2> track;
        for (int i = 0; i <= 600; ++i) track.push_back(ToScreen(curve->GetPointAt(i / 600.0f)));
        return track;
    }

    // Drags a finger down at the start and along the track at `speed` pixels a second,
    // one move a frame of `frame` seconds, `away` pixels off to the side from
    // `awayAfter` (a fraction of the track) on; rests at the end a frame and lifts.
    void Drag(const std::vector<Vector2>& track, float speed, double frame, float away = 0,
              float awayAfter = 2) {
        float total = 0;
        for (size_t i = 1; i < track.size(); ++i) total += (track[i] - track[i - 1]).Magnitude();
        Touch(InputEventType::TouchDown, track[0]);
        engine->Step(frame);
        float along = 0;
        size_t at = 1;
        float passed = 0;  // track length up to track[at - 1]
        Vector2 side{0, 0};
        while (along < total) {
            along = std::min(total, along + speed * static_cast<float>(frame));
            while (at + 1 < track.size() &&
                   passed + (track[at] - track[at - 1]).Magnitude() < along) {
                passed += (track[at] - track[at - 1]).Magnitude();
                ++at;
            }
            const Vector2 a = track[at - 1], b = track[at];
            const float seg = (b - a).Magnitude();
            const Vector2 d = seg > 0 ? (b - a) / seg : Vector2{1, 0};
            side = along / total >= awayAfter ? Vector2{-d.y, d.x} * away : Vector2{0, 0};
            Touch(InputEventType::TouchMove, (seg > 0 ? a + d * (along - passed) : b) + side);
            engine->Step(frame);
        }
        Touch(InputEventType::TouchMove, track.back() + side);
        engine->Step(frame);
        Touch(InputEventType::TouchUp, track.back());
        engine->Step(frame);
        engine->Step(frame);
    }

    LetterTask* task = nullptr;
};

TEST_F(QuickFingerTest, TheShortestStrokeOfEachLetterIsTakenAtTheFirstTryAtEverySpeed) {
    for (const char* letter : {"A", "E", "F", "I", "J", "Q"}) {
        for (double fps : {30.0, 60.0}) {
            for (float speed : {200.0f, 450.0f, 650.0f, 800.0f}) {
                SCOPED_TRACE(std::string(letter) + " at " + std::to_string(speed) + " px/s, " +
                             std::to_string(static_cast<int>(fps)) + " fps");
                const int shortest = StartAtShortest(letter);
                ASSERT_GE(shortest, 0);
                Drag(Track(task->Curves[shortest].Get()), speed, 1.0 / fps);
                EXPECT_GT(task->IndexCurrentCurve, shortest);
                Destroy(task->GetEntity());
                Step();
            }
        }
    }
}

TEST_F(QuickFingerTest, AQuickFingerThatLeavesTheTrackLosesThePen) {
    for (const char* letter : {"E", "I"}) {
        for (double fps : {30.0, 60.0}) {
            SCOPED_TRACE(std::string(letter) + " at " + std::to_string(static_cast<int>(fps)) +
                         " fps");
            const int shortest = StartAtShortest(letter);
            ASSERT_GE(shortest, 0);
            BezierCurve* stroke = task->Curves[shortest].Get();
            // Halfway, the finger swerves two pen reaches off the track and goes on there.
            const float off =
                2 * pen->Epsilon * (ToScreen({1, 0, 0}).x - ToScreen({0, 0, 0}).x);
            Drag(Track(stroke), 800, 1.0 / fps, off, 0.5f);
            EXPECT_EQ(task->IndexCurrentCurve, shortest);
            EXPECT_LT(pen->T, 0.9f);
            Steps(120);
            EXPECT_EQ(pen->T, 0.0f);
            Destroy(task->GetEntity());
            Step();
        }
    }
}

}  // namespace
}  // namespace tw::test
