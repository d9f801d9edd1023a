#pragma once
// The game page's share of a letter, on the shipped assets: a 1024 x 768 screen under
// the game's camera (orthographic size 5), the pointer reporter over the whole screen,
// the shared pen (the game's defaults) and hint, the game's media player, the default
// task manager and a native bridge whose language and country a test sets. A letter
// object "Prefabs/Patterns/X" is loaded and started as the page does, and a tracing bot
// can trace it. 60 frames a second.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "audio/MediaPlayer.h"
#include "game/BezierCurve.h"
#include "game/CurveHint.h"
#include "game/DefaultGameTasksManager.h"
#include "game/DragablePoint.h"
#include "game/LetterTask.h"
#include "game/PointOnCurve.h"
#include "game/TracingBot.h"
#include "platform/assets/AssetStore.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "promotion/DefaultNativePlugin.h"
#include "support/StrokeFixture.h"

namespace tw::test {

// The neutral bridge with the language and country a test sets.
class FakeBridge : public DefaultNativePlugin {
public:
    std::string language = "en", country = "US";
    std::string Country() override { return country; }
    std::string Language() override { return language; }
};

class LetterFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        EntryPointBase::ResetRegistryForTests();
        EngineOptions o;  // the shipped assets folder
        o.randomSeed = 7;
        o.fixedDeltaTime = static_cast<float>(kFrame);
        o.screenWidth = 1024;
        o.screenHeight = 768;
        engine = std::make_unique<Engine>(o);
        Entity* root = Entity::Create("Application");
        // The application makes the game's media player, as at start-up.
        player = root->AddComponent<Application>()->AppMediaPlayer;
        ASSERT_NE(player, nullptr);
        bridge = std::make_shared<FakeBridge>();
        completions = 0;
        completedAfter = {};

        Entity* cam = Entity::Create("Camera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 5;
        auto* reporter = FullScreenReporter();
        Entity* candidate = Entity::Create("Candidate");
        candidate->SetActive(false);
        candidate->AddComponent<PossiblePointOnCurve>();
        pen = Entity::Create("Pen")->AddComponent<DragablePoint>();
        pen->PossiblePointOnCurveTemplate = candidate;
        pen->View = Entity::Create("PenView", pen->GetEntity())->GetTransform();
        pen->PointerManipulationReporter = reporter;
        Entity* dot = Entity::Create("HintDot");
        dot->SetActive(false);
        dot->AddComponent<PossiblePointOnCurve>();
        hint = Entity::Create("Hint")->AddComponent<CurveHint>();
        hint->HintPointViewTemplate = dot;
        tasks = Engine::Current().Assets().Load<DefaultGameTasksManager>("TasksManagers/Default");
        Step();
    }
    void TearDown() override {
        EntryPointBase::ResetRegistryForTests();
        player.reset();
        engine.reset();
    }

    void Step() { engine->Step(kFrame); }
    void Steps(int n) { engine->StepFrames(n, kFrame); }

    // Frames stepped until `done` holds (at most `limit`); -1 when it never did.
    template <class F>
    int StepUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Step();
        }
        return done() ? limit : -1;
    }

    // Loads and starts "Prefabs/Patterns/<letter>" (nullptr when it does not load).
    LetterTask* Load(const std::string& letter) {
        const Template* t = Engine::Current().Assets().Load<Template>("Prefabs/Patterns/" + letter);
        if (!t) return nullptr;
        Entity* e = Instantiate(t);
        return e ? e->GetComponent<LetterTask>() : nullptr;
    }
    void Start(LetterTask* task, const std::string& name, bool animate = false) {
        task->NativePlugin = bridge;
        task->OnCompleteAction.Add(task, [this](TimeSpan d) {
            ++completions;
            completedAfter = d;
        });
        task->InitPattern(tasks.Get());
        task->InitTask(pen, hint, name, animate, nullptr);
    }
    TracingBot* AddBot(uint32_t seed) {
        auto* bot = Entity::Create("Bot")->AddComponent<TracingBot>();
        bot->Seed = seed;
        bot->Pen = pen;
        return bot;
    }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<MediaPlayer> player;
    std::shared_ptr<FakeBridge> bridge;
    Ref<DefaultGameTasksManager> tasks;
    DragablePoint* pen = nullptr;
    CurveHint* hint = nullptr;
    int completions = 0;
    TimeSpan completedAfter;
};

}  // namespace tw::test
