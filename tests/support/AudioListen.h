#pragma once
// Sound for audio tests: tones of known length written as WAV resources at run time,
// and an engine fixture whose mixer plays into a WAV file the test reads back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioCodec.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioOutput.h"
#include "support/EngineTest.h"

namespace tw::test {

// A cosine tone (full amplitude from its first sample, so onsets are sharp).
inline AudioData Tone(double seconds, double hz = 1000.0, int rate = 48000, int channels = 1,
                      float amplitude = 0.5f) {
    AudioData d;
    d.channels = channels;
    d.sampleRate = rate;
    const auto frames = static_cast<int64_t>(std::llround(seconds * rate));
    d.samples.resize(static_cast<size_t>(frames * channels));
    for (int64_t i = 0; i < frames; ++i) {
        const double v =
            amplitude * std::cos(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c) {
            d.samples[static_cast<size_t>(i * channels + c)] =
                static_cast<int16_t>(std::lrint(v * 32767.0));
        }
    }
    return d;
}

inline std::string Bytes(const std::vector<uint8_t>& v) {
    return {v.begin(), v.end()};
}

// First frame at or after `from` where some channel exceeds `threshold` (-1: none).
inline int64_t FindOnset(const AudioData& d, int64_t from = 0, float threshold = 0.02f) {
    const int limit = static_cast<int>(threshold * 32767.0f);
    for (int64_t f = std::max<int64_t>(from, 0); f < d.Frames(); ++f) {
        for (int c = 0; c < d.channels; ++c) {
            if (std::abs(d.samples[static_cast<size_t>(f * d.channels + c)]) > limit) return f;
        }
    }
    return -1;
}

// Largest magnitude in frames [from, to), 0..1.
inline float Peak(const AudioData& d, int64_t from, int64_t to) {
    int peak = 0;
    to = std::min(to, d.Frames());
    for (int64_t f = std::max<int64_t>(from, 0); f < to; ++f) {
        for (int c = 0; c < d.channels; ++c) {
            peak = std::max(
                peak,
                std::abs(static_cast<int>(d.samples[static_cast<size_t>(f * d.channels + c)])));
        }
    }
    return static_cast<float>(peak) / 32767.0f;
}

// An engine whose sound goes to a 48 kHz stereo WAV file.
class AudioEngineTest : public EngineTest {
protected:
    static constexpr int Rate = 48000;

    void SetUp() override {
        EngineTest::SetUp();
        outPath_ = dir_.Path() + "/out.wav";
        std::string error;
        auto out = WavFileOutput::Create(outPath_, Rate, 2, error);
        ASSERT_TRUE(out) << error;
        AudioModule::Of(E()).SetOutput(std::move(out));
    }

    // A tone resource "Sounds/<name>" (WAV).
    void WriteTone(const std::string& name, double seconds, double hz = 1000.0, int rate = Rate,
                   int channels = 1) const {
        WriteResource("Sounds/" + name + ".wav",
                      Bytes(EncodeWav(Tone(seconds, hz, rate, channels))));
    }

    // Everything mixed so far.
    AudioData Listen() {
        AudioModule::Of(E()).FlushOutput();
        AudioData d;
        std::string error;
        EXPECT_TRUE(DecodeAudioFile(outPath_, d, error)) << error;
        return d;
    }

    static int64_t Frame(double seconds) { return std::llround(seconds * Rate); }
    // Steps whole frames of `dt` until the engine's clock reaches `seconds`.
    void RunUntil(double seconds, double dt = 1.0 / 60.0) {
        while (E().GetTime().unscaledTime + 1e-9 < seconds)
            Step(dt);
    }

    std::string outPath_;
};

}  // namespace tw::test
