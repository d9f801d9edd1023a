/*
 * Tells sounds apart by their leading bytes and either decodes them to 16-bit samples or, for long
 * Ogg Vorbis, keeps the encoded bytes for playback to decode. OpenAudio makes that choice, while
 * DecodeAudio and DecodeAudioFile decode at once. The other half builds 16-bit PCM WAV: WavHeader
 * lays out the header, EncodeWav appends samples and WriteWavFile puts the result on disk.
 */
#include "platform/audio/AudioCodec.h"

#include "platform/audio/OggVorbisStream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tw {

namespace {

// The size test comes first, so data shorter than offset plus the magic, even empty, is never
// read.
bool StartsWith(const void* data, size_t size, const char* magic, size_t offset = 0) {
    const size_t n = std::strlen(magic);
    return size >= offset + n &&
           std::memcmp(static_cast<const char*>(data) + offset, magic, n) == 0;
}

// Low byte first, as WAV requires, whatever the byte order of the machine.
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
    // RIFF holds other formats too: the form name WAVE follows the four-byte size, at offset 8.
    if (StartsWith(data, size, "RIFF") && StartsWith(data, size, "WAVE", 8)) {
        return DecodeWav(data, size, out, error);
    }
    error = "not an Ogg Vorbis or WAV sound";
    return false;
}

bool OpenAudio(std::string bytes, AudioData& out, std::string& error) {
    if (!StartsWith(bytes.data(), bytes.size(), "OggS"))
        return DecodeAudio(bytes.data(), bytes.size(), out, error);
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    std::unique_ptr<OggVorbisStream> stream = OggVorbisStream::Open(shared, error);
    if (!stream) return false;
    // The rate is raised to at least 1 to avoid dividing by zero. 88200 frames at 44100 Hz are
    // exactly 2.0 seconds and still get decoded whole.
    const double seconds =
        static_cast<double>(stream->DeclaredFrames()) / std::max(stream->SampleRate(), 1);
    // Without a declared length there is no loop length either: decoded whole, through
    // the stream already open (the same reads DecodeOggVorbis makes).
    if (seconds <= kStreamAboveSeconds) return stream->ReadAll(out, error);
    // Built aside and moved over out, so samples left there from earlier use go away.
    AudioData result;
    result.channels = stream->Channels();
    result.sampleRate = stream->SampleRate();
    result.encoded = std::move(shared);
    result.streamedFrames = stream->DeclaredFrames();
    out = std::move(result);
    return true;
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

std::vector<uint8_t> WavHeader(int channels, int sampleRate, int64_t frames) {
    // Caps the data so that 36 + bytes fits the 32-bit size field: in stereo at most 1073741814
    // frames, or 4294967256 bytes. A negative frame count gives an empty data chunk.
    const int64_t maxFrames = (int64_t{UINT32_MAX} - 36) / (2 * std::max(channels, 1));
    const auto bytes =
        static_cast<uint32_t>(std::clamp<int64_t>(frames, 0, maxFrames) * 2 * channels);
    std::vector<uint8_t> h;
    h.reserve(44);
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 36 remaining header bytes plus the data.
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
    // Closed before the test, as buffered bytes may fail to reach the disk only at the flush.
    out.close();
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace tw
