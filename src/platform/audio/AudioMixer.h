#pragma once
// Mixes every playing sound into one stream at the output's rate (mono or stereo).
//
// Time is counted in output frames from the start of the engine's clock; the mixer
// renders strictly forward (RenderedFrames() only grows), and voices are scheduled at
// frames at or after it, so starts are exact to the sample whatever the block sizes.
// Clips at another rate are resampled (4-point cubic); mono clips play on both
// channels, stereo clips are averaged for a mono output.
//
// Gain changes take effect at the start of the next rendered block and are ramped over
// 5 ms; a stop fades out over the same 5 ms after its frame, so neither clicks. No
// limiter: the sum is clipped by the output.
//
// Streamed clips (AudioData::Streamed) are decoded as they play, each voice with its own
// decoder (opened by Start): the frames a block needs are copied out of the stream into
// a scratch span and mixed like a clip in memory, so both give the same output. A loop's
// next cycle starts the decoder over.
//
// Cost: about one multiply-add per tap, four taps per channel when resampling; muted
// voices cost nothing but their bookkeeping. Streamed voices add their decoding (about
// 0.1 ms per 16 ms of stereo) and a copy. Rendering allocates nothing once the scratch
// span has grown to a block. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioCodec.h"
#include "platform/audio/AudioStreamReader.h"

namespace tw {

class AudioMixer {
public:
    using VoiceId = uint64_t;  // 0 is none
    enum class VoiceState { Scheduled, Playing, Ended };

    explicit AudioMixer(int sampleRate = 48000, int channels = 2);

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // A new rate moves the rendered position and every voice to the same times at the
    // new rate. Channels: 1 or 2.
    void SetFormat(int sampleRate, int channels);
    // Frames for a time in seconds, rounded to the nearest frame.
    int64_t FramesFor(double seconds) const;

    // Starts `data` at `startFrame` (moved up to the rendered position when earlier),
    // `offsetSeconds` into the clip. A looping voice runs until stopped.
    VoiceId Start(std::shared_ptr<const AudioData> data, int64_t startFrame, double offsetSeconds,
                  bool loop, float gain);
    // Ends the voice at `atFrame` (a voice not yet started is dropped).
    void Stop(VoiceId id, int64_t atFrame);
    void SetGain(VoiceId id, float gain);
    // Switching looping off lets the current cycle play to its end.
    void SetLoop(VoiceId id, bool loop, int64_t atFrame);

    // Unknown voices (none, stopped and done, or long finished) read as Ended.
    VoiceState State(VoiceId id, int64_t atFrame) const;
    // Seconds into the clip at `atFrame`: the start offset before the start, 0 once ended.
    double Position(VoiceId id, int64_t atFrame) const;
    // Voices held, fading ones included.
    size_t VoiceCount() const { return voices_.size(); }

    int64_t RenderedFrames() const { return rendered_; }
    // Renders the next `frames` frames into `out` (interleaved, Channels() per frame).
    void Render(float* out, size_t frames);
    // Moves on by `frames` without output (nothing listens).
    void Skip(size_t frames);

    static constexpr size_t ChunkFrames = 1024;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioData> data;
        int64_t start = 0;        // output frame where `offset` plays
        uint64_t offset = 0;      // clip position at `start`, 32.32 fixed point
        uint64_t step = 0;        // clip frames per output frame, 32.32
        uint64_t length = 0;      // clip frames, 32.32
        int64_t end = INT64_MAX;  // first frame after the sound (looping: none)
        int64_t stopAt = INT64_MAX;
        bool loop = false;
        float gain = 0;                             // at the start of the next block
        float target = 0;                           // set by SetGain
        std::shared_ptr<AudioStreamReader> stream;  // streamed clips only
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    uint64_t PositionAt(const Voice& v, int64_t frame) const;
    static int64_t NaturalEnd(const Voice& v);
    // Moves `start` to `frame` (exactly: the position is integer arithmetic).
    static void Rebase(Voice& v, int64_t frame);
    void Advance(size_t frames, float* out);
    void MixVoice(Voice& v, float* out, int64_t b0, int64_t b1);
    void DropFinished();

    int sampleRate_;
    int channels_;
    int64_t rampFrames_;
    int64_t rendered_ = 0;
    VoiceId nextId_ = 1;
    std::vector<Voice> voices_;
    std::vector<float> gains_;       // scratch: one gain per frame of a chunk
    std::vector<int16_t> streamed_;  // scratch: a streamed voice's frames for a chunk
};

}  // namespace tw
