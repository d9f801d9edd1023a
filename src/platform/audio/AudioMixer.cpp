/*
 * Mixes voices into interleaved float output on a clock that counts output frames. A voice holds a
 * start frame, an offset into its clip and a step per output frame, and its position and end are
 * computed from these, so time can pass without mixing. Start, Stop, SetGain and SetLoop only edit
 * voices; Render and Skip both run Advance, which goes chunk by chunk, mixes, moves the clock and
 * drops finished voices. Nothing here takes a lock, so calls on one mixer must not overlap.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace tw {

namespace {

// Clip positions and steps are 32.32 fixed point: whole clip frames in the high 32 bits, the
// fraction in the low. A 24000 Hz clip on a 48000 Hz mixer steps by 0.5, stored as 2147483648.
constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr uint64_t kFractionMask = kOne - 1;
constexpr float kFromFraction = 1.0f / 4294967296.0f;
constexpr float kFromInt16 = 1.0f / 32768.0f;

// Rounds up, to count the steps until a is reached: with 3 frames left and a step of 2, positions
// 0 and 2 sound, so the answer is 2. b must not be 0.
int64_t CeilDiv(uint64_t a, uint64_t b) {
    return static_cast<int64_t>((a + b - 1) / b);
}

// Catmull-Rom weights of the four frames around a position t (0..1) between the middle two.
struct CubicWeights {
    // The weights add up to 1, so a constant signal keeps its level. At t = 0 they are 0, 1, 0, 0,
    // the frame itself; at t = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625.
    float w0, w1, w2, w3;
    explicit CubicWeights(float t) {
        const float t2 = t * t, t3 = t2 * t;
        w0 = -0.5f * t3 + t2 - 0.5f * t;
        w1 = 1.5f * t3 - 2.5f * t2 + 1.0f;
        w2 = -1.5f * t3 + 2.0f * t2 + 0.5f * t;
        w3 = 0.5f * t3 - 0.5f * t2;
    }
    float operator()(float x0, float x1, float x2, float x3) const {
        return w0 * x0 + w1 * x1 + w2 * x2 + w3 * x3;
    }
};

struct ClipView {
    const int16_t* samples;
    int64_t frames;
    bool loop;

    // Neighbour frames past either end: wrapped when looping, else the edge frame.
    int64_t Index(int64_t i) const {
        if (i >= 0 && i < frames) return i;
        if (loop) {
            // The remainder keeps the sign of i: in a clip of 100 frames, -1 stays -1 and becomes
            // 99 after adding frames. An empty clip must not get here.
            i %= frames;
            return i < 0 ? i + frames : i;
        }
        return i < 0 ? 0 : frames - 1;
    }
};

// Adds n output frames to what out already holds, starting at clip position p, with one gain per
// frame. Channel counts and resampling are template arguments, so these choices are settled
// outside the sample loop. p must start below length.
template <int InCh, int OutCh, bool Resample>
void MixSpan(const ClipView& clip, uint64_t p, uint64_t step, uint64_t length, const float* gains,
             float* out, size_t n) {
    const int16_t* s = clip.samples;
    for (size_t i = 0; i < n; ++i) {
        const int64_t idx = static_cast<int64_t>(p >> 32);
        float v[InCh];
        if constexpr (!Resample) {
            for (int c = 0; c < InCh; ++c)
                v[c] = s[idx * InCh + c];
        } else {
            const CubicWeights w(static_cast<float>(p & kFractionMask) * kFromFraction);
            // All four neighbours lie inside the clip, so they are read in place; only positions
            // near an end pay for Index.
            if (idx >= 1 && idx + 2 < clip.frames) {
                const int16_t* q = s + (idx - 1) * InCh;
                for (int c = 0; c < InCh; ++c)
                    v[c] = w(q[c], q[InCh + c], q[2 * InCh + c], q[3 * InCh + c]);
            } else {
                const int64_t i0 = clip.Index(idx - 1), i1 = clip.Index(idx),
                              i2 = clip.Index(idx + 1), i3 = clip.Index(idx + 2);
                for (int c = 0; c < InCh; ++c) {
                    v[c] =
                        w(s[i0 * InCh + c], s[i1 * InCh + c], s[i2 * InCh + c], s[i3 * InCh + c]);
                }
            }
        }
        const float g = gains[i] * kFromInt16;
        if constexpr (InCh == OutCh) {
            for (int c = 0; c < OutCh; ++c)
                out[i * OutCh + c] += v[c] * g;
        } else if constexpr (InCh == 1) {
            out[i * 2] += v[0] * g;
            out[i * 2 + 1] += v[0] * g;
        } else {
            // Halved, so two full-scale channels do not exceed full scale in mono.
            out[i] += (v[0] + v[1]) * 0.5f * g;
        }
        p += step;
        // Carries a loop over its end with the fraction kept. The remainder also copes with a step
        // longer than the whole clip.
        if (p >= length) p %= length;
    }
}

using MixFn = void (*)(const ClipView&, uint64_t, uint64_t, uint64_t, const float*, float*, size_t);

MixFn PickMix(int inCh, int outCh, bool resample) {
    if (inCh == 1 && outCh == 1) return resample ? MixSpan<1, 1, true> : MixSpan<1, 1, false>;
    if (inCh == 1 && outCh == 2) return resample ? MixSpan<1, 2, true> : MixSpan<1, 2, false>;
    if (inCh == 2 && outCh == 1) return resample ? MixSpan<2, 1, true> : MixSpan<2, 1, false>;
    return resample ? MixSpan<2, 2, true> : MixSpan<2, 2, false>;
}

}  // namespace

// The initial rate only gives SetFormat something to compare with. gains_ is sized once, as
// Advance never mixes more than ChunkFrames at a time.
AudioMixer::AudioMixer(int sampleRate, int channels) : sampleRate_(48000), channels_(2) {
    gains_.resize(ChunkFrames);
    SetFormat(sampleRate, channels);
}

void AudioMixer::SetFormat(int sampleRate, int channels) {
    assert(sampleRate > 0 && (channels == 1 || channels == 2));
    sampleRate = std::max(sampleRate, 1);
    channels_ = channels == 1 ? 1 : 2;
    if (sampleRate != sampleRate_) {
        // Done while the clock and the voices' ends are still counted at the old rate.
        DropFinished();
        const double scale = static_cast<double>(sampleRate) / sampleRate_;
        auto move = [scale](int64_t frame) {
            // INT64_MAX means no stop is set; scaled, it would turn into an actual time or
            // overflow.
            return frame == INT64_MAX
                       ? INT64_MAX
                       : static_cast<int64_t>(std::llround(static_cast<double>(frame) * scale));
        };
        for (Voice& v : voices_) {
            // Progress so far was made with the old step, so it is first folded into the offset.
            // From 48000 to 24000 Hz, start 96000 then becomes 48000 and a step of 1.0 becomes
            // 2.0.
            if (v.start < rendered_) Rebase(v, rendered_);
            v.start = move(v.start);
            v.stopAt = move(v.stopAt);
            v.step = static_cast<uint64_t>(
                std::llround(static_cast<double>(v.data->sampleRate) / sampleRate * kOne));
            v.end = NaturalEnd(v);
        }
        // Moved after the loop, because Rebase above needs the clock in old frames.
        rendered_ = move(rendered_);
        sampleRate_ = sampleRate;
    }
    // Five milliseconds for gain changes and fade-outs: 240 frames at 48000 Hz. At least 1, since
    // MixVoice divides by it.
    rampFrames_ = std::max<int64_t>(1, sampleRate_ / 200);
}

int64_t AudioMixer::FramesFor(double seconds) const {
    return static_cast<int64_t>(std::llround(seconds * sampleRate_));
}

// Returns 0 when nothing can be played. A start frame already rendered is moved up to the next
// frame to render.
AudioMixer::VoiceId AudioMixer::Start(std::shared_ptr<const AudioData> data, int64_t startFrame,
                                      double offsetSeconds, bool loop, float gain) {
    if (!data || data->Frames() <= 0 || data->sampleRate <= 0 || data->channels < 1 ||
        data->channels > 2) {
        return 0;
    }
    Voice v;
    v.id = nextId_++;
    v.start = std::max(startFrame, rendered_);
    v.length = static_cast<uint64_t>(data->Frames()) << 32;
    v.step = static_cast<uint64_t>(
        std::llround(static_cast<double>(data->sampleRate) / sampleRate_ * kOne));
    // A step rounded to 0 would never advance and would make NaturalEnd divide by zero.
    v.step = std::max<uint64_t>(v.step, 1);
    const double offset =
        std::max(0.0, offsetSeconds) * data->sampleRate * static_cast<double>(kOne);
    // Clamped just below the length, so PositionAt's result stays inside the clip.
    v.offset = std::min(static_cast<uint64_t>(offset), v.length - 1);
    v.loop = loop;
    v.gain = v.target = gain;
    if (data->Streamed()) {
        // An opened decoder that a copy of the data also holds is left alone.
        if (data->openedReader && data->openedReader.use_count() == 1)
            v.stream = std::move(data->openedReader);
        else
            v.stream = AudioStreamReader::Open(*data);
        // The voice is not in the list yet, so a failed open leaves nothing to undo.
        if (!v.stream) return 0;
    }
    v.data = std::move(data);
    v.end = NaturalEnd(v);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioMixer::Stop(VoiceId id, int64_t atFrame) {
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        if (it->id != id) continue;
        if (atFrame <= it->start) {
            voices_.erase(it);
        } else {
            // The earliest stop asked for wins. A time already rendered is raised to the clock, so
            // the fade that begins at stopAt is not partly in the past.
            it->stopAt = std::min(it->stopAt, std::max(atFrame, rendered_));
        }
        return;
    }
}

void AudioMixer::SetGain(VoiceId id, float gain) {
    Voice* v = Find(id);
    if (!v) return;
    v->target = gain;
    if (v->start >= rendered_) v->gain = gain;  // not heard yet: no ramp needed
}

void AudioMixer::SetLoop(VoiceId id, bool loop, int64_t atFrame) {
    Voice* v = Find(id);
    if (!v || v->loop == loop) return;
    if (atFrame < v->start) atFrame = v->start;
    if (loop) {
        if (atFrame >= v->end) return;  // already over
        v->loop = true;
        v->end = INT64_MAX;
        return;
    }
    // The current cycle plays to its end.
    const uint64_t unwrapped = v->offset + static_cast<uint64_t>(atFrame - v->start) * v->step;
    const uint64_t cycleEnd = (unwrapped / v->length + 1) * v->length;
    v->loop = false;
    v->end = v->start + CeilDiv(cycleEnd - v->offset, v->step);
}

AudioMixer::VoiceState AudioMixer::State(VoiceId id, int64_t atFrame) const {
    const Voice* v = Find(id);
    if (!v) return VoiceState::Ended;
    if (atFrame < v->start) return VoiceState::Scheduled;
    // A stopped voice counts as ended from stopAt on, though its fade still sounds for rampFrames_
    // more.
    if (atFrame >= std::min(v->end, v->stopAt)) return VoiceState::Ended;
    return VoiceState::Playing;
}

double AudioMixer::Position(VoiceId id, int64_t atFrame) const {
    const Voice* v = Find(id);
    if (!v) return 0.0;
    uint64_t p = 0;
    switch (State(id, atFrame)) {
        case VoiceState::Scheduled:
            p = v->offset;
            break;
        case VoiceState::Playing:
            p = PositionAt(*v, atFrame);
            break;
        case VoiceState::Ended:
            return 0.0;
    }
    // Divided by the clip's own rate, not the mixer's, so the result is seconds into the clip at
    // any output format.
    return static_cast<double>(p) / static_cast<double>(kOne) / v->data->sampleRate;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (Voice& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    for (const Voice& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

// Computed from the origin each time, not summed up frame by frame, so it does not depend on how
// the output was cut into chunks.
uint64_t AudioMixer::PositionAt(const Voice& v, int64_t frame) const {
    if (frame <= v.start) return v.offset;
    uint64_t p = v.offset + static_cast<uint64_t>(frame - v.start) * v.step;
    if (p >= v.length) p %= v.length;
    return p;
}

// The first output frame at which the position has reached the length. A 48000-frame clip at 24000
// Hz on a 48000 Hz mixer steps by 0.5 and ends 96000 frames after its start.
int64_t AudioMixer::NaturalEnd(const Voice& v) {
    if (v.loop) return INT64_MAX;
    if (v.offset >= v.length) return v.start;
    return v.start + CeilDiv(v.length - v.offset, v.step);
}

// Moves start and offset forward together, so later positions come out the same. The end is an
// absolute frame and needs no change.
void AudioMixer::Rebase(Voice& v, int64_t frame) {
    if (frame <= v.start) return;
    uint64_t p = v.offset + static_cast<uint64_t>(frame - v.start) * v.step;
    if (v.loop && p >= v.length) p %= v.length;
    v.offset = p;
    v.start = frame;
}

void AudioMixer::Render(float* out, size_t frames) {
    Advance(frames, out);
}

// Voices still advance, loop and end as if heard, but no samples are mixed and no stream is
// decoded.
void AudioMixer::Skip(size_t frames) {
    Advance(frames, nullptr);
}

void AudioMixer::Advance(size_t frames, float* out) {
    while (frames > 0) {
        const size_t n = std::min(frames, ChunkFrames);
        const int64_t b0 = rendered_;
        const int64_t b1 = b0 + static_cast<int64_t>(n);
        // Cleared before the voices, since each one adds to the buffer.
        if (out) std::memset(out, 0, n * static_cast<size_t>(channels_) * sizeof(float));
        for (Voice& v : voices_) {
            if (out) MixVoice(v, out, b0, b1);
            if (v.start < b1) v.gain = v.target;
            // Looping voices move their origin along, so positions stay small numbers.
            if (v.loop && v.start < b1) Rebase(v, b1);
        }
        // The clock moves first: DropFinished compares each voice's end with it.
        rendered_ = b1;
        DropFinished();
        if (out) out += n * static_cast<size_t>(channels_);
        frames -= n;
    }
}

void AudioMixer::MixVoice(Voice& v, float* out, int64_t b0, int64_t b1) {
    // A stopped voice sounds on for the length of its fade. Without a stop the ramp is not added,
    // as it would overflow.
    const int64_t fadeEnd = v.stopAt == INT64_MAX ? INT64_MAX : v.stopAt + rampFrames_;
    const int64_t s = std::max(b0, v.start);
    const int64_t e = std::min({b1, v.end, fadeEnd});
    if (s >= e) return;
    if (v.gain == 0.0f && v.target == 0.0f) return;  // muted: silent, the position is arithmetic
    const size_t n = static_cast<size_t>(e - s);
    const float ramp = static_cast<float>(rampFrames_);
    for (size_t i = 0; i < n; ++i) {
        const int64_t f = s + static_cast<int64_t>(i);
        float g = v.target;
        if (v.gain != v.target) {
            const float k = std::min(1.0f, static_cast<float>(f - b0 + 1) / ramp);
            g = v.gain + (v.target - v.gain) * k;
        }
        // The fade multiplies the ramped gain. With a 240-frame ramp, frame stopAt gets 239/240
        // and the last of the 240 gets 0.
        if (f >= v.stopAt) g *= std::max(0.0f, 1.0f - static_cast<float>(f - v.stopAt + 1) / ramp);
        gains_[i] = g;
    }
    const uint64_t p0 = PositionAt(v, s);
    // Even at equal rates, a start between two clip frames needs interpolation. Plain copying
    // requires a step of exactly one and no fraction.
    const bool resample = v.step != kOne || (p0 & kFractionMask) != 0;
    // A voice may begin in the middle of the chunk.
    float* into = out + static_cast<size_t>(s - b0) * static_cast<size_t>(channels_);
    const MixFn mix = PickMix(v.data->channels, channels_, resample);
    if (!v.stream) {
        const ClipView clip{v.data->samples.data(), v.data->Frames(), v.loop};
        mix(clip, p0, v.step, v.length, gains_.data(), into, n);
        return;
    }
    // The frames from one before the first position to two past the last, each as the
    // whole clip would give it (wrapped when looping, else the edge frame), laid out in
    // order: mixed from there, the span gives the same samples as the clip in memory.
    const ClipView whole{nullptr, v.data->Frames(), v.loop};
    // The cubic needs one frame before and two after each position. From 10.5 with step 1 and n =
    // 4, the last position is 13.5, so frames 9 to 15 are fetched: 7 in all.
    const int64_t first = static_cast<int64_t>(p0 >> 32) - 1;
    const int64_t last = static_cast<int64_t>((p0 + (n - 1) * v.step) >> 32) + 2;
    const size_t count = static_cast<size_t>(last - first + 1);
    const size_t ch = static_cast<size_t>(v.data->channels);
    // Only grows, so blocks of a size already seen allocate nothing.
    if (streamed_.size() < count * ch) streamed_.resize(count * ch);
    // A loop's first block on a whole frame looks back across its start to the clip's
    // last frame with a weight of exactly 0: zero, instead of decoding the whole sound.
    const bool lookBackUnweighted = v.loop && first < 0 && (p0 & kFractionMask) == 0;
    for (size_t i = 0; i < count; ++i) {
        const int64_t at = first + static_cast<int64_t>(i);
        if (at < 0 && lookBackUnweighted) {
            for (size_t c = 0; c < ch; ++c)
                streamed_[i * ch + c] = 0;
            continue;
        }
        const int16_t* frame = v.stream->Frame(whole.Index(at));
        for (size_t c = 0; c < ch; ++c)
            streamed_[i * ch + c] = frame[c];
    }
    // Not looping: the wrapping was done while the frames were gathered.
    const ClipView span{streamed_.data(), static_cast<int64_t>(count), false};
    // Makes the position relative to the gathered frames, where it always falls in frame 1. With
    // p0 at 0.25 and first = -1, the unsigned subtraction wraps round to give 1.25.
    const uint64_t from = p0 - (static_cast<uint64_t>(first) << 32);
    // The length is one frame more than was gathered, so no position that is mixed gets wrapped.
    mix(span, from, v.step, static_cast<uint64_t>(count + 1) << 32, gains_.data(), into, n);
}

// A voice goes once the clock has reached its natural end or the end of its fade, whichever comes
// first; after that its id is no longer found and State reports it as ended.
void AudioMixer::DropFinished() {
    std::erase_if(voices_, [this](const Voice& v) {
        const int64_t fadeEnd = v.stopAt == INT64_MAX ? INT64_MAX : v.stopAt + rampFrames_;
        return std::min(v.end, fadeEnd) <= rendered_;
    });
}

}  // namespace tw
