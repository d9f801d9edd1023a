// The sound card through SDL's audio device. The main thread mixes ahead and writes into
// a ring buffer; SDL's audio thread only copies out of it in the device callback (no
// game code and no mixing there).

#include <SDL.h>

#include <algorithm>

#include "platform/audio/AudioOutput.h"

namespace tw {

namespace {

class SdlAudioDevice final : public AudioOutput {
public:
    static std::unique_ptr<AudioOutput> Open(const SoundCardSettings& settings,
                                             std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no audio (") + SDL_GetError() + ")";
            return nullptr;
        }
        auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
        SDL_AudioSpec want{};
        want.freq = settings.sampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = static_cast<Uint8>(settings.channels == 1 ? 1 : 2);
        want.samples = static_cast<Uint16>(std::clamp(settings.deviceBufferFrames, 64, 8192));
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = device.get();
        SDL_AudioSpec have{};
        device->id_ =
            SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device->id_ == 0) {
            error = std::string("no sound card (") + SDL_GetError() + ")";
            return nullptr;  // the destructor leaves the audio subsystem again
        }
        device->rate_ = have.freq;
        device->channels_ = want.channels;
        device->driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "unknown";
        // In hand before playing: the device's buffer and about two frames at 60 fps;
        // at most a quarter second queued.
        const size_t prebuffer =
            static_cast<size_t>(have.samples) + static_cast<size_t>(have.freq / 30);
        const size_t most = std::max(prebuffer * 2, static_cast<size_t>(have.freq / 4));
        device->ring_ = std::make_unique<AudioRingBuffer>(device->channels_, prebuffer, most);
        SDL_PauseAudioDevice(device->id_, 0);
        return device;
    }

    ~SdlAudioDevice() override {
        if (id_ != 0) SDL_CloseAudioDevice(id_);  // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string Describe() const override {
        return "sound card (" + driver_ + ", " + std::to_string(rate_) + " Hz)";
    }
    int SampleRate() const override { return rate_; }
    int Channels() const override { return channels_; }
    void Write(const float* samples, size_t frames) override { ring_->Write(samples, frames); }

private:
    SdlAudioDevice() = default;

    static void SDLCALL Callback(void* user, Uint8* stream, int length) {
        auto* self = static_cast<SdlAudioDevice*>(user);
        const size_t frames =
            static_cast<size_t>(length) / (sizeof(float) * static_cast<size_t>(self->channels_));
        self->ring_->Read(reinterpret_cast<float*>(stream), frames);
    }

    SDL_AudioDeviceID id_ = 0;
    int rate_ = 48000;
    int channels_ = 2;
    std::string driver_;
    std::unique_ptr<AudioRingBuffer> ring_;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateSoundCardOutput(const SoundCardSettings& settings,
                                                   std::string& error) {
    return SdlAudioDevice::Open(settings, error);
}

}  // namespace tw
