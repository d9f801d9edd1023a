// libFuzzer target: sounds through the engine's loader (Ogg Vorbis or WAV, told apart
// by their contents). A clip or a reason; a clip has a sane shape.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzEngine.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)tw::fuzz::FuzzEngine();
    std::string error;
    std::unique_ptr<tw::AudioClip> clip = tw::AudioClip::FromBytes(data, size, "Fuzz", error);
    if (!clip) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const int channels = clip->GetChannels();
    if (channels < 1 || channels > 2 || clip->GetSamples() < 0) __builtin_trap();
    return 0;
}
