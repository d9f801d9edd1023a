#pragma once
// Where the mixed sound goes: the sound card (the SDL backend), a WAV file (tests and
// `tracewild --headless --audio-out file.wav`), or nowhere (no output set: headless).
// Outputs take interleaved float samples in -1..1 on the main thread; what they do with
// them (a file write, a hand-over to the audio thread) is theirs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tw {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // "wav file", "sound card", ...
    virtual std::string Describe() const = 0;
    virtual int SampleRate() const = 0;
    virtual int Channels() const = 0;  // 1 or 2
    // `frames` frames, Channels() samples each.
    virtual void Write(const float* samples, size_t frames) = 0;
    // Makes what was written so far complete where it lands (a file readable to its
    // end); false and a reason on failure.
    virtual bool Flush(std::string& error) {
        (void)error;
        return true;
    }
};

// 16-bit PCM WAV. The header is completed by Flush and when the output is destroyed;
// samples outside -1..1 are clipped.
class WavFileOutput final : public AudioOutput {
public:
    // None and a reason when the file cannot be created.
    static std::unique_ptr<WavFileOutput> Create(const std::string& path, int sampleRate,
                                                 int channels, std::string& error);
    ~WavFileOutput() override;

    std::string Describe() const override { return "wav file " + path_; }
    int SampleRate() const override { return sampleRate_; }
    int Channels() const override { return channels_; }
    void Write(const float* samples, size_t frames) override;
    bool Flush(std::string& error) override;
    int64_t FramesWritten() const { return frames_; }

private:
    WavFileOutput(std::FILE* file, std::string path, int sampleRate, int channels);

    std::FILE* file_;
    std::string path_;
    int sampleRate_;
    int channels_;
    int64_t frames_ = 0;
    bool failed_ = false;
    std::vector<int16_t> buffer_;
};

// The hand-over between the main thread, which writes mixed frames ahead, and the
// audio thread, which reads what the device asks for. Thread-safe; each call holds the
// lock only for a copy.
//
// Reading waits (gives silence) until `prebufferFrames` are queued, and again after
// running dry, so the device always has a little in hand. When writing would queue
// more than `maxFrames`, the oldest frames are dropped: after a stall of the main loop
// the sound catches up with the game instead of lagging behind it.
class AudioRingBuffer {
public:
    AudioRingBuffer(int channels, size_t prebufferFrames, size_t maxFrames);

    void Write(const float* samples, size_t frames);
    // Always fills `frames` frames: queued sound, then silence.
    void Read(float* out, size_t frames);

    size_t QueuedFrames() const;
    int64_t DroppedFrames() const;
    int64_t SilentFrames() const;  // frames read while nothing was queued or priming

private:
    mutable std::mutex mutex_;
    int channels_;
    size_t prebuffer_;
    std::vector<float> ring_;  // capacity maxFrames * channels
    size_t head_ = 0;          // next sample to read
    size_t size_ = 0;          // samples queued
    bool primed_ = false;
    int64_t dropped_ = 0;
    int64_t silent_ = 0;
};

struct SoundCardSettings {
    int sampleRate = 48000;  // asked for; the device may pick another
    int channels = 2;
    int deviceBufferFrames = 1024;
};

// Opens the default playback device (SDL backend); none and a reason when there is no
// device. The device's own rate is used when it differs from the one asked for.
std::unique_ptr<AudioOutput> CreateSoundCardOutput(const SoundCardSettings& settings,
                                                   std::string& error);

}  // namespace tw
