// The shipped words demo (tracewild --scene WordsDemo): it opens spelling ANTELOPE and
// says it, each tap spells the next animal in a style not shown yet (six taps show all
// six), Z is followed by A, quick taps leave no stray words, and a finished word shows.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/EntryPointBase.h"
#include "audio/MediaPlayerBase.h"
#include "demos/WordsDemo.h"
#include "game/LetterAnimationsBase.h"
#include "game/WordController.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Image.h"
#include "platform/display/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/Screenshots.h"

namespace tw::test {
namespace {

class WordsDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        EntryPointBase::ResetRegistryForTests();
        EngineOptions o;  // the shipped assets folder
        o.randomSeed = 5;
        engine = std::make_unique<Engine>(o);
        ASSERT_EQ(engine->Scenes().LoadSceneNow("WordsDemo"), "");
        engine->Step();
        scene = engine->Scenes().GetSceneByName("WordsDemo");
        demo = scene->FindRoot("Demo")->GetComponent<WordsDemo>();
        ASSERT_NE(demo, nullptr);
    }
    void TearDown() override {
        engine.reset();
        EntryPointBase::ResetRegistryForTests();
    }
    void Tap() {
        Input::Post(InputEvent::Mouse(InputEventType::MouseDown, {640, 400}));
        engine->Step();
        Input::Post(InputEvent::Mouse(InputEventType::MouseUp, {640, 400}));
        engine->Step();
    }
    // Steps until the current word is spelled (at most 8 s).
    bool WaitSpelled() {
        const int before = demo->SpelledWords();
        for (int i = 0; i < 480 && demo->SpelledWords() == before; ++i)
            engine->Step();
        return demo->SpelledWords() > before;
    }
    int WordsInScene() {
        int n = 0;
        for (size_t i = 0; i < demo->GetEntity()->ChildCount(); ++i)
            n += demo->GetEntity()->GetChild(i)->GetComponent<WordController>() != nullptr;
        return n;
    }

    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    WordsDemo* demo = nullptr;
};

TEST_F(WordsDemoTest, OpensWithAntelopeAndEachTapSpellsTheNextInAnotherStyle) {
    LogCapture log;
    EXPECT_EQ(demo->CurrentName(), 0);
    ASSERT_TRUE(WaitSpelled());
    EXPECT_TRUE(log.Contains("WordsDemo: ANTELOPE spelled", LogLevel::Info));
    // The letter and the animal are said.
    ASSERT_NE(EntryPointBase::MediaPlayer, nullptr);
    EXPECT_TRUE(EntryPointBase::MediaPlayer->NameSoundMap.count("VoiceOvers.LetterNames/A"));
    EXPECT_TRUE(EntryPointBase::MediaPlayer->NameSoundMap.count("VoiceOvers.AnimalNames/A"));

    std::set<LetterAnimationsBase*> styles = {demo->CurrentStyle()};
    for (int i = 1; i < 6; ++i) {
        Tap();
        EXPECT_EQ(demo->CurrentName(), i);
        ASSERT_TRUE(WaitSpelled()) << i;
        styles.insert(demo->CurrentStyle());
    }
    EXPECT_EQ(styles.size(), 6u);
    EXPECT_TRUE(log.Contains("WordsDemo: FLAMINGO spelled", LogLevel::Info));
    // The words slid away are gone.
    EXPECT_EQ(WordsInScene(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(WordsDemoTest, ZebraIsFollowedByAntelopeAndQuickTapsLeaveNoStrayWords) {
    LogCapture log;
    for (int i = 0; i < 25; ++i)
        Tap();
    EXPECT_EQ(demo->CurrentName(), 25);
    ASSERT_TRUE(WaitSpelled());
    EXPECT_TRUE(log.Contains("WordsDemo: ZEBRA spelled", LogLevel::Info));
    Tap();
    EXPECT_EQ(demo->CurrentName(), 0);
    engine->StepFrames(90);
    EXPECT_EQ(WordsInScene(), 1);
    ASSERT_TRUE(WaitSpelled());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(WordsDemoTest, AFinishedWordShowsUnderTheLabel) {
    ASSERT_TRUE(WaitSpelled());
    engine->StepFrames(10);
    DisplayModule& display = DisplayModule::Of(*engine);
    display.CaptureNextFrame();
    engine->Step();
    const tw::Image& shot = display.LastCapture();
    ASSERT_EQ(shot.width, 1280);
    Keep(shot, "wordsdemo-ANTELOPE");
    // The first letter is red, the word's row is inked across its width.
    const WordController* word = demo->CurrentWord();
    ASSERT_NE(word, nullptr);
    int red = 0;
    for (const auto& letter : word->LetterSprites) {
        const Bounds b = letter->GetBounds();
        const Vector3 lo = Camera::Main()->WorldToScreenPoint(b.Min());
        const Vector3 hi = Camera::Main()->WorldToScreenPoint(b.Max());
        int opaque = 0, all = 0;
        for (int y = static_cast<int>(lo.y) + 2; y < static_cast<int>(hi.y) - 2; y += 3) {
            for (int x = static_cast<int>(lo.x) + 2; x < static_cast<int>(hi.x) - 2; x += 3) {
                const Rgba8 p = shot.At(x, shot.height - 1 - y);
                ++all;
                // Sky is pale blue; letters are saturated or white-edged.
                opaque += !(p.b > 230 && p.r > 170 && p.r < 210);
                if (letter == word->LetterSprites[0]) red += p.r > 230 && p.g < 120;
            }
        }
        EXPECT_GT(opaque, all / 4) << letter->GetName();
    }
    EXPECT_GT(red, 50);
    // The label's dark text at the top.
    int ink = 0;
    for (int x = 300; x < 980; ++x)
        ink += shot.At(x, 46).r < 90;
    EXPECT_GT(ink, 30);
}

}  // namespace
}  // namespace tw::test
