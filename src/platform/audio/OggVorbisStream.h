#pragma once
// An Ogg Vorbis sound decoded as it plays, from its encoded bytes in memory (held
// shared, so clips and their voices keep them alive). Each stream has its own decoder
// and its own decoder heap (at most 64 MB, about 200 kB for the game's sounds), freed
// together when the stream is destroyed, whatever state a damaged stream left it in.
//
// Reading is sequential from the start; Rewind starts over. The samples are the ones
// DecodeOggVorbis gives, in the same order. Not thread-safe: one stream, one thread.

#include <cstdint>
#include <memory>
#include <string>

namespace tw {

struct AudioData;

class OggVorbisStream {
public:
    // Checks the headers and opens the decoder; none and a reason for damaged data.
    static std::unique_ptr<OggVorbisStream> Open(std::shared_ptr<const std::string> bytes,
                                                 std::string& error);
    ~OggVorbisStream();
    OggVorbisStream(const OggVorbisStream&) = delete;
    OggVorbisStream& operator=(const OggVorbisStream&) = delete;

    int Channels() const { return channels_; }  // 1 or 2
    int SampleRate() const { return sampleRate_; }
    // Frames the stream's last page declares (0 when it declares none).
    int64_t DeclaredFrames() const { return declaredFrames_; }

    // Up to `frames` interleaved frames into `out`; 0 at the end (or where the data is
    // damaged).
    int Read(int16_t* out, int frames);
    void Rewind();
    // Decodes from here to the end into `out` (a whole sound); false and a reason when
    // it gives no sound at all.
    bool ReadAll(AudioData& out, std::string& error);

private:
    struct Decoder;
    OggVorbisStream() = default;

    std::unique_ptr<Decoder> decoder_;
    int channels_ = 0;
    int sampleRate_ = 0;
    int64_t declaredFrames_ = 0;
};

}  // namespace tw
