#pragma once
// Decoded sound in memory, and the codecs behind audio clips: Ogg Vorbis in (stb_vorbis),
// WAV in (the SDL backend, any format SDL reads: PCM 8/16/24/32-bit, float, ADPCM) and
// 16-bit PCM WAV out.
//
// Samples are 16-bit, interleaved, one or two channels: 2 bytes per sample per channel,
// so a minute of stereo at 44.1 kHz takes about 10 MB. Files with more channels are
// mixed down to stereo while decoding.
//
// Long Ogg Vorbis sounds (music, ambience loops, cartoons: over kStreamAboveSeconds) are
// kept encoded and decoded as they play (OggVorbisStream.h): opening one costs its header
// pages, not its length, and it holds its file's bytes instead of its samples.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class AudioStreamReader;

struct AudioData {
    int channels = 0;              // 1 or 2
    int sampleRate = 0;            // frames per second
    std::vector<int16_t> samples;  // empty when streamed
    // Streamed: the Ogg Vorbis bytes, and the frames their last page declares.
    std::shared_ptr<const std::string> encoded;
    int64_t streamedFrames = 0;
    // Streamed: a decoder opened ahead (on a loader worker), for the first voice that
    // starts the sound: opening one (headers, codebooks, the first block) costs about
    // 1 ms. Later voices open their own. Taken on the main thread only.
    mutable std::shared_ptr<AudioStreamReader> openedReader;

    bool Streamed() const { return encoded != nullptr; }
    // Frames: one sample per channel.
    int64_t Frames() const {
        if (Streamed()) return streamedFrames;
        return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
    }
    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
    }
};

// Ogg Vorbis or WAV bytes, told apart by their contents. Anything else, damaged data or
// an empty stream gives false and a reason.
bool DecodeAudio(const void* data, size_t size, AudioData& out, std::string& error);
// The same, but a long Ogg Vorbis sound is streamed: `bytes` are kept, the headers
// checked, nothing decoded.
bool OpenAudio(std::string bytes, AudioData& out, std::string& error);
inline constexpr double kStreamAboveSeconds = 2.0;
bool DecodeAudioFile(const std::string& path, AudioData& out, std::string& error);
// Ogg Vorbis (OggVorbis.cpp): the decoder gets at most 64 MB, all freed when decoding
// ends, whether it succeeds or fails; a stream cut short gives the sound up to the cut.
bool DecodeOggVorbis(const void* data, size_t size, AudioData& out, std::string& error);
// False and a reason when RIFF WAVE bytes hold a chunk that declares more bytes than
// follow it: SDL's reader takes the data chunk's declared length for its buffer, so 400
// bytes declaring 3.8 GB would allocate 3.8 GB. Data that is not RIFF WAVE passes.
bool CheckWavChunks(const void* data, size_t size, std::string& error);
// In the SDL backend (after CheckWavChunks).
bool DecodeWav(const void* data, size_t size, AudioData& out, std::string& error);

// 16-bit PCM WAV: the 44-byte header, then the samples. WriteWavFile replaces the file;
// false and a reason on failure.
std::vector<uint8_t> EncodeWav(const AudioData& data);
bool WriteWavFile(const std::string& path, const AudioData& data, std::string& error);
// The WAV header for `frames` frames of 16-bit PCM (written again when a stream ends).
std::vector<uint8_t> WavHeader(int channels, int sampleRate, int64_t frames);

}  // namespace tw
