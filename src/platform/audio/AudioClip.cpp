#include "platform/audio/AudioClip.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace tw {

TW_REGISTER_TYPE(AudioClip) {}

namespace {

const bool registered = [] {
    AssetStore::RegisterKind({&AudioClip::StaticType(),
                              {".ogg", ".wav"},
                              [](const std::string& file, const std::string&,
                                 std::string& error) -> std::unique_ptr<Asset> {
                                  AudioData data;
                                  if (!DecodeAudioFile(file, data, error)) return nullptr;
                                  return std::make_unique<AudioClip>(std::move(data));
                              }});
    return true;
}();

}  // namespace

AudioClip::AudioClip() : data_(std::make_shared<AudioData>()) {}

AudioClip::AudioClip(AudioData data) : data_(std::make_shared<AudioData>(std::move(data))) {}

std::unique_ptr<AudioClip> AudioClip::FromBytes(const void* bytes, size_t size, std::string name,
                                                std::string& error) {
    AudioData data;
    if (!DecodeAudio(bytes, size, data, error)) return nullptr;
    auto clip = std::make_unique<AudioClip>(std::move(data));
    clip->SetName(std::move(name));
    return clip;
}

AudioClip* AudioClip::Create(std::string name, AudioData data) {
    auto clip = std::make_unique<AudioClip>(std::move(data));
    clip->SetName(std::move(name));
    return Engine::Current().Assets().Add(std::move(clip));
}

}  // namespace tw
