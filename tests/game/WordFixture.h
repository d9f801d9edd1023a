#pragma once
// A headless engine on the shipped assets (the word-letter sheet, the style assets and
// their sounds) stepped at 64 frames a second with one fixed step per frame, so every
// time in a test is an exact number of frames. An entry component carries the name
// animations' storyboards; a media player records every sound it is asked to play with
// the frame it was asked in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "audio/MediaPlayerBase.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Time.h"

namespace tw::test {

class RecordingPlayer : public MediaPlayerBase {
public:
    struct Play {
        int64_t frame;
        std::string name;
    };
    explicit RecordingPlayer(Ref<Entity> root) : MediaPlayerBase(std::move(root), "Sounds/") {}

    using MediaPlayerBase::PlaySound;
    void PlaySound(const std::string& name, bool isStopAllSounds, bool isLooped) override {
        plays.push_back({Time::FrameCount(), name});
        MediaPlayerBase::PlaySound(name, isStopAllSounds, isLooped);
    }

    std::vector<Play> plays;
};

class WordFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64.0;

    void SetUp() override {
        EntryPointBase::ResetRegistryForTests();
        EngineOptions o;  // the shipped assets folder
        o.randomSeed = 7;
        o.fixedDeltaTime = static_cast<float>(kFrame);
        engine = std::make_unique<Engine>(o);
        Entity* root = Entity::Create("Application");
        root->AddComponent<Application>();
        player = std::make_shared<RecordingPlayer>(root);
        EntryPointBase::MediaPlayer = player;
    }
    void TearDown() override {
        EntryPointBase::ResetRegistryForTests();
        player.reset();
        engine.reset();
    }

    void Step() { engine->Step(kFrame); }
    void Steps(int n) { engine->StepFrames(n, kFrame); }
    // Frames stepped since `frame` (a Time::FrameCount taken between frames).
    static int64_t Since(int64_t frame) { return Time::FrameCount() - frame; }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<RecordingPlayer> player;
};

}  // namespace tw::test
