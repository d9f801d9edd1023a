// Audio clips from resources and bytes, audio sources on the engine's clock, and the
// outputs, checked by state and by listening to the WAV output.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "support/AudioListen.h"

namespace tw::test {
namespace {

// An unreadable path gives an empty string and no failure here, so it shows up only in the checks
// of the calling test.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TestData(const std::string& name) {
    return std::string(TW_TEST_DATA_DIR) + "/" + name;
}

// A WAV of other sample formats than our own writer makes: 32-bit float, 4 channels.
std::string WavOf(int format, int channels, int bits, const std::vector<uint8_t>& data,
                  int rate = 8000) {
    // Both helpers write the low byte first, as RIFF files need whatever the machine's own order:
    // 8000 = 0x1F40 becomes 40 1F.
    auto u16 = [](std::string& s, int v) { s += char(v & 0xFF), s += char((v >> 8) & 0xFF); };
    auto u32 = [&](std::string& s, uint32_t v) { u16(s, int(v & 0xFFFF)), u16(s, int(v >> 16)); };
    std::string s = "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header, then the data. Eight data bytes give 44.
    u32(s, 36 + static_cast<uint32_t>(data.size()));
    s += "WAVEfmt ";
    u32(s, 16);
    u16(s, format);
    u16(s, channels);
    u32(s, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: one 32-bit channel at 8000 Hz gives 32000 and 4.
    u32(s, static_cast<uint32_t>(rate * channels * bits / 8));
    u16(s, channels * bits / 8);
    u16(s, bits);
    s += "data";
    // No pad byte follows the data, so callers pass an even number of bytes.
    u32(s, static_cast<uint32_t>(data.size()));
    s.append(data.begin(), data.end());
    return s;
}

class AudioClipTest : public EngineTest {};

TEST_F(AudioClipTest, LoadsSoundsFromWavAndOggResources) {
    const AudioData tone = Tone(0.2, 1000.0, 22050, 2);
    WriteResource("Sounds/tone.wav", Bytes(EncodeWav(tone)));
    WriteResource("Sounds/Voice/a.ogg", ReadFile(TestData("tone1000hz-mono-22k-1s.ogg")));

    // Resource paths leave out the extension, and the clip takes its name from the last part of
    // the path.
    auto* wav = E().Assets().Load<AudioClip>("Sounds/tone");
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->GetName(), "tone");
    EXPECT_FLOAT_EQ(wav->GetLength(), 0.2f);
    EXPECT_EQ(wav->GetChannels(), 2);
    EXPECT_EQ(wav->GetFrequency(), 22050);
    // 16-bit samples pass through the WAV unchanged, so they are compared exactly; the Ogg clip
    // below is lossy and gets tolerances instead.
    EXPECT_EQ(wav->GetData()->samples, tone.samples);

    auto* ogg = E().Assets().Load<AudioClip>("Sounds/Voice/a");
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->GetChannels(), 1);
    EXPECT_EQ(ogg->GetFrequency(), 22050);
    EXPECT_NEAR(ogg->GetLength(), 1.0f, 0.001f);
    // Still a 1 kHz tone: 1000 swings from well below to well above zero in its second
    // (the coding noise around zero does not count).
    int swings = 0;
    // Set by a dip below -2000 and cleared by the next rise above 2000, so one cycle counts once
    // however many samples lie beyond either limit.
    bool low = false;
    for (int16_t v : ogg->GetData()->samples) {
        if (v < -2000) low = true;
        if (v > 2000 && low) ++swings, low = false;
    }
    // The tolerance of 2 leaves room for cycles that the clip's start or end cuts short.
    EXPECT_NEAR(swings, 1000, 2);
}

TEST_F(AudioClipTest, ConvertsOtherWavFormats) {
    struct Case {
        const char* name;
        std::string bytes;
        int channels;
        // Left empty where only the frame count and a nonzero sample are checked, not exact
        // values.
        std::vector<int16_t> samples;
    };
    std::vector<uint8_t> floats(8);  // 0.5, -0.25 as 32-bit floats
    const float fv[] = {0.5f, -0.25f};
    std::memcpy(floats.data(), fv, sizeof fv);
    std::vector<uint8_t> quad;  // one 4-channel frame of 16-bit samples
    // Four equal samples, low byte first: 1000 = 0x03E8 is stored as E8 03.
    for (int16_t v : {1000, 1000, 1000, 1000})
        quad.push_back(uint8_t(v & 0xFF)), quad.push_back(uint8_t(v >> 8));
    // Expected values are on the 16-bit scale: 0.5 * 32768 = 16384 and -0.25 * 32768 = -8192.
    // 8-bit WAV samples are unsigned around 0x80, so 0xC0 is 64 steps up, and 64 * 256 = 16384.
    // Four channels come out as two.
    const Case cases[] = {
        {"float mono", WavOf(3, 1, 32, floats), 1, {16384, -8192}},
        {"8-bit", WavOf(1, 1, 8, {0x80, 0xC0}), 1, {0, 16384}},
        {"four channels", WavOf(1, 4, 16, quad), 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = AudioClip::FromBytes(c.bytes.data(), c.bytes.size(), "x", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->GetChannels(), c.channels);
        EXPECT_EQ(clip->GetFrequency(), 8000);
        if (!c.samples.empty()) {
            ASSERT_EQ(clip->GetData()->samples.size(), c.samples.size());
            for (size_t i = 0; i < c.samples.size(); ++i)
                EXPECT_NEAR(clip->GetData()->samples[i], c.samples[i], 1);
        } else {
            // GetSamples counts frames, not single values: the eight input bytes are one frame,
            // and it stays one after the channels are reduced. The mixing weights are left open;
            // the result just must not be silent.
            EXPECT_EQ(clip->GetSamples(), 1);
            EXPECT_NE(clip->GetData()->samples[0], 0);
        }
    }
}

TEST_F(AudioClipTest, BadFilesGiveNoneAndAnErrorNamingThem) {
    const std::string ogg = ReadFile(TestData("tone1000hz-mono-22k-1s.ogg"));
    // Three ways to fail: a RIFF header with garbage behind it, an Ogg file cut after 60 bytes,
    // and text under an Ogg extension.
    WriteResource("Sounds/noise.wav", "RIFF....WAVEfmt garbage");
    WriteResource("Sounds/cut.ogg", ogg.substr(0, 60));
    WriteResource("Sounds/text.ogg", "hello");
    LogCapture log;
    for (const char* path : {"Sounds/noise", "Sounds/cut", "Sounds/text"}) {
        SCOPED_TRACE(path);
        // Clearing per path makes the count of one error, and the first line read below, belong to
        // this path alone.
        log.Clear();
        EXPECT_EQ(E().Assets().Load<AudioClip>(path), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        // Dropping the 7 characters of "Sounds/" leaves the bare name, such as "noise", which the
        // message must contain.
        EXPECT_NE(log.Lines()[0].text.find(std::string(path).substr(7)), std::string::npos)
            << log.Lines()[0].text;
    }
    log.Clear();
    // A path with no file behind it also gives null but logs no error, unlike a file that exists
    // and cannot be decoded.
    EXPECT_EQ(E().Assets().Load<AudioClip>("Sounds/missing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Found by the sound fuzzer: SDL's WAV reader takes the data chunk's declared length for
// its buffer, so 400 bytes declaring 3.8 GB allocated 3.8 GB.
TEST(WavCheckTest, AChunkLongerThanTheDataIsRefusedBeforeReading) {
    std::string wav = WavOf(1, 1, 16, std::vector<uint8_t>(64, 0x10));
    // Guards the patch below: 12 bytes of RIFF header and 24 of format chunk put the "data" tag at
    // 36 and its length at 40. If WavOf's layout changes, this stops the test before the wrong
    // bytes are overwritten.
    ASSERT_EQ(wav.substr(36, 4), "data");
    std::string error;
    EXPECT_TRUE(CheckWavChunks(wav.data(), wav.size(), error)) << error;
    // The length is stored low byte first, so these bytes read as 0xE4EA0320. The real data stays
    // at 64 bytes, the other number in the expected message.
    wav.replace(40, 4, std::string("\x20\x03\xea\xe4", 4));  // 3,840,541,472 bytes
    AudioData out;
    EXPECT_FALSE(DecodeAudio(wav.data(), wav.size(), out, error));
    EXPECT_THAT(error, ::testing::HasSubstr("\"data\" chunk declares 3840541472 bytes, 64 follow"));
    EXPECT_TRUE(out.samples.empty());
}

// Found by the sound fuzzer: a WAV whose "data" chunk is empty left SDL's sample buffer
// null, and copying from it, even nothing, is undefined behaviour (the sanitizer build
// stopped there). It is refused as a sound without samples.
TEST(WavCheckTest, AnEmptyDataChunkIsRefusedAsASoundWithoutSamples) {
    // The explicit length is needed because the data holds zero bytes; without it the string would
    // end at the first one.
    const std::string wav(
        "\x52\x49\x46\x46\x44\x03\x00\x00\x57\x41\x56\x45\x66\x6d\x74\x20\x10\x00\x00\x00"
        "\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00\x64\x61\x74\x61"
        "\x00\x00\x00\x00\x00\x20\x00\x00\x00\x80\x3e\xfc\xff\xfd\xff\xef\xff\x9b\x9e\x74"
        "\x61\x20\x8f\x00\x00\x00\x00\x95\x0a\xeb\x13\xe5\x1a\xb2\x1e\x00",
        76);
    std::string error;
    // The chunk check accepts this file, so the refusal below comes from a later step of
    // DecodeAudio.
    ASSERT_TRUE(CheckWavChunks(wav.data(), wav.size(), error)) << error;
    AudioData out;
    EXPECT_FALSE(DecodeAudio(wav.data(), wav.size(), out, error));
    EXPECT_EQ(error, "WAV data without sound");
    EXPECT_TRUE(out.samples.empty());
}

class AudioSourceTest : public AudioEngineTest {
protected:
    // Gives each source its own entity and leaves it stopped. The tone must be written first,
    // since the clip is loaded here.
    AudioSource* MakeSource(const std::string& clip, bool loop = false) {
        auto* source = Entity::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(E().Assets().Load<AudioClip>("Sounds/" + clip));
        source->SetLoop(loop);
        return source;
    }
};

TEST_F(AudioSourceTest, IsPlayingAndTimeFollowTheEngineClock) {
    WriteTone("half", 0.5);
    AudioSource* one = MakeSource("half");
    AudioSource* looped = MakeSource("half", true);
    EXPECT_FALSE(one->IsPlaying());
    one->Play();
    looped->Play();
    EXPECT_TRUE(one->IsPlaying());
    Steps(15, 1.0 / 60.0);  // 0.25 s
    EXPECT_TRUE(one->IsPlaying());
    EXPECT_NEAR(one->GetTime(), 0.25f, 1e-4f);
    // 29 frames in all, about 0.483 s, so the clip is still one frame short of its end.
    Steps(14, 1.0 / 60.0);
    EXPECT_TRUE(one->IsPlaying());
    Step(1.0 / 60.0);  // 0.5 s: the clip is over
    EXPECT_FALSE(one->IsPlaying());
    // A source that has run out reports time 0, just like one that was stopped.
    EXPECT_FLOAT_EQ(one->GetTime(), 0.0f);
    Steps(45, 1.0 / 60.0);  // 1.25 s
    EXPECT_TRUE(looped->IsPlaying());
    // 75 frames are 1.25 s: two full cycles of 0.5 s and 0.25 s into the third.
    EXPECT_NEAR(looped->GetTime(), 0.25f, 1e-4f);
    looped->Stop();
    EXPECT_FALSE(looped->IsPlaying());
    EXPECT_FLOAT_EQ(looped->GetTime(), 0.0f);

    // Seek, then play from there; switching loop off lets the cycle end.
    one->SetTime(0.4f);
    EXPECT_FLOAT_EQ(one->GetTime(), 0.4f);
    one->Play();
    // 0.4 s plus six frames of 1/60 s reaches 0.5 s, the end of the clip.
    Steps(6, 1.0 / 60.0);
    EXPECT_FALSE(one->IsPlaying());
    looped->Play();
    Steps(6, 1.0 / 60.0);
    looped->SetLoop(false);
    // Stop put the position back to 0, so 6 + 23 = 29 frames leave the cycle one frame short; the
    // next step ends it, as looping is now off.
    Steps(23, 1.0 / 60.0);
    EXPECT_TRUE(looped->IsPlaying());
    Step(1.0 / 60.0);
    EXPECT_FALSE(looped->IsPlaying());
}

TEST_F(AudioSourceTest, DelayedStartsLandOnTheirSampleWhateverTheFrames) {
    WriteTone("beep", 0.05, 2000.0, 44100);  // resampled on the way
    AudioSource* a = MakeSource("beep");
    AudioSource* b = MakeSource("beep");
    AudioSource* c = MakeSource("beep");
    Steps(3, 0.013);  // an odd clock
    // Taken before the three calls with no step between, so all the delays count from the same
    // moment.
    const double t0 = E().GetTime().unscaledTime;
    a->PlayDelayed(0.1234f);
    b->PlayDelayed(0.3f);
    c->Play();
    EXPECT_TRUE(a->IsPlaying());  // waiting counts as playing
    // Frames of changing length do not move the onsets.
    for (double dt : {0.021, 0.007, 0.05, 0.016, 0.033, 0.1, 0.011})
        Step(dt);
    // Runs well past the last beep. The uneven steps above add up to 0.238 s, so the 0.1234 s
    // start falls inside the 0.033 s step, and the 0.3 s start comes during this run.
    RunUntil(0.6, 0.017);
    const AudioData heard = Listen();
    // Listed in order of time, not of the calls above, because the search below only moves
    // forward.
    const int64_t onsets[] = {Frame(t0), Frame(t0 + 0.1234), Frame(t0 + 0.3)};
    int64_t from = 0;
    for (int64_t expected : onsets) {
        const int64_t found = FindOnset(heard, from);
        EXPECT_LE(std::abs(found - expected), 1) << expected;  // 1 frame = 0.02 ms
        // A beep lasts 0.05 s, so the stretch from 0.051 to 0.06 s after its onset must be quiet.
        // The next search starts behind it and cannot find the same beep again.
        EXPECT_LT(Peak(heard, found + Frame(0.051), found + Frame(0.06)), 0.001f);
        from = found + Frame(0.06);
    }
    // Ends one frame early, matching the one frame of tolerance on the first onset.
    EXPECT_EQ(Peak(heard, 0, Frame(t0) - 1), 0.0f);
}

TEST_F(AudioSourceTest, MutedSourcesAreSilentButKeepPlaying) {
    WriteTone("hum", 1.0);
    AudioSource* s = MakeSource("hum");
    // Muted before it starts, so the first stretch can be required to be exactly zero.
    s->SetMute(true);
    s->Play();
    RunUntil(0.3);
    EXPECT_TRUE(s->IsPlaying());
    s->SetMute(false);
    const double unmuted = E().GetTime().unscaledTime;
    RunUntil(0.6);
    s->SetVolume(0.25f);
    const double quieter = E().GetTime().unscaledTime;
    RunUntil(0.9);
    s->SetMute(true);
    const double muted = E().GetTime().unscaledTime;
    RunUntil(1.2);
    const AudioData heard = Listen();
    EXPECT_EQ(Peak(heard, 0, Frame(unmuted)), 0.0f);
    // The checks after a change skip 240 frames, about 5 ms, so the new level need not be reached
    // at once. The tone peaks at 0.5, and a volume of 0.25 brings that to 0.125.
    EXPECT_NEAR(Peak(heard, Frame(unmuted) + 240, Frame(quieter)), 0.5f, 0.01f);
    EXPECT_NEAR(Peak(heard, Frame(quieter) + 240, Frame(muted)), 0.125f, 0.01f);
    EXPECT_EQ(Peak(heard, Frame(muted) + 240, Frame(1.2)), 0.0f);
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnCreationPlaysOnEnable) {
    WriteTone("hum", 1.0);
    WriteResource("Prefabs/Speaker.template.json",
                  R"({"format":"tracewild-template","version":1,"objects":[
        {"name":"Speaker","components":[{"type":"AudioSource","fields":{
          "clip":"Sounds/hum","volume":0.5,"loop":true,"playOnCreation":true,"spatialBlend":0}}]}]})");
    Entity* copy = Instantiate(E().Assets().Load<Template>("Prefabs/Speaker"));
    auto* s = copy->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->GetVolume(), 0.5f);
    EXPECT_TRUE(s->GetLoop());
    EXPECT_TRUE(s->IsPlaying());
    // Longer than the 1 s tone, so only looping can keep it playing.
    RunUntil(1.5);
    EXPECT_TRUE(s->IsPlaying());
    copy->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    copy->SetActive(true);  // plays again, from the start
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->GetTime(), 0.0f);

    s->SetEnabled(false);
    LogCapture log;
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(
        log.Contains("AudioSource: cannot play a disabled audio source", LogLevel::Warning));

    // Without a clip a source plays nothing, quietly.
    s->SetEnabled(true);
    s->SetClip(nullptr);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    // Still the single warning from the disabled Play above: playing without a clip added none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(AudioSourceTest, DestroyingTheSourceOrItsClipIsSafe) {
    WriteTone("hum", 1.0);
    AudioSource* gone = MakeSource("hum");
    AudioSource* kept = MakeSource("hum");
    gone->Play();
    kept->Play();
    RunUntil(0.2);
    // The two sources lose different things: one its whole entity, which must silence it, the
    // other only its clip asset, which must not.
    Destroy(gone->GetEntity());
    E().Assets().DestroyAsset(kept->GetClip().Get());  // the samples live on in the mixer
    const double cut = E().GetTime().unscaledTime;
    RunUntil(0.5);
    EXPECT_TRUE(kept->IsPlaying());
    const AudioData heard = Listen();
    EXPECT_NEAR(Peak(heard, Frame(cut) + 240, Frame(0.5)), 0.5f, 0.01f);  // one left, not two
    // Both tones start on the same frame and are in phase, so their peaks add up: 0.5 + 0.5 = 1.0
    // before the cut, 0.5 after it.
    EXPECT_NEAR(Peak(heard, 0, Frame(cut)), 1.0f, 0.01f);
}

TEST(AudioOutputTest, HeadlessEnginesHaveNoOutputAndStillKeepTime) {
    EngineOptions o;
    o.headless = true;
    Engine engine(o);
    EXPECT_EQ(AudioModule::Of(engine).GetOutput(), nullptr);
    auto* s = Entity::Create("S")->AddComponent<AudioSource>();
    AudioData d = Tone(0.1);
    s->SetClip(AudioClip::Create("t", std::move(d)));
    s->Play();
    // Five steps of 0.01 s reach half of the 0.1 s clip and five more its end, so playback is
    // timed without any output taking samples.
    engine.StepFrames(5, 0.01);
    EXPECT_TRUE(s->IsPlaying());
    engine.StepFrames(5, 0.01);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioOutputTest, SoundCardOpensAndClosesWithTheDummyDriver) {
    // No sound card on build machines: SDL's dummy driver stands in, with a real audio
    // thread calling back.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    // The driver variable is set only around this call and removed right after, so later tests in
    // the same process do not inherit it.
    std::unique_ptr<AudioOutput> card = CreateSoundCardOutput({}, error);
    ::unsetenv("SDL_AUDIODRIVER");
    if (!card) GTEST_SKIP() << "no dummy audio driver: " << error;
    EXPECT_EQ(card->Channels(), 2);
    EXPECT_GT(card->SampleRate(), 0);
    // Two channels of 4800 frames; Write is given the frame count, not the number of floats.
    std::vector<float> block(2 * 4800, 0.25f);
    for (int i = 0; i < 20; ++i)
        card->Write(block.data(), 4800);  // more than it keeps
    // Closes the output right after the burst of writes, without waiting for the sound to play
    // out.
    card.reset();
}

}  // namespace
}  // namespace tw::test
