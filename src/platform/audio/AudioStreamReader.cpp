/*
 * Serves single frames by position from a decoder that only runs forward. Frame tries the kept
 * head first, then the sliding window, calling Refill until the position is inside it or Rewind
 * when it lies behind. The constructor has to fill the window once, because the head is copied out
 * of it.
 */
#include "platform/audio/AudioStreamReader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tw {

std::unique_ptr<AudioStreamReader> AudioStreamReader::Open(const AudioData& data) {
    if (!data.Streamed()) return nullptr;
    std::string error;
    std::unique_ptr<OggVorbisStream> stream = OggVorbisStream::Open(data.encoded, error);
    if (!stream) return nullptr;
    return std::unique_ptr<AudioStreamReader>(new AudioStreamReader(std::move(stream)));
}

AudioStreamReader::AudioStreamReader(std::unique_ptr<OggVorbisStream> stream)
    : stream_(std::move(stream)), channels_(stream_->Channels()) {
    window_.resize(static_cast<size_t>(kBlock + kKeep) * channels_);
    silence_.assign(static_cast<size_t>(channels_), 0);
    head_.resize(static_cast<size_t>(kKeep) * channels_);
    // Sequential reads give the same samples as one decode of the whole; the first block
    // also fills the head.
    Refill();
    headFrames_ = std::min(kKeep, end_);
    std::memcpy(head_.data(), window_.data(),
                static_cast<size_t>(headFrames_) * channels_ * sizeof(int16_t));
}

void AudioStreamReader::Rewind() {
    stream_->Rewind();
    start_ = end_ = 0;
    ended_ = false;
}

// Moves the last kept frames to the front and decodes a new block behind them. With full blocks
// the window goes from [0, 4096) to [4088, 8192).
void AudioStreamReader::Refill() {
    const int64_t keep = std::min(kKeep, end_ - start_);
    const size_t ch = static_cast<size_t>(channels_);
    std::memmove(window_.data(), window_.data() + static_cast<size_t>(end_ - start_ - keep) * ch,
                 static_cast<size_t>(keep) * ch * sizeof(int16_t));
    start_ = end_ - keep;
    const int n = stream_->Read(window_.data() + static_cast<size_t>(keep) * ch, kBlock);
    end_ += n;
    if (n == 0) ended_ = true;
}

const int16_t* AudioStreamReader::Frame(int64_t index) {
    const size_t ch = static_cast<size_t>(channels_);
    if (index < headFrames_) return head_.data() + static_cast<size_t>(index) * ch;
    if (index < start_) Rewind();
    while (index >= end_ && !ended_)
        Refill();
    if (index >= end_ || index < start_) return silence_.data();
    // This pointer holds only until a later call refills the window, which moves the samples under
    // it.
    return window_.data() + static_cast<size_t>(index - start_) * ch;
}

}  // namespace tw
