// WAV decoding with SDL: any sample format SDL reads, converted to 16-bit at the file's
// own rate, more than two channels mixed down to stereo.

#include <SDL.h>

#include <cstring>

#include "platform/audio/AudioCodec.h"
#include "platform/sdl/SdlThreadData.h"

namespace tw {

// Loads the whole WAV through SDL, converts the samples in one work buffer and moves the result
// into out as the last step, so a failure sets error and leaves out untouched. SDL's own buffer is
// freed on each path that follows a successful load.
bool DecodeWav(const void* data, size_t size, AudioData& out, std::string& error) {
    if (size > static_cast<size_t>(INT32_MAX)) {
        error = "WAV data larger than 2 GB";
        return false;
    }
    if (!CheckWavChunks(data, size, error)) return false;
    ReleaseSdlThreadDataAtThreadEnd();  // decoded on loader workers
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw itself, also when loading fails, so nothing here has to free it.
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        error = std::string("damaged or unsupported WAV data (") + SDL_GetError() + ")";
        return false;
    }
    const int channels = wavFormat.channels > 2 ? 2 : wavFormat.channels;
    if (channels <= 0 || wavFormat.freq <= 0) {
        SDL_FreeWAV(buffer);
        error = "WAV data without channels or sample rate";
        return false;
    }
    // An empty data chunk leaves the buffer null: nothing to convert or copy from.
    if (!buffer || length == 0) {
        SDL_FreeWAV(buffer);
        error = "WAV data without sound";
        return false;
    }
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                        AUDIO_S16SYS, static_cast<Uint8>(channels), wavFormat.freq);
    if (built < 0) {
        SDL_FreeWAV(buffer);
        error = std::string("WAV sample format cannot be converted (") + SDL_GetError() + ")";
        return false;
    }
    // SDL_ConvertAudio works in place and can need more room than the input: 8-bit samples double
    // in size as they become 16-bit. So the buffer holds length times len_mult bytes.
    std::vector<Uint8> work(static_cast<size_t>(length) *
                            static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    size_t bytes = length;
    // 0 means the data is already 16-bit with the wanted channels; the copied bytes are then used
    // as they are.
    if (built == 1) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = std::string("WAV conversion failed (") + SDL_GetError() + ")";
            return false;
        }
        bytes = static_cast<size_t>(cvt.len_cvt);
    }
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels);
    // Drops an incomplete last frame: a stereo frame takes 4 bytes, so 10 bytes become 8.
    bytes -= bytes % frameBytes;
    if (bytes == 0) {
        error = "WAV data without sound";
        return false;
    }
    AudioData result;
    result.channels = channels;
    result.sampleRate = wavFormat.freq;
    result.samples.resize(bytes / sizeof(int16_t));
    std::memcpy(result.samples.data(), work.data(), bytes);
    out = std::move(result);
    return true;
}

}  // namespace tw
