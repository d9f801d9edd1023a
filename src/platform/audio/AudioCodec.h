#pragma once
// Decoded sound in memory, and the codecs behind audio clips: Ogg Vorbis in (stb_vorbis),
// WAV in (the SDL backend, any format SDL reads: PCM 8/16/24/32-bit, float, ADPCM) and
// 16-bit PCM WAV out.
//
// Samples are 16-bit, interleaved, one or two channels: 2 bytes per sample per channel,
// so a minute of stereo at 44.1 kHz takes about 10 MB. Files with more channels are
// mixed down to stereo while decoding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

struct AudioData {
    int channels = 0;    // 1 or 2
    int sampleRate = 0;  // frames per second
    std::vector<int16_t> samples;

    // Frames: one sample per channel.
    int64_t Frames() const {
        return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
    }
    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
    }
};

// Ogg Vorbis or WAV bytes, told apart by their contents. Anything else, damaged data or
// an empty stream gives false and a reason.
bool DecodeAudio(const void* data, size_t size, AudioData& out, std::string& error);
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
