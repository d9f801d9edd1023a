/*
 * Converts mixed float samples to a 16-bit WAV file, or queues them for a reader on another
 * thread. The file output appends samples and rewrites the header at the front on Flush, so the
 * header's frame count lags behind until then. The ring buffer takes and reports frames but stores
 * its positions in samples; one mutex guards those positions, the primed flag and the counters,
 * which have to change together.
 */
#include "platform/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioCodec.h"
#include "platform/core/Log.h"

namespace tw {

// ---- WAV file ----

std::unique_ptr<WavFileOutput> WavFileOutput::Create(const std::string& path, int sampleRate,
                                                     int channels, std::string& error) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2)) {
        error = path + ": a WAV output needs a sample rate and one or two channels";
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": cannot be created";
        return nullptr;
    }
    auto out = std::unique_ptr<WavFileOutput>(new WavFileOutput(file, path, sampleRate, channels));
    // On failure the destructor of `out` closes the file, after trying Flush once more and logging
    // its error.
    if (!out->Flush(error)) return nullptr;  // writes the empty header
    return out;
}

WavFileOutput::WavFileOutput(std::FILE* file, std::string path, int sampleRate, int channels)
    : file_(file), path_(std::move(path)), sampleRate_(sampleRate), channels_(channels) {}

WavFileOutput::~WavFileOutput() {
    std::string error;
    if (!Flush(error)) Log::Error("Audio: " + error);
    std::fclose(file_);
}

void WavFileOutput::Write(const float* samples, size_t frames) {
    const size_t n = frames * static_cast<size_t>(channels_);
    buffer_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both signs symmetric: 1 becomes 32767 and -1 becomes -32767, so
        // clamped input cannot overflow the 16 bits.
        buffer_[i] = static_cast<int16_t>(std::lrint(s * 32767.0f));
    }
    // The file is little-endian, as is every machine this builds for.
    std::fseek(file_, 0, SEEK_END);
    // Write has no result to return, so a short write is remembered here and makes each later
    // Flush report failure.
    if (std::fwrite(buffer_.data(), sizeof(int16_t), n, file_) != n) failed_ = true;
    frames_ += static_cast<int64_t>(frames);
}

bool WavFileOutput::Flush(std::string& error) {
    const std::vector<uint8_t> header = WavHeader(channels_, sampleRate_, frames_);
    // A failed write short-circuits this chain, which leaves the header as the last successful
    // Flush wrote it.
    bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0 &&
              std::fwrite(header.data(), 1, header.size(), file_) == header.size();
    // The fflush call stands on the left so that it runs even when an earlier step has failed.
    ok = std::fflush(file_) == 0 && ok;
    std::fseek(file_, 0, SEEK_END);
    if (!ok) {
        error = path_ + ": cannot be written";
        return false;
    }
    return true;
}

// ---- ring buffer ----

AudioRingBuffer::AudioRingBuffer(int channels, size_t prebufferFrames, size_t maxFrames)
    : channels_(std::max(channels, 1)),
      prebuffer_(std::min(prebufferFrames, maxFrames) * static_cast<size_t>(std::max(channels, 1))),
      ring_(std::max<size_t>(maxFrames, 1) * static_cast<size_t>(std::max(channels, 1))) {}

void AudioRingBuffer::Write(const float* samples, size_t frames) {
    size_t n = frames * static_cast<size_t>(channels_);
    std::lock_guard lock(mutex_);
    const size_t cap = ring_.size();
    if (n > cap) {  // only the newest part fits
        dropped_ += static_cast<int64_t>((n - cap) / static_cast<size_t>(channels_));
        samples += n - cap;
        n = cap;
    }
    // Room is made by moving the read position past the oldest samples. For stereo with cap 8,
    // head_ 0, size_ 6 and n 4, drop is 2: head_ becomes 2, size_ 4, and one frame counts as
    // dropped. All these amounts are multiples of the channel count, so left and right stay in
    // step.
    if (size_ + n > cap) {
        const size_t drop = size_ + n - cap;
        head_ = (head_ + drop) % cap;
        size_ -= drop;
        dropped_ += static_cast<int64_t>(drop / static_cast<size_t>(channels_));
    }
    size_t tail = (head_ + size_) % cap;
    // The copy is split where the ring wraps. Continuing the example, tail is 6, so two samples go
    // to the end and two to the front. When nothing wraps, the second copy has length 0.
    const size_t first = std::min(n, cap - tail);
    std::memcpy(ring_.data() + tail, samples, first * sizeof(float));
    std::memcpy(ring_.data(), samples + first, (n - first) * sizeof(float));
    size_ += n;
}

void AudioRingBuffer::Read(float* out, size_t frames) {
    const size_t n = frames * static_cast<size_t>(channels_);
    std::lock_guard lock(mutex_);
    // The constructor limits prebuffer_ to the ring's capacity, since a higher threshold could not
    // be reached and reading would stay silent. The test for size_ > 0 keeps an empty ring
    // unprimed when the prebuffer is 0.
    if (!primed_ && size_ >= prebuffer_ && size_ > 0) primed_ = true;
    size_t take = primed_ ? std::min(n, size_) : 0;
    const size_t cap = ring_.size();
    const size_t first = std::min(take, cap - head_);
    std::memcpy(out, ring_.data() + head_, first * sizeof(float));
    std::memcpy(out + first, ring_.data(), (take - first) * sizeof(float));
    head_ = (head_ + take) % cap;
    size_ -= take;
    // A stereo read of 4 frames with 3 queued copies 6 samples, zeroes 2 and counts one silent
    // frame. While unprimed, take is 0: the whole request is silence and the queue is left to
    // grow.
    if (take < n) {
        std::memset(out + take, 0, (n - take) * sizeof(float));
        silent_ += static_cast<int64_t>((n - take) / static_cast<size_t>(channels_));
        primed_ = false;  // ran dry: gather a little again before playing on
    }
}

size_t AudioRingBuffer::QueuedFrames() const {
    std::lock_guard lock(mutex_);
    return size_ / static_cast<size_t>(channels_);
}

int64_t AudioRingBuffer::DroppedFrames() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

int64_t AudioRingBuffer::SilentFrames() const {
    std::lock_guard lock(mutex_);
    return silent_;
}

}  // namespace tw
