// The letter task on the shipped letter objects, traced by the bot through the real
// input path, frame by frame at 60 frames a second.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/EntryPointBase.h"
#include "game/BezierCurve.h"
#include "game/BezierPoint.h"
#include "game/LetterFixture.h"
#include "game/LetterSet.h"
#include "game/PatternPart.h"
#include "game/WordController.h"
#include "game/WritingPattern.h"
#include "menu/OptionsProvider.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace tw::test {
namespace {

using LetterTaskTest = LetterFixture;

float MarkerAlpha(BezierCurve* curve, size_t i) {
    return curve->PointSprites[i]->color.a;
}

int GrownParts(WritingPattern* pattern) {
    int n = 0;
    for (auto& part : pattern->PatternParts)
        n += part->Direction() == 1;
    return n;
}

TEST_F(LetterTaskTest, ALetterTracedToItsEndSpellsTheNameAndSaysIt) {
    LetterTask* task = Load("A");
    ASSERT_NE(task, nullptr);
    Start(task, "ANTELOPE");
    int asked = 0;
    for (auto& pattern : task->WritingPatterns)
        for (auto& part : pattern->PatternParts)
            part->OnNeedToSoundAction.Add(task, [&asked] { ++asked; });

    // Tracing at 1.5, only the first stroke out, its markers clear, the hint held back.
    EXPECT_EQ(task->GetTransform()->GetLocalScale(), (Vector3{1.5f, 1.5f, 1.5f}));
    BezierCurve* first = task->Curves[0].Get();
    EXPECT_TRUE(first->GetEntity()->ActiveSelf());
    EXPECT_FALSE(task->Curves[1]->GetEntity()->ActiveSelf());
    EXPECT_EQ(hint->CountHintPoints, static_cast<int>(first->length() * LetterTask::HintCountCoef));
    EXPECT_GT(hint->CountHintPoints, 5);
    EXPECT_FALSE(hint->Enabled);

    // Marker 0 fades in over the first 0.7 s, marker 1 over the next.
    Steps(21);
    EXPECT_NEAR(MarkerAlpha(first, 0), 0.5f, 0.05f);
    EXPECT_EQ(MarkerAlpha(first, 1), 0.0f);
    Steps(42);
    EXPECT_EQ(MarkerAlpha(first, 0), 1.0f);
    EXPECT_NEAR(MarkerAlpha(first, 1), 0.5f, 0.05f);
    EXPECT_FALSE(hint->IsLunched);
    // Once the fade is over the dots flow (the pen rests at the start).
    Steps(24);
    EXPECT_TRUE(hint->Enabled);
    EXPECT_TRUE(hint->IsLunched);
    EXPECT_EQ(hint->HintPoints.size(), static_cast<size_t>(hint->CountHintPoints));

    // The child traces: the dots go and the markers hide; the pattern grows.
    TracingBot* bot = AddBot(3);
    ASSERT_GE(StepUntil([&] { return pen->T > 0.1f; }, 300), 0);
    EXPECT_FALSE(hint->IsLunched);
    EXPECT_EQ(MarkerAlpha(first, 0), 0.0f);
    WritingPattern* pattern = task->WritingPatterns[0].Get();
    const int early = GrownParts(pattern);
    EXPECT_GT(early, 0);
    EXPECT_GT(asked, 0);
    ASSERT_GE(StepUntil([&] { return task->IndexCurrentCurve == 1; }, 600), 0);
    EXPECT_EQ(GrownParts(pattern), static_cast<int>(pattern->PatternParts.size()));
    EXPECT_GT(GrownParts(pattern), early);
    ASSERT_TRUE(player->EffectsChannel()->GetClip());
    EXPECT_EQ(player->EffectsChannel()->GetClip()->GetName().rfind("A_grass_trace", 0), 0u)
        << player->EffectsChannel()->GetClip()->GetName();
    // A later stroke: dots at once, both markers fully shown (no fade).
    ASSERT_GE(StepUntil([&] { return hint->IsLunched; }, 2), 0);
    EXPECT_EQ(MarkerAlpha(task->Curves[1].Get(), 0), 1.0f);
    EXPECT_EQ(MarkerAlpha(task->Curves[1].Get(), 1), 1.0f);
    EXPECT_TRUE(task->Curves[1]->GetEntity()->ActiveSelf());
    EXPECT_FALSE(first->GetEntity()->ActiveSelf());

    // The last stroke's end: the pen goes, the letter shrinks to 1 over 0.5 s.
    ASSERT_GE(StepUntil([&] { return !task->IsTracing(); }, 1200), 0);
    EXPECT_EQ(bot->StrokeTries(), (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(pen->GetEntity()->ActiveSelf());
    Steps(15);
    EXPECT_NEAR(task->GetTransform()->GetLocalScale().x, 1.25f, 0.03f);
    EXPECT_FALSE(task->WordController->LetterSprites.empty());
    const Vector3 before = task->WritingPatterns[0]->GetTransform()->GetPosition();
    Steps(17);
    EXPECT_EQ(task->GetTransform()->GetLocalScale(), (Vector3{1, 1, 1}));

    // The pieces fly into the name's first letter in 0.3 s and shrink to 0.2.
    const Vector3 target = task->WordController->LetterSprites[0]->GetTransform()->GetPosition();
    Steps(19);
    for (auto& p : task->WritingPatterns) {
        EXPECT_LT(Vector3::Distance(p->GetTransform()->GetPosition(), target), 0.01f);
        EXPECT_NEAR(p->GetTransform()->GetLocalScale().x, 0.2f, 1e-4f);
    }
    EXPECT_GT(Vector3::Distance(before, target), 0.1f);
    // After 1 s the first letter fades in over 0.8 s.
    EXPECT_EQ(task->WordController->LetterSprites[0]->color.a, 0.0f);
    Steps(64);
    EXPECT_NEAR(task->WordController->LetterSprites[0]->color.a, 0.5f, 0.1f);
    EXPECT_EQ(completions, 0);

    // The name animation ends with the voice-overs and their length, once.
    ASSERT_GE(StepUntil([&] { return completions > 0; }, 60 * 8), 0);
    const double expected = player->GetSoundDuration("VoiceOvers.LetterNames/A").TotalSeconds() +
                            player->GetSoundDuration("VoiceOvers.AnimalNames/A").TotalSeconds() +
                            2 * MediaPlayer::VoiceOverGapSeconds;
    EXPECT_NEAR(completedAfter.TotalSeconds(), expected, 1e-3);
    EXPECT_GT(completedAfter.TotalSeconds(), 1.5);
    Steps(120);
    EXPECT_EQ(completions, 1);
}

TEST_F(LetterTaskTest, ZIsSaidAsTheDeviceSaysIt) {
    struct Case {
        const char* language;
        const char* country;
        const char* key;
    };
    bool firstCase = true;
    for (const Case& c :
         {Case{"en", "US", "Z_us"}, Case{"en", "GB", "Z_british"}, Case{"de", "US", "Z_british"}}) {
        SCOPED_TRACE(std::string(c.language) + "-" + c.country);
        if (!firstCase) {
            TearDown();
            SetUp();
        }
        firstCase = false;
        bridge->language = c.language;
        bridge->country = c.country;
        LetterTask* task = Load("Z");
        ASSERT_NE(task, nullptr);
        Start(task, "ZEBRA");
        AddBot(1);
        ASSERT_GE(StepUntil([&] { return completions > 0; }, 60 * 20), 0);
        const std::string key = c.key;
        EXPECT_EQ(player->NameSoundMap.count("VoiceOvers.LetterNames/" + key), 1u);
        EXPECT_EQ(player->NameSoundMap.count("VoiceOvers.AnimalNames/" + key), 1u);
        const double expected =
            player->GetSoundDuration("VoiceOvers.LetterNames/" + key).TotalSeconds() +
            player->GetSoundDuration("VoiceOvers.AnimalNames/" + key).TotalSeconds() + 1.0;
        EXPECT_NEAR(completedAfter.TotalSeconds(), expected, 1e-3);
    }
}

TEST_F(LetterTaskTest, LiftedAt96PercentTheStrokeSlidesBackAndIsTracedAgain) {
    LetterTask* task = Load("L");
    ASSERT_NE(task, nullptr);
    Start(task, "LLAMA");
    TracingBot* bot = AddBot(4);
    bot->LiftEarlyAt = 0.96f;
    bot->Lead = 0.004f;
    ASSERT_GE(StepUntil([&] { return pen->T >= 0.96f; }, 60 * 10), 0);
    const float top = pen->T;
    EXPECT_LT(top, DragablePoint::PercentsForFinish);
    Steps(10);
    EXPECT_LT(pen->T, top);  // sliding back, the stroke not taken
    EXPECT_EQ(task->IndexCurrentCurve, 0);
    ASSERT_GE(StepUntil([&] { return task->IndexCurrentCurve == 1; }, 60 * 10), 0);
    ASSERT_GE(StepUntil([&] { return !task->IsTracing(); }, 60 * 10), 0);
    Step();
    EXPECT_EQ(bot->StrokeTries(), std::vector<int>(task->Curves.size(), 2));
}

// Every set's: the capitals, the small letters and the numbers, frame by frame.
TEST_F(LetterTaskTest, EveryLetterIsTracedAtTheFirstTryOfEveryStroke) {
    std::vector<std::string> ids;
    for (LetterSetKind set : LetterSet::All)
        for (int i = 0; i < LetterSet::Size(set); ++i)
            ids.push_back(LetterSet::IdAt(set, i));
    for (const std::string& id : ids) {
        for (uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE("letter " + id + ", seed " + std::to_string(seed));
            TearDown();
            SetUp();
            LetterTask* task = Load(id);
            ASSERT_NE(task, nullptr);
            Start(task, LetterSet::TaskName(id));
            TracingBot* bot = AddBot(seed);
            const int frames = StepUntil([&] { return !task->IsTracing(); }, 60 * 60);
            Step();
            EXPECT_GE(frames, 0) << "stuck on stroke " << task->IndexCurrentCurve + 1 << " at T "
                                 << pen->T;
            EXPECT_EQ(bot->StrokeTries(), std::vector<int>(task->Curves.size(), 1));
        }
    }
}

// Bad designer data: one clear line naming the letter and the field; nothing thrown.
TEST_F(LetterTaskTest, BadLetterObjectsLogTheLetterAndFieldAndLeaveThePageUsable) {
    struct Case {
        const char* what;
        const char* field;
        void (*spoil)(LetterTask*);
        bool traceable;
    };
    const Case cases[] = {
        {"no curves", "Curves", [](LetterTask* t) { t->Curves.clear(); }, false},
        {"fewer patterns", "WritingPatterns", [](LetterTask* t) { t->WritingPatterns.pop_back(); },
         true},
        {"no picture", "LetterSprite", [](LetterTask* t) { t->LetterSprite = nullptr; }, true},
        {"no word", "WordController", [](LetterTask* t) { t->WordController = nullptr; }, true},
    };
    bool firstCase = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!firstCase) {
            TearDown();
            SetUp();
        }
        firstCase = false;
        LetterTask* task = Load("E");
        ASSERT_NE(task, nullptr);
        c.spoil(task);
        LogCapture log;
        EXPECT_NO_THROW(Start(task, "EAGLE"));
        EXPECT_TRUE(log.ContainsFragment(std::string("LetterTask E: ") + c.field));
        AddBot(1);
        EXPECT_NO_THROW(StepUntil([&] { return completions > 0; }, 60 * 30));
        EXPECT_EQ(completions, c.traceable ? 1 : 0);
        if (!c.traceable) {
            EXPECT_FALSE(pen->GetEntity()->ActiveSelf());
        }
    }
}

// A stroke point far off (2147483647 in the letter's file) makes a stroke billions of
// units long: its hint dots are held to a count the screen can show.
TEST_F(LetterTaskTest, AStrokeFromADamagedFileGetsABoundedNumberOfHintDots) {
    LetterTask* task = Load("E");
    ASSERT_NE(task, nullptr);
    BezierCurve* curve = task->Curves[0].Get();
    ASSERT_GE(curve->points.size(), 2u);
    curve->points[1]->GetTransform()->SetLocalPosition({2147483647.0f, 0, 0});
    curve->SetDirty();
    Start(task, "EAGLE");
    Steps(2);
    EXPECT_EQ(hint->CountHintPoints, LetterTask::MaxHintPoints);
}

TEST_F(LetterTaskTest, GrowingInThenLeavingThePageMidwayRaisesNothing) {
    LetterTask* task = Load("O");
    ASSERT_NE(task, nullptr);
    Start(task, "OSTRICH", true);
    EXPECT_FALSE(task->IsTracing());
    Steps(90);
    const float mid = task->GetTransform()->GetLocalScale().x;
    EXPECT_GT(mid, 1.0f);
    Steps(95);
    EXPECT_TRUE(task->IsTracing());
    EXPECT_NEAR(task->GetTransform()->GetLocalScale().x, 1.5f, 1e-4f);
    AddBot(2);
    ASSERT_GE(StepUntil([&] { return !task->IsTracing(); }, 60 * 20), 0);
    Steps(50);  // the pieces have flown; the name is being built
    task->StopAll();
    Steps(60 * 8);
    EXPECT_EQ(completions, 0);
}

// The page loads the next letter and starts it in the frame it drops the last one (whose
// destruction waits for the frame's end): the pen serves the new letter only.
TEST_F(LetterTaskTest, TheNextLetterTakesThePenOverBeforeTheLastIsGone) {
    LetterTask* first = Load("T");
    ASSERT_NE(first, nullptr);
    Start(first, "TIGER");
    Steps(5);
    Destroy(first->GetEntity());
    LetterTask* next = Load("U");
    ASSERT_NE(next, nullptr);
    Start(next, "URCHIN");
    Step();
    AddBot(6);
    ASSERT_GE(StepUntil([&] { return completions > 0; }, 60 * 20), 0);
    EXPECT_EQ(next->IndexCurrentCurve, static_cast<int>(next->Curves.size()));
}

// The parents' easy-tracing switch reaches the pen at each stroke.
TEST_F(LetterTaskTest, TheStoredEasyTracingSwitchSetsThePensEasyMode) {
    auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
    ASSERT_TRUE(app && app->AppOptions);
    app->AppOptions->SetEasyTracing(true);
    pen->EasyMode = false;
    LetterTask* task = Load("A");
    ASSERT_NE(task, nullptr);
    Start(task, "ANTELOPE");
    Step();
    EXPECT_TRUE(pen->EasyMode);
    app->AppOptions->SetEasyTracing(false);
    AddBot(3);
    ASSERT_GE(StepUntil([&] { return task->IndexCurrentCurve == 1; }, 60 * 10), 0);
    EXPECT_FALSE(pen->EasyMode);
}

}  // namespace
}  // namespace tw::test
