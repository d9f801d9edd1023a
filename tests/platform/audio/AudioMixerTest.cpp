// The mixer on its own: sample-exact starts whatever the block sizes, resampling and
// channel mapping, loops, gain ramps and stops, format changes; and the ring buffer
// between the main thread and the sound card's thread.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "support/AudioListen.h"

namespace tw::test {
namespace {

// Renders test tones through the mixer into plain float vectors and checks them frame by frame.
// Tests start voices at absolute output frames, call RenderLeft to advance the mixer, and then
// search the result with FirstAbove, LastAbove or ZeroCrossings. Consecutive renders carry on from
// one another, so index 0 of a result is the frame where the previous render stopped. The last
// test feeds the ring buffer by hand, without a second thread.
std::shared_ptr<const AudioData> Shared(AudioData d) {
    return std::make_shared<const AudioData>(std::move(d));
}

// Renders `frames` in blocks of the given sizes (cycled) and returns channel 0.
std::vector<float> RenderLeft(AudioMixer& m, size_t frames,
                              std::vector<size_t> blocks = {AudioMixer::ChunkFrames}) {
    std::vector<float> left;
    std::vector<float> buf;
    size_t b = 0;
    while (left.size() < frames) {
        // The last block is cut to what is left, so the mixer advances by exactly `frames`: 4000
        // in blocks of 700 gives five full blocks and one of 500.
        const size_t n = std::min(blocks[b++ % blocks.size()], frames - left.size());
        buf.assign(n * static_cast<size_t>(m.Channels()), 0.0f);
        m.Render(buf.data(), n);
        for (size_t i = 0; i < n; ++i)
            left.push_back(buf[i * static_cast<size_t>(m.Channels())]);
    }
    return left;
}

// The index counts from the start of `v` even when `from` is given; -1 means no sample is louder
// than the threshold in either direction.
int64_t FirstAbove(const std::vector<float>& v, float threshold, size_t from = 0) {
    for (size_t i = from; i < v.size(); ++i) {
        if (std::abs(v[i]) > threshold) return static_cast<int64_t>(i);
    }
    return -1;
}

int64_t LastAbove(const std::vector<float>& v, float threshold) {
    // Testing before the decrement lets the unsigned index reach 0 without wrapping, and an empty
    // vector falls through to -1.
    for (size_t i = v.size(); i-- > 0;) {
        if (std::abs(v[i]) > threshold) return static_cast<int64_t>(i);
    }
    return -1;
}

// Counts sign changes between neighbours in [from, to), with zero taken as positive. `to` must not
// exceed the size.
int ZeroCrossings(const std::vector<float>& v, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        n += (v[i - 1] < 0) != (v[i] < 0);
    return n;
}

TEST(AudioMixerTest, StartsOnTheirSampleWhateverTheBlocks) {
    const auto clip = Shared(Tone(0.01, 1000.0, 48000));  // 480 frames
    // The starts fall at different places in a block: frame 1000 is near the end of the first
    // block of 1024, but 300 frames into the second block of 700.
    for (std::vector<size_t> blocks : {std::vector<size_t>{1024}, {700}, {1, 333, 64}}) {
        AudioMixer m(48000, 2);
        m.Start(clip, 1000, 0.0, false, 1.0f);
        m.Start(clip, 2501, 0.0, false, 0.5f);
        const std::vector<float> out = RenderLeft(m, 4000, blocks);
        EXPECT_EQ(FirstAbove(out, 0.01f), 1000);
        // Same rate: the clip's own samples, scaled by the gain.
        for (int i = 0; i < 480; ++i) {
            ASSERT_FLOAT_EQ(out[1000 + i], clip->samples[i] / 32768.0f) << i;
            ASSERT_FLOAT_EQ(out[2501 + i], 0.5f * clip->samples[i] / 32768.0f) << i;
        }
        EXPECT_FLOAT_EQ(out[1480], 0.0f);
        // The second voice covers frames 2501 to 2980, so its last sample must be neither cut off
        // nor followed by a tail.
        EXPECT_EQ(LastAbove(out, 0.0f), 2501 + 479);
        EXPECT_EQ(m.VoiceCount(), 0u);  // both done and dropped
    }
}

TEST(AudioMixerTest, ResamplesToTheOutputRateAndMapsChannels) {
    struct Case {
        int clipRate, clipChannels, outRate, outChannels;
    };
    for (Case c : {Case{22050, 1, 48000, 2}, Case{44100, 2, 48000, 2}, Case{48000, 2, 48000, 1},
                   Case{96000, 1, 44100, 1}}) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " Hz x" << c.clipChannels << " -> "
                                        << c.outRate << " Hz x" << c.outChannels);
        AudioMixer m(c.outRate, c.outChannels);
        const auto id =
            m.Start(Shared(Tone(0.5, 1000.0, c.clipRate, c.clipChannels)), 0, 0.0, false, 1.0f);
        // State and Position take an output frame and answer for times not rendered yet: a quarter
        // of outRate is 0.25 s into the clip, whatever the clip's own rate.
        EXPECT_EQ(m.State(id, c.outRate / 4), AudioMixer::VoiceState::Playing);
        EXPECT_NEAR(m.Position(id, c.outRate / 4), 0.25, 1e-4);
        EXPECT_EQ(m.State(id, c.outRate / 2 + 1), AudioMixer::VoiceState::Ended);
        std::vector<float> buf(static_cast<size_t>(c.outRate) * static_cast<size_t>(c.outChannels));
        m.Render(buf.data(), static_cast<size_t>(c.outRate));  // one second
        std::vector<float> left(static_cast<size_t>(c.outRate));
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = buf[i * static_cast<size_t>(c.outChannels)];
            // Mono clips play on both channels; stereo clips of equal channels stay equal.
            if (c.outChannels == 2) {
                ASSERT_FLOAT_EQ(buf[i * 2 + 1], left[i]);
            }
        }
        // Half a second, to the output frame, at the tone's pitch and level.
        EXPECT_NEAR(LastAbove(left, 0.0f) + 1, c.outRate / 2, 1);
        // A 1000 Hz tone crosses zero twice a cycle, so half a second has about 1000 crossings.
        // Clip samples played without resampling would shift the pitch and miss this count.
        EXPECT_NEAR(ZeroCrossings(left, 0, static_cast<size_t>(c.outRate / 2)), 1000, 2);
        float peak = 0;
        for (float v : left)
            peak = std::max(peak, std::abs(v));
        // The tone's level is 0.5. In the stereo to mono case the equal channels must keep that
        // level, where a plain sum would reach 1.0.
        EXPECT_NEAR(peak, 0.5f, 0.01f);
    }
}

TEST(AudioMixerTest, LoopsUntilLoopingIsSwitchedOffThenFinishesTheCycle) {
    AudioMixer m(48000, 1);
    const auto clip = Shared(Tone(0.1, 500.0, 48000));  // 4800 frames
    const auto id = m.Start(clip, 0, 0.0, true, 1.0f);
    std::vector<float> out = RenderLeft(m, 16800);  // 3.5 cycles
    // The first and last frame of each full cycle are checked, so a gap or a lost frame at the
    // seam would shift the later ones.
    for (int cycle = 0; cycle < 3; ++cycle) {
        EXPECT_FLOAT_EQ(out[cycle * 4800], clip->samples[0] / 32768.0f) << cycle;
        EXPECT_FLOAT_EQ(out[cycle * 4800 + 4799], clip->samples[4799] / 32768.0f) << cycle;
    }
    EXPECT_EQ(m.State(id, 16800), AudioMixer::VoiceState::Playing);
    // Three cycles take 14400 frames; the remaining 2400 are 0.05 s into the fourth.
    EXPECT_NEAR(m.Position(id, 16800), 0.05, 1e-6);

    m.SetLoop(id, false, 16800);
    // Switching off at 16800 lets the fourth cycle finish, and it ends at 4 * 4800 = 19200.
    EXPECT_EQ(m.State(id, 19199), AudioMixer::VoiceState::Playing);
    EXPECT_EQ(m.State(id, 19200), AudioMixer::VoiceState::Ended);
    out = RenderLeft(m, 4800);
    EXPECT_EQ(LastAbove(out, 0.0f), 19200 - 16800 - 1);
    EXPECT_EQ(m.VoiceCount(), 0u);
}

TEST(AudioMixerTest, GainChangesAndStopsRampOverFiveMilliseconds) {
    AudioMixer m(48000, 1);
    const auto id = m.Start(Shared(Tone(1.0, 0.0, 48000)), 0, 0.0, false, 1.0f);  // a constant 0.5
    RenderLeft(m, 1000);
    m.SetGain(id, 0.0f);
    std::vector<float> out = RenderLeft(m, 1000);
    EXPECT_GT(out[0], 0.49f);         // starts from where it was...
    EXPECT_GT(out[100], 0.0f);        // ...glides down...
    EXPECT_FLOAT_EQ(out[239], 0.0f);  // ...and is silent after 240 frames
    // At 48000 Hz, 5 ms is 240 frames. The 240th frame, index 239, is already zero, so index 238
    // is the last one heard.
    EXPECT_EQ(LastAbove(out, 0.0f), 238);
    EXPECT_EQ(m.State(id, 2000), AudioMixer::VoiceState::Playing);  // muted, not stopped

    m.SetGain(id, 1.0f);
    // Rendering stands at frame 2000, so the stop falls at index 1000 of the next result. The gain
    // has long finished its 240-frame rise by then, and the fade-out starts at the stop instead of
    // ending there.
    m.Stop(id, 3000);  // a stop inside the next block
    out = RenderLeft(m, 1500);
    EXPECT_NEAR(out[999], 0.5f, 1e-4);
    EXPECT_GT(out[1100], 0.0f);
    EXPECT_EQ(LastAbove(out, 0.0f), 1000 + 238);
    // The voice counts as ended from its stop frame, although its fade is still heard up to frame
    // 3238.
    EXPECT_EQ(m.State(id, 3000), AudioMixer::VoiceState::Ended);
    EXPECT_EQ(m.VoiceCount(), 0u);

    // A voice stopped before it starts never sounds.
    const auto later = m.Start(Shared(Tone(1.0)), 4000, 0.0, false, 1.0f);
    // The stop at 3500 precedes the start at 4000; the 2000 frames rendered next run past that
    // start, so a voice that still played would be heard.
    m.Stop(later, 3500);
    EXPECT_EQ(FirstAbove(RenderLeft(m, 2000), 0.0f), -1);
}

TEST(AudioMixerTest, ANewRateKeepsScheduledTimesAndPositions) {
    AudioMixer m(48000, 2);
    const auto playing = m.Start(Shared(Tone(2.0, 440.0, 44100)), 0, 0.0, false, 1.0f);
    const auto waiting = m.Start(Shared(Tone(0.5, 440.0, 44100)), 48000, 0.25, false, 1.0f);
    RenderLeft(m, 24000);  // 0.5 s
    // Frame numbers are rescaled to keep their time: 24000 rendered frames become 22050, and the
    // waiting start moves from 48000 to 44100. That voice begins 0.25 s into a 0.5 s clip, which
    // leaves 11025 frames to play.
    m.SetFormat(44100, 1);
    EXPECT_EQ(m.RenderedFrames(), 22050);
    EXPECT_NEAR(m.Position(playing, 22050), 0.5, 1e-4);
    EXPECT_EQ(m.State(waiting, 44099), AudioMixer::VoiceState::Scheduled);
    EXPECT_EQ(m.State(waiting, 44100), AudioMixer::VoiceState::Playing);
    EXPECT_NEAR(m.Position(waiting, 44100), 0.25, 1e-4);
    EXPECT_EQ(m.State(waiting, 44100 + 11025), AudioMixer::VoiceState::Ended);
    EXPECT_EQ(m.State(playing, 88200 + 2), AudioMixer::VoiceState::Ended);
}

TEST(AudioRingBufferTest, PrimesThenPlaysInOrderAndDropsTheOldestWhenFull) {
    // One channel, 4 frames to gather before playing, and room for 8.
    AudioRingBuffer ring(1, 4, 8);
    std::vector<float> out(3);
    const float a[] = {1, 2, 3};
    ring.Write(a, 3);
    // A read while priming gives silence and takes nothing, so the three frames stay queued for
    // the next write to join.
    ring.Read(out.data(), 3);  // 3 < 4 queued: still priming
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0}));
    const float b[] = {4, 5, 6, 7, 8, 9, 10};
    ring.Write(b, 7);  // 10 > 8: the two oldest go
    EXPECT_EQ(ring.DroppedFrames(), 2);
    out.resize(8);
    ring.Read(out.data(), 8);
    EXPECT_EQ(out, (std::vector<float>{3, 4, 5, 6, 7, 8, 9, 10}));
    const float c[] = {11, 12, 13, 14};
    ring.Write(c, 4);
    out.resize(6);
    ring.Read(out.data(), 6);  // primed again at 4; runs dry after them
    EXPECT_EQ(out, (std::vector<float>{11, 12, 13, 14, 0, 0}));
    ring.Write(c, 2);
    ring.Read(out.data(), 2);  // dry: gathers 4 again before playing
    // `out` still held 11 from the read before, so Read has to write the silence itself.
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(ring.QueuedFrames(), 2u);
    // Silent frames add up over the reads: 3 while first priming, 2 when the queue ran dry, and 2
    // while gathering again.
    EXPECT_EQ(ring.SilentFrames(), 3 + 2 + 2);
}

}  // namespace
}  // namespace tw::test
