#include "platform/audio/AudioCodec.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

// stb_vorbis is one C file; its implementation is compiled here, without the stdio and
// push-data parts, and with its own warnings silenced.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tw {

namespace {

bool StartsWith(const void* data, size_t size, const char* magic, size_t offset = 0) {
    const size_t n = std::strlen(magic);
    return size >= offset + n &&
           std::memcmp(static_cast<const char*>(data) + offset, magic, n) == 0;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

bool DecodeAudio(const void* data, size_t size, AudioData& out, std::string& error) {
    if (StartsWith(data, size, "OggS")) return DecodeOggVorbis(data, size, out, error);
    if (StartsWith(data, size, "RIFF") && StartsWith(data, size, "WAVE", 8)) {
        return DecodeWav(data, size, out, error);
    }
    error = "not an Ogg Vorbis or WAV sound";
    return false;
}

bool DecodeAudioFile(const std::string& path, AudioData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!DecodeAudio(bytes.data(), bytes.size(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

namespace {

// The decoder takes all its memory from one buffer of ours: when it fails (at open or
// mid-stream) nothing of it is left behind, whatever path inside the decoder failed.
// Ordinary files need a few hundred kB; a damaged header can ask for far more.
constexpr int kVorbisFirstBuffer = 256 << 10;
constexpr int kVorbisMaxBuffer = 32 << 20;

struct VorbisDecoder {
    std::vector<char> memory;
    stb_vorbis* v = nullptr;

    ~VorbisDecoder() {
        if (v) stb_vorbis_close(v);  // frees nothing of ours; the buffer goes with us
    }

    // Opens the stream, doubling the buffer while the decoder reports it too small.
    bool Open(const void* data, size_t size, std::string& error) {
        for (int bytes = kVorbisFirstBuffer;; bytes *= 2) {
            memory.assign(static_cast<size_t>(bytes), 0);
            stb_vorbis_alloc alloc{memory.data(), bytes};
            int code = 0;
            v = stb_vorbis_open_memory(static_cast<const unsigned char*>(data),
                                       static_cast<int>(size), &code, &alloc);
            if (v) return true;
            if (code == VORBIS_outofmem && bytes < kVorbisMaxBuffer) continue;
            memory.clear();
            memory.shrink_to_fit();
            error = code == VORBIS_outofmem
                        ? "Ogg Vorbis data whose setup needs more than " +
                              std::to_string(kVorbisMaxBuffer >> 20) + " MB"
                        : "damaged or unsupported Ogg Vorbis data (stb_vorbis error " +
                              std::to_string(code) + ")";
            return false;
        }
    }
};

}  // namespace

bool DecodeOggVorbis(const void* data, size_t size, AudioData& out, std::string& error) {
    if (size > static_cast<size_t>(INT_MAX)) {
        error = "Ogg Vorbis data larger than 2 GB";
        return false;
    }
    VorbisDecoder decoder;
    if (!decoder.Open(data, size, error)) return false;
    stb_vorbis* v = decoder.v;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    AudioData result;
    result.channels = std::min(info.channels, 2);  // stb mixes further channels down
    result.sampleRate = static_cast<int>(info.sample_rate);
    if (result.channels <= 0 || result.sampleRate <= 0) {
        error = "Ogg Vorbis stream without channels or sample rate";
        return false;
    }
    // The length from the last page is a hint; decoding goes on until the stream ends.
    // A damaged page can claim 2^32 frames, so the room kept is also bounded by what the
    // data could plausibly hold (far below 64 frames a byte).
    const unsigned int hint = stb_vorbis_stream_length_in_samples(v);
    (void)stb_vorbis_get_error(v);  // a missing last page is no fault of the stream
    const size_t frames = std::min<size_t>(hint, size * 64);
    result.samples.reserve(frames * static_cast<size_t>(result.channels));
    std::vector<short> chunk(4096 * static_cast<size_t>(result.channels));
    for (;;) {
        const int frames = stb_vorbis_get_samples_short_interleaved(
            v, result.channels, chunk.data(), static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        result.samples.insert(result.samples.end(), chunk.begin(),
                              chunk.begin() + static_cast<ptrdiff_t>(frames) * result.channels);
    }
    if (result.samples.empty()) {
        error = "Ogg Vorbis stream without sound";
        return false;
    }
    out = std::move(result);
    return true;
}

std::vector<uint8_t> WavHeader(int channels, int sampleRate, int64_t frames) {
    const int64_t maxFrames = (int64_t{UINT32_MAX} - 36) / (2 * std::max(channels, 1));
    const auto bytes =
        static_cast<uint32_t>(std::clamp<int64_t>(frames, 0, maxFrames) * 2 * channels);
    std::vector<uint8_t> h;
    h.reserve(44);
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    Put32(h, 36 + bytes);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(h, 16);
    Put16(h, 1);  // PCM
    Put16(h, static_cast<uint32_t>(channels));
    Put32(h, static_cast<uint32_t>(sampleRate));
    Put32(h, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(h, static_cast<uint32_t>(channels * 2));
    Put16(h, 16);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    Put32(h, bytes);
    return h;
}

std::vector<uint8_t> EncodeWav(const AudioData& data) {
    std::vector<uint8_t> out = WavHeader(data.channels, data.sampleRate, data.Frames());
    out.reserve(out.size() + data.samples.size() * 2);
    for (int16_t s : data.samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

bool WriteWavFile(const std::string& path, const AudioData& data, std::string& error) {
    if (data.channels < 1 || data.channels > 2 || data.sampleRate <= 0) {
        error = path + ": a WAV file needs one or two channels and a sample rate";
        return false;
    }
    const std::vector<uint8_t> bytes = EncodeWav(data);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace tw
