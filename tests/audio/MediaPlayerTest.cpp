// The game's sound player: voice-over sequences, tracing variants, the music channel's
// cross-fades and their cancelling, the mute switches and the options they write,
// clips that fail to load, and the click sound.

#include <gtest/gtest.h>

#include "animation/Storyboard.h"
#include "app/Application.h"
#include "audio/ClickSound.h"
#include "audio/MediaPlayer.h"
#include "audio/SoundNames.h"
#include "menu/OptionsProvider.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/scene/Entity.h"
#include "platform/system/Preferences.h"
#include "support/AudioListen.h"

namespace tw::test {
namespace {

// Plays generated tones through the game's sound player and checks it from two sides: what its
// channels report, and what can be heard in the captured output. The fixture registers the options
// first, because the mute switches write to them, and makes the player at its first use, after a
// test has written its own tones. RunUntil moves the clock to an absolute time, counted from the
// engine's start, and Listen returns the sound so far, indexed through Frame(seconds). Names for
// which no tone is written serve as the clips that fail to load.
class MediaPlayerTest : public AudioEngineTest {
protected:
    // The registry is cleared before the options are put into it; the other way round they would
    // be lost. The music and two ambiences get their tones here, each of 2 seconds and with its
    // own pitch.
    void SetUp() override {
        AudioEngineTest::SetUp();
        EntryPointBase::ResetRegistryForTests();
        options_ = std::make_shared<OptionsProvider>();
        EntryPointBase::Options = options_;
        WriteTone("MainMusic", 2.0, 300.0);
        WriteTone("Ambiance/meadow_ambiance", 2.0, 500.0);
        WriteTone("Ambiance/river_ambiance", 2.0, 700.0);
        root_ = Entity::Create("Application");
    }
    // The player goes first, while the engine that its sources belong to is still up.
    void TearDown() override {
        player_.reset();
        EntryPointBase::ResetRegistryForTests();
        AudioEngineTest::TearDown();
    }
    // Made on demand, so a test can write its tones beforehand, or put a player of its own into
    // player_ as the click test does.
    MediaPlayer& Player() {
        if (!player_) player_ = std::make_shared<MediaPlayer>(root_, "Sounds/");
        return *player_;
    }
    // Gives "" both for a missing source and for a source without a clip. The name is the last
    // part of the path: "Effects/Tracing/C_trace1" is seen as "C_trace1".
    std::string ClipOn(const Ref<AudioSource>& s) const {
        return s && s->GetClip() ? s->GetClip()->GetName() : "";
    }

    std::shared_ptr<OptionsProvider> options_;
    Entity* root_ = nullptr;
    std::shared_ptr<MediaPlayer> player_;
};

TEST_F(MediaPlayerTest, AVoiceOverSequenceReturnsItsLengthWithTheGaps) {
    WriteTone("Letters/C", 1.2, 600.0);
    WriteTone("Animals/Cat", 0.8, 900.0);
    const double t0 = E().GetTime().unscaledTime;
    const TimeSpan total = Player().PlaySoundsLine({"Letters/C", "Animals/Cat"});
    // Each clip is followed by a gap of 0.5 seconds, the last one too: 1.2 + 0.5 + 0.8 + 0.5 =
    // 3.0.
    EXPECT_NEAR(total.TotalSeconds(), 3.0, 1e-6);
    RunUntil(3.0);
    const AudioData heard = Listen();
    const int64_t first = FindOnset(heard);
    // The search starts one frame past the end of the first clip, so that its own sound is not
    // taken for the second. The second is due at 1.2 + 0.5 = 1.7 seconds after t0.
    const int64_t second = FindOnset(heard, first + Frame(1.2) + 1);
    EXPECT_LE(std::abs(first - Frame(t0)), Frame(0.001));
    EXPECT_LE(std::abs(second - Frame(t0 + 1.7)), Frame(0.001));
    // Exactly zero: nothing at all may sound in the gap.
    EXPECT_EQ(Peak(heard, first + Frame(1.2) + 1, second), 0.0f);

    // A voice-over that fails to load counts only its gap, and is tried again next time.
    const TimeSpan withMissing = Player().PlaySoundsLine({"Letters/Q", "Animals/Cat"});
    EXPECT_NEAR(withMissing.TotalSeconds(), 0.5 + 0.8 + 0.5, 1e-6);
    // The same name loads now that its file exists, giving 1.0 + 0.5; a remembered failure would
    // give the gap of 0.5 alone.
    WriteTone("Letters/Q", 1.0);
    EXPECT_NEAR(Player().PlaySoundsLine({"Letters/Q"}).TotalSeconds(), 1.5, 1e-6);
}

TEST_F(MediaPlayerTest, TracingVariantsRotateAndNeverOverlap) {
    for (int i = 1; i <= 3; ++i)
        WriteTone("Effects/Tracing/C_trace" + std::to_string(i), 0.1, 200.0 * i);
    Player().SetSFXData("C", 3);
    std::vector<std::string> played;
    // Five calls for three variants, so the numbering has to wrap: 1, 2, 3, 1, 2.
    for (int call = 0; call < 5; ++call) {
        Player().PlayTracingSound();
        played.push_back(ClipOn(Player().EffectsChannel()));
        Step();
        Player().PlayTracingSound();  // still playing: ignored, the count does not move
        EXPECT_EQ(ClipOn(Player().EffectsChannel()), played.back());
        // Lets the 0.1 second tone run out, without which the next round's first call would be
        // ignored as well.
        RunUntil(E().GetTime().unscaledTime + 0.1);
        EXPECT_FALSE(Player().EffectsChannel()->IsPlaying());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"C_trace1", "C_trace2", "C_trace3", "C_trace1",
                                                "C_trace2"}));

    // A's sounds have their own base name; with sounds off nothing plays.
    WriteTone("Effects/Tracing/A_grass_trace1", 0.1);
    Player().SetSFXData("A", 2);
    // The muted call leaves the last clip of the loop on the channel and does not use up a
    // variant: after unmuting, A begins with its first.
    Player().SetIsMuted(true);
    Player().PlayTracingSound();
    EXPECT_EQ(ClipOn(Player().EffectsChannel()), "C_trace2");
    Player().SetIsMuted(false);
    Player().PlayTracingSound();
    EXPECT_EQ(ClipOn(Player().EffectsChannel()), "A_grass_trace1");
}

TEST_F(MediaPlayerTest, StopAllSoundsLeavesTheMusicPlaying) {
    WriteTone("Letters/A", 1.0);
    WriteTone("Effects/Tracing/A_grass_trace1", 1.0);
    Player().PlayMainBackgroundMusic();
    Player().SetSFXData("A", 1);
    Player().PlayTracingSound();
    Player().PlaySoundsLine({"Letters/A"});
    // At 0.3 seconds the 1 second tones would still be sounding, so a channel found silent below
    // was stopped and did not simply end.
    RunUntil(0.3);
    Player().StopAllSounds();
    EXPECT_TRUE(Player().MusicChannel()->IsPlaying());
    EXPECT_FALSE(Player().EffectsChannel()->IsPlaying());
    EXPECT_FALSE(Player().NameSoundMap["Letters/A"]->IsPlaying());
}

// The base's own stop-all (a one-argument play, UIPlaySound) stops the cached sources and
// lines only: a name-appearing sound never cuts a tracing or a cartoon sound.
TEST_F(MediaPlayerTest, AOneArgumentPlayLeavesTheEffectsChannelPlaying) {
    // The tones that play under the check outlast the 0.1 seconds before it, so whatever has
    // fallen silent there was cut off by the call under test.
    WriteTone("Letters/A", 2.0);
    WriteTone("Effects/Appearing/Appearing1", 0.5);
    WriteTone("Effects/Tracing/A_grass_trace1", 1.0);
    WriteTone("Cartoons/A", 1.5, 900.0);
    struct Case {
        const char* during;
        bool cartoon;
    };
    for (const Case& c : {Case{"tracing", false}, Case{"the cartoon", true}}) {
        SCOPED_TRACE(c.during);
        // Clears what the previous round left playing, so that both cases start from silence.
        Player().StopAllSounds();
        if (c.cartoon) {
            Player().PlayCartoonSound("Sounds/Cartoons/A");
        } else {
            Player().SetSFXData("A", 1);
            Player().PlayTracingSound();
        }
        Player().PlaySound("Letters/A", false);
        RunUntil(E().GetTime().unscaledTime + 0.1);
        // Called through the base type to reach its one-argument form. The letter's cached source
        // must stop, while the effects channel, playing since before, must not.
        static_cast<MediaPlayerBase&>(Player()).PlaySound("Effects/Appearing/Appearing1");
        EXPECT_TRUE(Player().EffectsChannel()->IsPlaying());
        EXPECT_FALSE(Player().NameSoundMap["Letters/A"]->IsPlaying());
        EXPECT_TRUE(Player().NameSoundMap["Effects/Appearing/Appearing1"]->IsPlaying());
    }
}

TEST_F(MediaPlayerTest, MuteSwitchesWriteTheOptionsAndSetTheChannels) {
    Player().PlayMainBackgroundMusic();
    // The music fades in over 0.5 seconds, so at 1.0 its volume has settled at 1.
    RunUntil(1.0);
    EXPECT_FLOAT_EQ(Player().MusicChannel()->GetVolume(), 1.0f);

    Player().SetIsMuted(true);
    EXPECT_TRUE(Player().IsMuted());
    // The option is the opposite of the flag: muted means that playing sounds is false.
    EXPECT_FALSE(options_->PlaySounds());
    EXPECT_FLOAT_EQ(Player().EffectsChannel()->GetVolume(), 0.0f);
    Player().SetIsMusicMuted(true);
    EXPECT_FALSE(options_->PlayBackgroundMusic());
    EXPECT_FLOAT_EQ(Player().MusicChannel()->GetVolume(), 0.0f);
    EXPECT_TRUE(Player().MusicChannel()->IsPlaying());  // silenced, not stopped

    // Unmuting brings the volume back to 1 without a new play call, because the music kept running
    // silently.
    Player().SetIsMusicMuted(false);
    EXPECT_TRUE(options_->PlayBackgroundMusic());
    EXPECT_FLOAT_EQ(Player().MusicChannel()->GetVolume(), 1.0f);  // the current music volume
    EXPECT_FALSE(Player().MusicChannel()->GetMute());
    Player().SetIsMuted(false);
    EXPECT_TRUE(options_->PlaySounds());
    EXPECT_FLOAT_EQ(Player().EffectsChannel()->GetVolume(), 1.0f);
    // Written through to the preferences store.
    EXPECT_TRUE(OptionsProvider().PlaySounds());
    // The key is the option's name with "Value" added. A fresh OptionsProvider above reads the
    // stored value, so the check does not depend on the object the player holds.
    EXPECT_TRUE(E().Prefs().HasKey("PlayBackgroundMusicValue"));
}

TEST_F(MediaPlayerTest, MusicSwitchedOffDuringAFadeStaysSilent) {
    Player().PlayMainBackgroundMusic();  // fades in from 0 over 0.5 s
    // Part of the way through the fade, when it still has 0.3 seconds of volume changes to make.
    RunUntil(0.2);
    Player().SetIsMusicMuted(true);
    const double off = E().GetTime().unscaledTime;
    // Runs past the moment the fade would have ended at 0.5, so a fade still raising the volume
    // after the switch would be heard.
    RunUntil(1.0);
    EXPECT_TRUE(Player().MusicChannel()->GetMute());
    const AudioData heard = Listen();
    // Shows first that there was music before the switch; without this the silence below would
    // prove nothing. The 240 frames after the switch are left out as a short run-out.
    EXPECT_GT(Peak(heard, Frame(0.1), Frame(off)), 0.05f);
    EXPECT_EQ(Peak(heard, Frame(off) + 240, Frame(1.0)), 0.0f);
}

TEST_F(MediaPlayerTest, AmbienceCrossFadesAndACancelledSwitchNeverStartsItsClip) {
    Player().PlayMainBackgroundMusic();
    RunUntil(1.0);
    Player().PlayCustomBackgroundMusic("A");  // meadow, after a 0.5 s fade-out
    // Half-way through the fade-out from 1.0 to 1.5: the channel still holds the old clip, since
    // clips change when the fade-out is over.
    RunUntil(1.25);
    EXPECT_EQ(ClipOn(Player().MusicChannel()), "MainMusic");
    Player().PlayCustomBackgroundMusic("B");  // cancels the switch to meadow half-way
    bool meadowSeen = false;
    // Looks after each step, so that meadow would be noticed even if it were on the channel for a
    // single frame.
    while (E().GetTime().unscaledTime < 3.0) {
        Step();
        meadowSeen |= ClipOn(Player().MusicChannel()) == "meadow_ambiance";
    }
    EXPECT_FALSE(meadowSeen);
    EXPECT_EQ(ClipOn(Player().MusicChannel()), "river_ambiance");
    EXPECT_NEAR(Player().MusicChannel()->GetVolume(), MediaPlayer::AmbienceVolume, 1e-6f);
    EXPECT_FALSE(Player().VolumeFade());  // done, and removed
    // Fades run as components on the root entity. A finished one has to be removed, or they would
    // pile up with each change of music.
    EXPECT_TRUE(root_->GetComponents<Storyboard>().empty());

    // The main music again: faded out, then restarted from the start and faded in to 1.
    Player().PlayMainBackgroundMusic();
    // Asked for at 3.0, the main music starts when the 0.5 second fade-out ends at 3.5; the 0.02
    // allows for the frame in which that happens. Its own fade-in is over by 4.0.
    RunUntil(3.5 + 0.02);
    EXPECT_EQ(ClipOn(Player().MusicChannel()), "MainMusic");
    EXPECT_LT(Player().MusicChannel()->GetTime(), 0.05f);
    RunUntil(4.1);
    EXPECT_FLOAT_EQ(Player().MusicChannel()->GetVolume(), 1.0f);
}

TEST_F(MediaPlayerTest, MainMusicAlreadyOnTheChannelRestartsWithAFadeIn) {
    Player().PlayMainBackgroundMusic();
    // The clip is 2 seconds long and has not wrapped yet, so its position equals the time played.
    RunUntil(1.2);
    EXPECT_NEAR(Player().MusicChannel()->GetTime(), 1.2f, 1e-3f);
    Player().PlayMainBackgroundMusic();
    // Back at the start within the call itself: with the same clip already on the channel there is
    // no fade-out to wait for. The fade-in then takes from 1.2 to 1.7.
    EXPECT_FLOAT_EQ(Player().MusicChannel()->GetTime(), 0.0f);
    ASSERT_TRUE(Player().VolumeFade());
    RunUntil(1.7);
    EXPECT_FLOAT_EQ(Player().MusicChannel()->GetVolume(), 1.0f);
    EXPECT_TRUE(Player().MusicChannel()->IsPlaying());
}

TEST_F(MediaPlayerTest, ClipsThatFailToLoadLeaveSilentChannels) {
    Player().PlayMainBackgroundMusic();
    RunUntil(0.5);
    LogCapture log;
    Player().PlayCustomBackgroundMusic("Q");  // no circus ambience in the resources
    // The warning comes with the request, before the fade-out has run, while the old music is
    // still heard.
    EXPECT_TRUE(log.Contains("MediaPlayer: no sound at \"Sounds/Ambiance/circus_ambiance\"",
                             LogLevel::Warning));
    // The fade-out from 0.5 ends at 1.0. The channel is then left without a clip, and does not go
    // back to the main music.
    RunUntil(1.2);
    EXPECT_FALSE(Player().MusicChannel()->GetClip());
    EXPECT_FALSE(Player().MusicChannel()->IsPlaying());
    Player().PlayCartoonSound("Sounds/Cartoons/Q");
    EXPECT_FALSE(Player().EffectsChannel()->IsPlaying());
    RunUntil(2.0);
    EXPECT_EQ(Peak(Listen(), Frame(1.0) + 240, Frame(2.0)), 0.0f);

    // Letters outside the tables are refused in the log; nothing changes.
    log.Clear();
    // A letter outside the table is an error and changes nothing, unlike a known letter whose file
    // is missing, which gives a warning and ends in silence.
    Player().PlayCustomBackgroundMusic("7");
    EXPECT_TRUE(log.Contains("MediaPlayer: no ambience for the letter \"7\"; the music stays",
                             LogLevel::Error));
    Player().SetSFXData("?", 2);
    EXPECT_TRUE(
        log.Contains("MediaPlayer: no tracing sounds for the letter \"?\"", LogLevel::Error));
    // The refused letter left no tracing name behind, so this call puts nothing on the channel.
    Player().PlayTracingSound();
    EXPECT_FALSE(Player().EffectsChannel()->GetClip());
}

TEST_F(MediaPlayerTest, CartoonSoundDucksTheMusic) {
    WriteTone("Cartoons/C", 1.0, 900.0);
    Player().PlayMainBackgroundMusic();
    RunUntil(1.0);
    Player().PlayCartoonSound("Sounds/Cartoons/C");
    EXPECT_EQ(ClipOn(Player().EffectsChannel()), "C");
    EXPECT_TRUE(Player().EffectsChannel()->IsPlaying());
    // Half of the 0.5 second fade that began at 1.0, so the volume is near one half; by 1.6 it has
    // reached 0.
    RunUntil(1.25);
    EXPECT_NEAR(Player().MusicChannel()->GetVolume(), 0.5f, 0.05f);
    RunUntil(1.6);
    EXPECT_FLOAT_EQ(Player().MusicChannel()->GetVolume(), 0.0f);
    // Ducked to silence but not stopped, so the music keeps its place in the clip.
    EXPECT_TRUE(Player().MusicChannel()->IsPlaying());
}

TEST_F(MediaPlayerTest, TablesOfAmbienceAndTracingNames) {
    const std::pair<char, const char*> ambience[] = {
        {'A', "meadow_ambiance"},   {'Y', "meadow_ambiance"},    {'B', "river_ambiance"},
        {'N', "river_ambiance"},    {'W', "childroom_ambiance"}, {'Q', "circus_ambiance"},
        {'L', "space_ambiance"},    {'Z', "space_ambiance"},     {'U', "sea_shore_ambiance"},
        {'X', "sea_shore_ambiance"}};
    for (auto [letter, name] : ambience)
        EXPECT_EQ(SoundNames::AmbienceName(letter), name) << letter;
    // Each capital letter must have an ambience, or a request for that letter would be refused as
    // outside the table.
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_FALSE(SoundNames::AmbienceName(c).empty()) << c;
    EXPECT_EQ(SoundNames::TracingSoundName('A'), "A_grass_trace");
    EXPECT_EQ(SoundNames::TracingSoundName('B'), "B_trace");
    EXPECT_EQ(SoundNames::TracingSoundName('Z'), "Z_trace");
    // The table knows capital letters; a small one gives an empty name, so callers have to pass
    // the letter in upper case.
    EXPECT_EQ(SoundNames::TracingSoundName('a'), "");
}

TEST_F(MediaPlayerTest, ClickSoundPlaysTheEntrysClickOverOtherSounds) {
    WriteTone("Click", 0.1, 2000.0);
    WriteTone("Letters/A", 1.0);
    // The button below is given neither a clip nor a player: it has to find both through this
    // entry component.
    auto* app = Entity::Create("App")->AddComponent<Application>();
    app->ClickSound = E().Assets().Load<AudioClip>("Sounds/Click");
    // Stored in player_ as well, so that Player() returns the very object the entry holds instead
    // of making a second one.
    player_ = std::make_shared<MediaPlayer>(root_, "Sounds/");
    app->AppMediaPlayer = player_;
    auto* button = Entity::Create("Button")->AddComponent<ClickSound>();
    Player().PlaySound("Letters/A", false);
    button->OnPointerDown();
    // Asked with contains first, because operator[] on a standard map would add the missing key
    // and the next line would then go through an empty reference.
    ASSERT_TRUE(Player().NameSoundMap.contains("Click"));
    EXPECT_TRUE(Player().NameSoundMap["Click"]->IsPlaying());
    EXPECT_TRUE(Player().NameSoundMap["Letters/A"]->IsPlaying());
    // Longer than the 0.1 second click, so the sound found playing below belongs to the second
    // press.
    RunUntil(0.2);
    button->PlayButtonClick();
    EXPECT_TRUE(Player().NameSoundMap["Click"]->IsPlaying());
    // Click and letter: the second press uses the click's cached source again and adds no other.
    EXPECT_EQ(Player().NameSoundMap.size(), 2u);
}

}  // namespace
}  // namespace tw::test
