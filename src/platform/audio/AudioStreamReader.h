#pragma once
// A voice's window onto a streamed sound (AudioData::Streamed): frames by clip position,
// decoded ahead in blocks of 4096 frames, the last few kept for the resampler's look-back
// and the first few kept for a loop's wrap. A position before the window starts the
// stream over (a loop's next cycle, a voice moved back); a position far ahead decodes up
// to it. Past the stream's real end, should a damaged file end early, frames read as
// silence. (No seeking: stb_vorbis's page search asserts on damaged data.)

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioCodec.h"
#include "platform/audio/OggVorbisStream.h"

namespace tw {

class AudioStreamReader {
public:
    // None when the stream cannot be opened.
    static std::unique_ptr<AudioStreamReader> Open(const AudioData& data);

    // The frame at clip position `index` (0 .. Frames() - 1): Channels() samples.
    const int16_t* Frame(int64_t index);

private:
    explicit AudioStreamReader(std::unique_ptr<OggVorbisStream> stream);
    void Refill();
    void Rewind();

    static constexpr int kBlock = 4096;
    static constexpr int64_t kKeep = 8;  // frames kept behind and at the start

    std::unique_ptr<OggVorbisStream> stream_;
    int channels_;
    std::vector<int16_t> head_;  // the first kKeep frames
    int64_t headFrames_ = 0;
    std::vector<int16_t> window_;  // frames [start_, end_)
    int64_t start_ = 0, end_ = 0;
    bool ended_ = false;
    std::vector<int16_t> silence_;
};

}  // namespace tw
