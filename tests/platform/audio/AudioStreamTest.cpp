// Long sounds decoded as they play: the mixer's output from a streamed clip is the
// output from the same clip decoded whole, sample for sample, looping included.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioCodec.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioStreamReader.h"
#include "platform/core/TextFile.h"

namespace tw::test {
namespace {

std::string Bytes(const std::string& resource) {
    std::string bytes;
    EXPECT_TRUE(ReadTextFile(std::string(TW_ASSETS_DIR) + "/Resources/" + resource, bytes))
        << resource;
    return bytes;
}

// Renders `frames` output frames of one voice, in uneven blocks.
std::vector<float> Render(std::shared_ptr<const AudioData> data, int rate, int channels,
                          double offset, bool loop, size_t frames) {
    AudioMixer mixer(rate, channels);
    EXPECT_NE(mixer.Start(std::move(data), 0, offset, loop, 1.0f), 0u);
    std::vector<float> out(frames * static_cast<size_t>(channels));
    size_t done = 0;
    for (size_t block = 777; done < frames; block = block == 777 ? 2048 : 777) {
        const size_t n = std::min(block, frames - done);
        mixer.Render(out.data() + done * static_cast<size_t>(channels), n);
        done += n;
    }
    return out;
}

struct Case {
    const char* file;
    int rate, channels;
    double offset;
    bool loop;
};

TEST(AudioStreamTest, StreamedClipsSoundLikeWholeOnes) {
    const Case cases[] = {
        {"Sounds/Ambiance/meadow_ambiance.ogg", 44100, 2, 0.0, true},   // the file's rate
        {"Sounds/Ambiance/meadow_ambiance.ogg", 48000, 2, 3.25, true},  // resampled
        // Half a frame in: the first block looks back across the loop to the last frame.
        {"Sounds/Ambiance/meadow_ambiance.ogg", 48000, 2, 0.5 / 44100, true},
        {"Sounds/Cartoons/A.ogg", 48000, 1, 0.0, false},
        {"Sounds/Cartoons/A.ogg", 22050, 2, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.rate));
        const std::string bytes = Bytes(c.file);
        auto whole = std::make_shared<AudioData>();
        auto streamed = std::make_shared<AudioData>();
        std::string error;
        ASSERT_TRUE(DecodeAudio(bytes.data(), bytes.size(), *whole, error)) << error;
        ASSERT_TRUE(OpenAudio(bytes, *streamed, error)) << error;
        ASSERT_TRUE(streamed->Streamed());
        EXPECT_TRUE(streamed->samples.empty());
        ASSERT_EQ(streamed->Frames(), whole->Frames());
        EXPECT_EQ(streamed->channels, whole->channels);
        EXPECT_EQ(streamed->sampleRate, whole->sampleRate);
        // Past the end of a cycle and into the third, so a loop wraps twice.
        const auto frames = static_cast<size_t>(whole->Seconds() * 2.4 * c.rate);
        const std::vector<float> a = Render(whole, c.rate, c.channels, c.offset, c.loop, frames);
        // Opened ahead (as the loader's worker does) or not: the first voice takes the
        // decoder opened ahead, the next opens its own; all sound the same.
        streamed->openedReader = AudioStreamReader::Open(*streamed);
        ASSERT_NE(streamed->openedReader, nullptr);
        for (const char* voice : {"opened ahead", "opened at its start"}) {
            SCOPED_TRACE(voice);
            const std::vector<float> b =
                Render(streamed, c.rate, c.channels, c.offset, c.loop, frames);
            size_t differ = 0;
            for (size_t i = 0; i < a.size(); ++i)
                differ += a[i] != b[i];
            EXPECT_EQ(differ, 0u);
            EXPECT_EQ(streamed->openedReader, nullptr);
        }
    }
}

TEST(AudioStreamTest, ALoopAtTheFileRateRepeatsItselfExactly) {
    const std::string bytes = Bytes("Sounds/Ambiance/meadow_ambiance.ogg");
    auto streamed = std::make_shared<AudioData>();
    std::string error;
    ASSERT_TRUE(OpenAudio(bytes, *streamed, error)) << error;
    const auto cycle = static_cast<size_t>(streamed->Frames());
    const std::vector<float> out =
        Render(streamed, streamed->sampleRate, 2, 0.0, true, cycle + 48000);
    size_t differ = 0;
    for (size_t i = 0; i < 48000 * 2; ++i)
        differ += out[i] != out[cycle * 2 + i];
    EXPECT_EQ(differ, 0u);
    float peak = 0;
    for (size_t i = 0; i < 48000 * 2; ++i)
        peak = std::max(peak, std::fabs(out[i]));
    EXPECT_GT(peak, 0.01f);  // not silence repeating itself
}

TEST(AudioStreamTest, ShortSoundsStayDecodedAndACutStreamPlaysUpToTheCut) {
    const std::string voice = Bytes("Sounds/VoiceOvers.AnimalNames/A.ogg");
    AudioData data;
    std::string error;
    ASSERT_TRUE(OpenAudio(voice, data, error)) << error;
    EXPECT_FALSE(data.Streamed());
    EXPECT_GT(data.Frames(), 0);

    // A cut long file still declares its length on a page near the cut, or none (then
    // it is decoded whole up to the cut); playing it never reads past its data.
    const std::string music = Bytes("Sounds/MainMusic.ogg");
    auto cut = std::make_shared<AudioData>();
    ASSERT_TRUE(OpenAudio(music.substr(0, music.size() / 2), *cut, error)) << error;
    const std::vector<float> out =
        Render(cut, 48000, 2, 0.0, true, static_cast<size_t>(cut->Seconds() * 1.5 * 48000));
    for (float s : out)
        ASSERT_TRUE(std::isfinite(s));
    // Damaged headers are refused when the clip is made, as before.
    EXPECT_FALSE(OpenAudio(music.substr(0, 200), *cut, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tw::test
