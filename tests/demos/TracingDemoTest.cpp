// The shipped tracing demo scene: dragging the mouse along each stroke of the A finishes
// it, logs it and starts the next; after the last comes the first. Hint dots flow while
// the pen rests at a stroke's start; a meadow pattern grows under the pen, shrinks when
// it slides back, and asks for tracing sounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/MediaPlayer.h"
#include "demos/TracingDemo.h"
#include "game/BezierCurve.h"
#include "game/CurveHint.h"
#include "game/DragablePoint.h"
#include "game/PatternPart.h"
#include "game/PointOnCurve.h"
#include "game/WritingPattern.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Image.h"
#include "platform/display/Input.h"
#include "platform/display/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace tw::test {
namespace {

class TracingDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions o;  // the shipped assets folder
        o.randomSeed = 1;
        engine = std::make_unique<Engine>(o);
        ASSERT_EQ(engine->Scenes().LoadSceneNow("TracingDemo"), "");
        engine->Step();
        demo = engine->Scenes()
                   .GetSceneByName("TracingDemo")
                   ->FindRoot("Demo")
                   ->GetComponent<TracingDemo>();
        ASSERT_NE(demo, nullptr);
    }
    void Mouse(InputEventType type, Vector3 world) {
        Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        Input::Post(InputEvent::Mouse(type, {s.x, static_cast<float>(Screen::Height()) - s.y}));
        engine->Step();
    }
    // Drags the mouse along the current stroke from its start to its end.
    void TraceCurrentStroke() {
        BezierCurve* stroke = demo->Strokes[static_cast<size_t>(demo->CurrentStroke())].Get();
        Mouse(InputEventType::MouseDown, stroke->GetPointAt(0));
        for (int i = 1; i <= 40; ++i)
            Mouse(InputEventType::MouseMove, stroke->GetPointAt(i / 40.0f));
        Mouse(InputEventType::MouseMove, stroke->GetPointAt(1.0f));
        Mouse(InputEventType::MouseUp, stroke->GetPointAt(1.0f));
        engine->StepFrames(2);
    }
    // Holds the mouse on the pen and drags it to about `t` of the current stroke, in
    // `frames` even steps.
    void DragTo(float t, int frames) {
        BezierCurve* stroke = demo->Strokes[static_cast<size_t>(demo->CurrentStroke())].Get();
        Mouse(InputEventType::MouseDown, stroke->GetPointAt(0));
        for (int i = 1; i <= frames; ++i)
            Mouse(InputEventType::MouseMove, stroke->GetPointAt(t * i / frames));
    }
    Image Capture() {
        DisplayModule::Of(*engine).CaptureNextFrame();
        engine->Step();
        return DisplayModule::Of(*engine).LastCapture();
    }
    // The yellow heart of a grown flower at a world point (cream track, grey-blue centre
    // line and background have far more blue).
    static bool FlowerHeartAt(const Image& shot, Vector3 world) {
        Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        Rgba8 p = shot.At(static_cast<int>(s.x), shot.height - 1 - static_cast<int>(s.y));
        return p.r > 200 && p.g > 170 && p.b < 120;
    }
    std::vector<Ref<PatternPart>>& Parts(int stroke) {
        return demo->Patterns[static_cast<size_t>(stroke)]->PatternParts;
    }

    std::unique_ptr<Engine> engine;
    TracingDemo* demo = nullptr;
};

TEST_F(TracingDemoTest, EachTracedStrokeIsLoggedAndTheNextStarts) {
    LogCapture log;
    ASSERT_EQ(demo->Strokes.size(), 3u);
    for (int expected : {1, 2, 0}) {
        TraceCurrentStroke();
        EXPECT_EQ(demo->CurrentStroke(), expected);
        // Traced strokes keep their grown pattern until the letter starts over, when
        // every pattern shrinks back.
        for (int stroke = 0; stroke < 3; ++stroke) {
            const int want = expected == 0 ? -1 : stroke < expected ? 1 : 0;
            for (auto& part : Parts(stroke))
                ASSERT_EQ(part->Direction(), want) << stroke;
        }
    }
    EXPECT_EQ(demo->FinishedStrokes(), 3);
    EXPECT_TRUE(log.Contains("TracingDemo: stroke 1 of 3 finished", LogLevel::Info));
    EXPECT_TRUE(log.Contains("TracingDemo: stroke 3 of 3 finished", LogLevel::Info));

    // A drag that stops half way slides back and finishes nothing.
    BezierCurve* stroke = demo->Strokes[0].Get();
    Mouse(InputEventType::MouseDown, stroke->GetPointAt(0));
    for (int i = 1; i <= 20; ++i)
        Mouse(InputEventType::MouseMove, stroke->GetPointAt(i / 40.0f));
    Mouse(InputEventType::MouseUp, stroke->GetPointAt(0.5f));
    engine->StepFrames(120);
    EXPECT_EQ(demo->FinishedStrokes(), 3);
    EXPECT_EQ(demo->CurrentStroke(), 0);
}

TEST_F(TracingDemoTest, HintDotsFlowWhileThePenRestsAndGoWhenItMoves) {
    CurveHint* hint = demo->Hint.Get();
    ASSERT_NE(hint, nullptr);
    engine->Step();
    BezierCurve* stroke = demo->Strokes[0].Get();
    ASSERT_TRUE(hint->IsLunched);
    ASSERT_EQ(hint->HintPoints.size(), static_cast<size_t>(stroke->length() * 2.3f));
    engine->StepFrames(60);
    EXPECT_NEAR(hint->T, 62 / 60.0f * hint->MoveSpeed, 1e-4);  // flowing since the first frame
    EXPECT_FLOAT_EQ(hint->HintPoints[0]->T, hint->T);

    DragTo(0.1f, 5);
    EXPECT_FALSE(hint->IsLunched);
    EXPECT_EQ(hint->GetEntity()->ChildCount(), 0u);

    // Released, the pen slides back to the start and the dots start again from there.
    Mouse(InputEventType::MouseUp, stroke->GetPointAt(0.1f));
    engine->StepFrames(30);
    EXPECT_EQ(demo->Pen->T, 0.0f);
    ASSERT_TRUE(hint->IsLunched);
    EXPECT_LT(hint->T, 0.1f);
    EXPECT_EQ(hint->GetEntity()->ChildCount(), hint->HintPoints.size());
}

TEST_F(TracingDemoTest, AHalfTracedStrokeShowsGrownFlowersOnItsFirstHalfOnly) {
    LogCapture log;
    ASSERT_GE(Parts(0).size(), 8u);
    DragTo(0.5f, 30);
    engine->StepFrames(30);  // the last flowers finish growing; the mouse still holds the pen
    ASSERT_NEAR(demo->Pen->T, 0.5f, 0.01f);
    Image shot = Capture();
    for (auto& part : Parts(0)) {
        const Vector3 at = part->GetTransform()->GetPosition();
        // The cursor's tail lies just behind the pen; look away from it.
        if (part->Progress < 0.35f) {
            EXPECT_TRUE(FlowerHeartAt(shot, at)) << part->Progress;
        } else if (part->Progress > 0.55f) {
            EXPECT_FALSE(FlowerHeartAt(shot, at)) << part->Progress;
        }
    }
    // The other strokes' patterns have not grown.
    for (int stroke : {1, 2}) {
        for (auto& part : Parts(stroke))
            EXPECT_FALSE(FlowerHeartAt(shot, part->GetTransform()->GetPosition()));
    }

    // Let go: the pen slides back and the flowers shrink, and stay shrunk.
    Mouse(InputEventType::MouseUp, demo->Strokes[0]->GetPointAt(0.5f));
    engine->StepFrames(90);
    for (int frame = 0; frame < 3; ++frame) {
        shot = Capture();
        for (auto& part : Parts(0))
            EXPECT_FALSE(FlowerHeartAt(shot, part->GetTransform()->GetPosition()));
    }
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(TracingDemoTest, AFastStrokeGivesASteadySeriesOfTracingSoundsNotABurst) {
    int requests = 0;
    for (auto& part : Parts(0))
        part->OnNeedToSoundAction += [&] { ++requests; };
    AudioSource* effects = demo->Sounds()->EffectsChannel().Get();
    ASSERT_NE(effects, nullptr);
    // One second along the whole stroke, and hold.
    std::vector<double> starts;
    std::vector<std::string> clips;
    bool wasPlaying = false;
    BezierCurve* stroke = demo->Strokes[0].Get();
    Mouse(InputEventType::MouseDown, stroke->GetPointAt(0));
    for (int i = 1; i <= 70; ++i) {
        Mouse(InputEventType::MouseMove, stroke->GetPointAt(std::min(1.0f, i / 60.0f)));
        const bool playing = effects->IsPlaying();
        const std::string clip = effects->GetClip() ? effects->GetClip()->GetName() : "";
        if (playing && (!wasPlaying || clip != clips.back())) {
            starts.push_back(engine->GetTime().unscaledTime);
            clips.push_back(clip);
        }
        wasPlaying = playing;
    }
    EXPECT_EQ(requests, static_cast<int>(Parts(0).size()));  // one per flower
    const double length = effects->GetClip()->GetLength();
    ASSERT_GE(starts.size(), 2u);
    EXPECT_LT(starts.size(), Parts(0).size());  // the player let the rest pass
    for (size_t i = 1; i < starts.size(); ++i) {
        // Never over each other, and the next one soon after: a steady series.
        EXPECT_GE(starts[i] - starts[i - 1], length - 1e-6);
        EXPECT_LE(starts[i] - starts[i - 1], length + 0.2);
        EXPECT_NE(clips[i], clips[i - 1]);  // the variants take turns
    }
}

}  // namespace
}  // namespace tw::test
