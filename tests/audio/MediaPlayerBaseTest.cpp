// The framework's sound player: the name cache, sound lines heard in the output, the
// mute flag, line handles, sounds that fail to load; and UIPlaySound's triggers.

#include <gtest/gtest.h>

#include "app/EntryPointBase.h"
#include "audio/MediaPlayerBase.h"
#include "audio/UIPlaySound.h"
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/display/Input.h"
#include "platform/display/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UIImage.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "support/AudioListen.h"

namespace tw::test {
namespace {

// Plays generated tones through the sound player and checks both its bookkeeping and the samples
// that reach the output. The fixture writes three tones of different lengths, puts the player on a
// root entity and registers it in EntryPointBase, where UIPlaySound finds it. Tests start sounds,
// run the engine to a point in time, then take the recorded output and search it for onsets and
// peaks, with Frame turning seconds into sample positions. Player itself only adds a view of how
// many sound lines are listed.
class Player final : public MediaPlayerBase {
public:
    Player(Ref<Entity> root, std::string soundsPath)
        : MediaPlayerBase(std::move(root), std::move(soundsPath)) {}
    size_t Lines() const { return _soundLines.size(); }
};

class MediaPlayerBaseTest : public AudioEngineTest {
protected:
    void SetUp() override {
        AudioEngineTest::SetUp();
        EntryPointBase::ResetRegistryForTests();
        WriteTone("one", 1.0, 400.0);
        WriteTone("two", 2.0, 800.0);
        WriteTone("half", 0.5, 1600.0);
        root_ = Entity::Create("Application");
        player_ = std::make_shared<Player>(root_, "Sounds/");
        EntryPointBase::MediaPlayer = player_;
    }
    // The fixture and the registry share ownership of the player, so both let go of it before the
    // engine and its audio go down.
    void TearDown() override {
        player_.reset();
        EntryPointBase::ResetRegistryForTests();
        AudioEngineTest::TearDown();
    }
    // Sources taken away by the player leave this count with the next step, so tests step before
    // they ask.
    size_t SourcesOnRoot() const { return root_->GetComponents<AudioSource>().size(); }

    Entity* root_ = nullptr;
    std::shared_ptr<Player> player_;
};

TEST_F(MediaPlayerBaseTest, ASoundLineStartsEachSoundAfterTheOnesBeforeAndAGap) {
    Step();
    // The line's times count from this moment, so the expected onsets are t0 plus an offset.
    const double t0 = E().GetTime().unscaledTime;
    const auto line = player_->PlaySoundsLine({"one", "two", "half"});
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, (std::vector<std::string>{"one", "two", "half"}));
    // The last sound starts at 4.0 s and ends at 4.5 s, so 4.7 s records it whole.
    RunUntil(t0 + 4.7, 1.0 / 60.0);
    const AudioData heard = Listen();
    // Starts at 0, 1.5 and 4.0 s; each plays its whole length, then silence.
    const double starts[] = {0.0, 1.5, 4.0};
    // Each start is the previous start, plus that sound's length, plus a gap of 0.5 s: 0 + 1.0 +
    // 0.5 = 1.5, then 1.5 + 2.0 + 0.5 = 4.0.
    const double lengths[] = {1.0, 2.0, 0.5};
    int64_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const int64_t onset = FindOnset(heard, from);
        EXPECT_LE(std::abs(onset - Frame(t0 + starts[i])), Frame(0.001)) << i;
        // Everything between the end of the previous sound and this onset has to be exactly
        // silent, which proves the gap.
        EXPECT_EQ(Peak(heard, from, onset), 0.0f) << i;
        // The last 100 samples must still be loud, so a sound cut short by the next one would
        // fail.
        EXPECT_GT(Peak(heard, onset + Frame(lengths[i]) - 100, onset + Frame(lengths[i])), 0.4f)
            << i;
        // The search goes on one sample after the end of this tone, or its own tail would be taken
        // for the next onset.
        from = onset + Frame(lengths[i]) + 1;
    }
    EXPECT_EQ(player_->NameSoundMap.size(), 3u);
}

TEST_F(MediaPlayerBaseTest, ReleasingSoundsByPrefixFreesTheirSourcesAndClips) {
    player_->PlaySound("one", false);
    player_->PlaySound("two", false);
    player_->PlaySound("half", false);
    Step();
    ASSERT_NE(E().Assets().FindLoaded("Sounds/one", AudioClip::StaticType()), nullptr);
    // "o" begins "one" but only ends "two", so a match anywhere in the name would wrongly free
    // both.
    player_->ReleaseSounds("o");
    // Releasing lets go of the clip; the sweep then removes it from the store because nothing uses
    // it any more.
    E().Assets().UnloadUnusedAssets();
    Step();
    EXPECT_FALSE(player_->NameSoundMap.contains("one"));
    EXPECT_TRUE(player_->NameSoundMap.contains("two"));
    EXPECT_EQ(SourcesOnRoot(), 2u);
    EXPECT_EQ(E().Assets().FindLoaded("Sounds/one", AudioClip::StaticType()), nullptr);
    EXPECT_NE(E().Assets().FindLoaded("Sounds/two", AudioClip::StaticType()), nullptr);
    player_->PlaySound("one", false);  // loads again
    EXPECT_TRUE(player_->NameSoundMap["one"]->IsPlaying());
}

TEST_F(MediaPlayerBaseTest, OneSourcePerNameAndPlayingAgainRestarts) {
    player_->PlaySound("two");
    RunUntil(0.5);
    player_->PlaySound("half", false);  // keeps "two" going
    EXPECT_TRUE(player_->NameSoundMap["two"]->IsPlaying());
    player_->PlaySound("two");  // stops the others, restarts itself
    EXPECT_FALSE(player_->NameSoundMap["half"]->IsPlaying());
    Step();
    // One frame after the restart the position is 1/60 s. Had the sound gone on from before, it
    // would stand past 0.5 s.
    EXPECT_NEAR(player_->NameSoundMap["two"]->GetTime(), 1.0f / 60.0f, 1e-4f);
    EXPECT_EQ(SourcesOnRoot(), 2u);
    EXPECT_EQ(player_->NameSoundMap.size(), 2u);

    // A clip in memory is cached under its own name; looping is the caller's choice.
    auto* clip = AudioClip::Create("beep", Tone(0.2));
    // The first flag leaves the other sounds playing, the second turns looping on.
    player_->PlaySound(Ref<AudioClip>(clip), false, true);
    Ref<AudioSource> beep = player_->NameSoundMap["beep"];
    ASSERT_TRUE(beep);
    EXPECT_TRUE(beep->GetLoop());
    EXPECT_EQ(player_->GetSoundDuration(beep), TimeSpan::FromSeconds(0.2f));
    // "one" has not been played in this test, so asking for its length by name has to load it.
    EXPECT_EQ(player_->GetSoundDuration("one"), TimeSpan::FromSeconds(1.0));
}

TEST_F(MediaPlayerBaseTest, WhileMutedNothingStartsAndStopAllSoundsStillStops) {
    player_->PlaySound("one", false);
    player_->PlaySound("two", false);
    player_->PlaySoundsLine({"half"});
    RunUntil(0.2);
    // Stops the single sounds and also drops the line from the list, so none of its sounds can
    // start later.
    player_->StopAllSounds();
    EXPECT_FALSE(player_->NameSoundMap["one"]->IsPlaying());
    EXPECT_FALSE(player_->NameSoundMap["two"]->IsPlaying());
    EXPECT_EQ(player_->Lines(), 0u);
    const double stopped = E().GetTime().unscaledTime;

    RunUntil(0.3);
    player_->PlaySound("one", false);
    RunUntil(0.4);
    player_->SetIsMuted(true);  // stops what plays
    EXPECT_FALSE(player_->NameSoundMap["one"]->IsPlaying());
    const double muted = E().GetTime().unscaledTime;
    // Three ways to start a sound while muted: at once, after a delay and as a line. The delayed
    // one would fall due at about 0.7 s, after the mute has ended, and must still not be heard.
    player_->PlaySound("two");
    player_->DeferredSoundPlay("half", 0.3f);
    player_->PlaySoundsLine({"one", "two"});
    RunUntil(0.6);
    player_->SetIsMuted(false);  // what was skipped stays skipped
    RunUntil(1.5);
    // All three names were loaded before the mute, so each has a source here. For a name not in
    // the map, the brackets would add an empty entry.
    for (const char* name : {"one", "two", "half"})
        EXPECT_FALSE(player_->NameSoundMap[name]->IsPlaying()) << name;

    const AudioData heard = Listen();
    // Several tones at once add up to more than 0.9, which shows that they really played before
    // the stop.
    EXPECT_GT(Peak(heard, 0, Frame(stopped)), 0.9f);
    // The 240 samples leave the output room to fall silent after the stop. The window ends at 0.3
    // s, where "one" is started again.
    EXPECT_EQ(Peak(heard, Frame(stopped) + 240, Frame(0.3)), 0.0f);
    EXPECT_EQ(Peak(heard, Frame(muted) + 240, Frame(1.5)), 0.0f);
}

TEST_F(MediaPlayerBaseTest, OnlyTheLineItselfStopsALine) {
    const auto line = player_->PlaySoundsLine({"one", "two"});
    // Equal names in a different object: a line is known by its handle, not by its content.
    const auto lookalike = std::make_shared<const std::vector<std::string>>(*line);
    RunUntil(0.5);
    player_->StopSoundsLine(lookalike);
    EXPECT_TRUE(player_->NameSoundMap["one"]->IsPlaying());
    EXPECT_EQ(player_->Lines(), 1u);
    player_->StopSoundsLine(line);
    EXPECT_FALSE(player_->NameSoundMap["one"]->IsPlaying());
    EXPECT_FALSE(player_->NameSoundMap["two"]->IsPlaying());  // its delayed start is gone too
    EXPECT_EQ(player_->Lines(), 0u);
    // A handle that was already stopped, and a null one, are accepted and change nothing.
    player_->StopSoundsLine(line);  // once only
    player_->StopSoundsLine(nullptr);
    // Lines stay listed after they finish by themselves.
    player_->PlaySoundsLine({"half"});
    RunUntil(2.0);
    EXPECT_EQ(player_->Lines(), 1u);
}

TEST_F(MediaPlayerBaseTest, ASoundThatFailsToLoadIsSilentAndLoadsLaterOnce) {
    LogCapture log;
    player_->PlaySound("ghost");
    // A failed load still leaves a source under the name, without a clip, so later calls find an
    // entry there.
    ASSERT_TRUE(player_->NameSoundMap.contains("ghost"));
    EXPECT_FALSE(player_->NameSoundMap["ghost"]->GetClip());
    EXPECT_FALSE(player_->NameSoundMap["ghost"]->IsPlaying());
    EXPECT_TRUE(log.Contains("MediaPlayer: no sound at \"Sounds/ghost\"", LogLevel::Warning));
    EXPECT_EQ(player_->GetSoundDuration("ghost"), TimeSpan::Zero());

    // In a line it takes no time: the next sound starts after the gap alone.
    const double t0 = E().GetTime().unscaledTime;
    player_->PlaySoundsLine({"ghost", "half"});
    RunUntil(1.0);
    // The missing sound counts as 0 s long, so "half" comes at 0 + 0.5 s, give or take one sample.
    EXPECT_LE(std::abs(FindOnset(Listen()) - Frame(t0 + 0.5)), 1);

    // Once the file exists the next load finds it, on a new source that replaces the
    // silent one.
    WriteTone("ghost", 0.3);
    // Holds on to the old source to see it destroyed once the new one has taken its place.
    Ref<AudioSource> silent = player_->NameSoundMap["ghost"];
    Ref<AudioSource> found = player_->LoadSound("ghost");
    ASSERT_TRUE(found && found->GetClip());
    EXPECT_EQ(player_->NameSoundMap["ghost"], found);
    Step();
    EXPECT_FALSE(silent);
    EXPECT_EQ(SourcesOnRoot(), 2u);  // "half" and "ghost"
}

TEST_F(MediaPlayerBaseTest, DelayedPlaysBySecondsAndMilliseconds) {
    // The argument's type chooses the unit: the integer 250 is milliseconds, or 0.25 s, while 0.6f
    // is seconds. Written as 250.0f it would mean 250 seconds.
    player_->DeferredSoundPlay("one", 250);           // ms; stops the others
    player_->DeferredSoundPlay("half", 0.6f, false);  // s
    // A source waiting for its delayed start already counts as playing.
    EXPECT_TRUE(player_->NameSoundMap["one"]->IsPlaying());
    RunUntil(1.0);
    const AudioData heard = Listen();
    const int64_t first = FindOnset(heard);
    EXPECT_EQ(first, Frame(0.25));
    // One tone alone stays below 0.9 and only the two together exceed it. So the search passes
    // over "one", which sounds from 0.25 to 1.25 s, and stops where "half" joins it.
    EXPECT_EQ(FindOnset(heard, first + 1, 0.9f), Frame(0.6));  // both together from 0.6 s
    player_->DeferredSoundPlay("two", 0.5f);  // the two-argument form stops the others
    EXPECT_FALSE(player_->NameSoundMap["one"]->IsPlaying());
}

TEST_F(MediaPlayerBaseTest, ClearDestroysTheSourcesAndForgetsEverything) {
    player_->PlaySound("one");
    player_->PlaySoundsLine({"two"});
    Ref<AudioSource> one = player_->NameSoundMap["one"];
    player_->Clear();
    // The source is gone as soon as Clear returns, without a step in between.
    EXPECT_FALSE(one);
    EXPECT_TRUE(player_->NameSoundMap.empty());
    EXPECT_EQ(player_->Lines(), 0u);
    Step();
    EXPECT_EQ(SourcesOnRoot(), 0u);
    EXPECT_EQ(E().Assets().FindLoaded("Sounds/one", AudioClip::StaticType()), nullptr);  // released
}

TEST_F(MediaPlayerBaseTest, UIPlaySoundPlaysOnItsTriggerOnly) {
    auto* clip = AudioClip::Create("tap", Tone(0.2));
    struct Case {
        Trigger trigger;
        void (UIPlaySound::*plays)();
    };
    // Pairs each trigger with the pointer method that should answer to it. The loops below try
    // every method against every trigger, 25 pairs, of which the 5 matching ones play.
    const Case cases[] = {{Trigger::OnClick, &UIPlaySound::OnPointerClick},
                          {Trigger::OnPress, &UIPlaySound::OnPointerDown},
                          {Trigger::OnRelease, &UIPlaySound::OnPointerUp},
                          {Trigger::OnMouseOut, &UIPlaySound::OnPointerExit},
                          {Trigger::OnMouseOver, &UIPlaySound::OnPointerEnter}};
    auto* button = Entity::Create("Button")->AddComponent<UIPlaySound>();
    EXPECT_EQ(button->trigger, Trigger::OnPress);
    button->audioClip = clip;
    LogCapture log;
    for (const Case& c : cases) {
        button->trigger = c.trigger;
        for (const Case& hook : cases) {
            // Each pair starts afresh: a "tap" left from the pair before is silenced, "one" plays
            // so that its stopping can be seen, and the log is emptied.
            player_->StopAllSounds();
            player_->PlaySound("one", false);
            log.Clear();
            (button->*hook.plays)();
            // The name is looked up first, because the brackets would add an empty entry for a
            // sound that has not been played yet.
            const bool played =
                player_->NameSoundMap.contains("tap") && player_->NameSoundMap["tap"]->IsPlaying();
            // Both references point into the same array, so equal addresses mean the same row: the
            // method belongs to the trigger that is set.
            EXPECT_EQ(played, &hook == &c)
                << static_cast<int>(c.trigger) << " / " << static_cast<int>(hook.trigger);
            EXPECT_EQ(log.Contains("Play sound", LogLevel::Info), &hook == &c);
            if (played) {
                EXPECT_FALSE(player_->NameSoundMap["one"]->IsPlaying());  // the others stop
            }
        }
    }
}

TEST_F(MediaPlayerBaseTest, UIPlaySoundHearsTheControlsPointerEvents) {
    auto* clip = AudioClip::Create("tap", Tone(0.2));
    Entity* canvas = Entity::Create("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    Entity* button = Entity::Create("Button", canvas, true);
    button->GetRectTransform()->SetSizeDelta({200, 200});  // centred on the screen
    button->AddComponent<UIImage>();
    auto* sound = button->AddComponent<UIPlaySound>();
    sound->audioClip = clip;
    // A frame passes before the touch, so the canvas and button are in place when it comes.
    Step();
    LogCapture log;
    // The button is 200 by 200 around the screen's centre, so this point hits it at any screen
    // size.
    const Vector2 centre{Screen::Width() / 2.0f, Screen::Height() / 2.0f};
    // Touching down is enough, since the trigger is left at its default, OnPress. Here the sound
    // is reached through the input events, not by calling the method directly.
    Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, centre));
    Step();
    EXPECT_TRUE(log.Contains("Play sound", LogLevel::Info));
    EXPECT_TRUE(player_->NameSoundMap.contains("tap") && player_->NameSoundMap["tap"]->IsPlaying());
}

}  // namespace
}  // namespace tw::test
