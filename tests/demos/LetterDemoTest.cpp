// The shipped letter demo (tracewild --scene LetterDemo --letter K): the letter chosen on
// the command line grows in on its background, a finger (the tracing bot) traces it to
// its end, the name is spelled below the letter and the voice-overs are said; then
// the letter starts again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/EntryPointBase.h"
#include "demos/LetterDemo.h"
#include "game/CurveHint.h"
#include "game/DragablePoint.h"
#include "game/LetterOption.h"
#include "game/LetterTask.h"
#include "game/StrokeDemonstration.h"
#include "game/WordController.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/Screenshots.h"

namespace tw::test {
namespace {

class LetterDemoTest : public ::testing::Test {
protected:
    void Open(const char* letter, bool autoplay = true) {
        EntryPointBase::ResetRegistryForTests();
        LetterOption::ResetForTests();
        if (letter) {
            ASSERT_TRUE(LetterOption::Set(letter));
        }
        EngineOptions o;  // the shipped assets folder
        o.randomSeed = 3;
        engine = std::make_unique<Engine>(o);
        ASSERT_EQ(engine->Scenes().LoadSceneNow("LetterDemo"), "");
        demo = engine->Scenes()
                   .GetSceneByName("LetterDemo")
                   ->FindRoot("Demo")
                   ->GetComponent<LetterDemo>();
        ASSERT_NE(demo, nullptr);
        demo->Autoplay = autoplay;
        engine->Step();
    }
    void TearDown() override {
        LetterOption::ResetForTests();
        EntryPointBase::ResetRegistryForTests();
        engine.reset();
    }
    tw::Image Shot() {
        DisplayModule& display = DisplayModule::Of(*engine);
        display.CaptureNextFrame();
        engine->Step();
        return display.LastCapture();
    }
    // Share of the pixels inside `r`'s bounds that differ from `before` there.
    static double Changed(const tw::Image& before, const tw::Image& after,
                          const SpriteRenderer* r) {
        const Bounds b = r->GetBounds();
        const Vector3 lo = Camera::Main()->WorldToScreenPoint(b.Min());
        const Vector3 hi = Camera::Main()->WorldToScreenPoint(b.Max());
        int changed = 0, all = 0;
        for (int y = static_cast<int>(lo.y) + 2; y < static_cast<int>(hi.y) - 2; y += 2) {
            for (int x = static_cast<int>(lo.x) + 2; x < static_cast<int>(hi.x) - 2; x += 2) {
                const Rgba8 p = before.At(x, before.height - 1 - y),
                            q = after.At(x, after.height - 1 - y);
                ++all;
                changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
            }
        }
        return all ? static_cast<double>(changed) / all : 0.0;
    }

    std::unique_ptr<Engine> engine;
    LetterDemo* demo = nullptr;
};

TEST_F(LetterDemoTest, TheChosenLetterIsTracedSpelledAndSaidThenStartsAgain) {
    Open("k");
    ASSERT_EQ(demo->CurrentLetter(), "K");
    LetterTask* task = demo->Task();
    ASSERT_NE(task, nullptr);
    LogCapture log;
    engine->StepFrames(60 * 5);  // grown in, markers shown, hint flowing, tracing begun
    const tw::Image tracing = Shot();
    Keep(tracing, "letterdemo-K-tracing");
    int frames = 0;
    while (demo->Completed() == 0 && frames++ < 60 * 40)
        engine->Step();
    ASSERT_EQ(demo->Completed(), 1) << "the letter never completed";
    EXPECT_GT(demo->LastVoiceOvers().TotalSeconds(), 1.5);
    engine->StepFrames(10);
    const tw::Image word = Shot();
    Keep(word, "letterdemo-K-word");
    // The name stands where the letter was traced: its letters changed the picture.
    ASSERT_NE(task->WordController, nullptr);
    for (const auto& letter : task->WordController->LetterSprites) {
        if (letter && letter->sprite) {
            EXPECT_GT(Changed(tracing, word, letter.Get()), 0.1) << letter->GetEntity()->GetName();
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // After the voice-overs and a pause the letter starts again.
    engine->StepFrames(
        static_cast<int>((demo->LastVoiceOvers().TotalSeconds() + demo->RestartDelay) * 60) + 5);
    EXPECT_NE(demo->Task(), task);
    ASSERT_NE(demo->Task(), nullptr);
}

TEST_F(LetterDemoTest, UntouchedTheHandShowsTheFirstStrokeThenItsStartAndArrowStay) {
    Open("C", false);
    ASSERT_NE(demo->Demonstration, nullptr);
    int frames = 0;
    while (!demo->Demonstration->IsShowing() && frames++ < 60 * 6)
        engine->Step();
    ASSERT_TRUE(demo->Demonstration->IsShowing());
    engine->StepFrames(90);  // pressed, and on its way round the C
    Keep(Shot(), "letterdemo-C-demonstration");
    while (demo->Demonstration->IsShowing() && frames++ < 60 * 12)
        engine->Step();
    EXPECT_FALSE(demo->Demonstration->IsShowing());
    EXPECT_EQ(demo->Demonstration->Shown(), 1);
    // Then the start waits for the child: its marker, its arrow and the flowing dots.
    EXPECT_EQ(demo->Task()->IndexCurrentCurve, 0);
    EXPECT_TRUE(demo->Hint->IsLunched);
    EXPECT_TRUE(demo->Hint->StartArrow->ActiveSelf());
    Keep(Shot(), "letterdemo-C-start-arrow");
}

TEST_F(LetterDemoTest, WithoutTheOptionItTracesItsOwnLetter) {
    Open(nullptr);
    EXPECT_EQ(demo->CurrentLetter(), "A");
    ASSERT_NE(demo->Task(), nullptr);
    EXPECT_EQ(demo->Task()->GetEntity()->GetName(), "A");
}

}  // namespace
}  // namespace tw::test
