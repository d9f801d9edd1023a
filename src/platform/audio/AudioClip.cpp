/*
 * Registers the sound kind with the asset store and builds clips from bytes or from ready samples.
 * A plain load runs decode in one go, while a background load runs prepare on a worker and finish
 * on the main thread; both go through OpenAudio and give the same clip. FromBytes leaves the new
 * clip with the caller, Create hands it to the running engine's store.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioStreamReader.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace tw {

TW_REGISTER_TYPE(AudioClip) {}

namespace {

const bool registered = [] {
    ResourceKind kind{&AudioClip::StaticType(),
                      {".ogg", ".wav"},
                      [](std::string bytes, const ResourceSource& source,
                         std::string& error) -> std::unique_ptr<Asset> {
                          AudioData data;
                          if (!OpenAudio(std::move(bytes), data, error)) {
                              error = source.name + ": " + error;
                              return nullptr;
                          }
                          // Loads like this run behind loading screens or as the
                          // sound is needed: the start then decodes nothing more.
                          if (data.Streamed()) data.openedReader = AudioStreamReader::Open(data);
                          auto clip = std::make_unique<AudioClip>(std::move(data));
                          clip->SetName(source.stem);
                          return std::unique_ptr<Asset>(std::move(clip));
                      }};
    // Touches only its own AudioData and no engine object, as it may run on a loader worker. The
    // clip itself is made in finish.
    kind.prepare = [](std::string bytes, const std::string& name,
                      std::string& error) -> std::shared_ptr<void> {
        auto data = std::make_shared<AudioData>();
        if (OpenAudio(std::move(bytes), *data, error)) {
            // Here on the worker, so the sound's first start decodes nothing.
            if (data->Streamed()) data->openedReader = AudioStreamReader::Open(*data);
            return data;
        }
        error = name + ": " + error;
        return nullptr;
    };
    // The cast relies on prepare having made an AudioData. Moving it out, not copying, also keeps
    // the opened reader at a single owner, without which the mixer would not take it.
    kind.finish = [](std::shared_ptr<void> prepared, const ResourceSource& source,
                     std::string&) -> std::unique_ptr<Asset> {
        auto clip =
            std::make_unique<AudioClip>(std::move(*static_cast<AudioData*>(prepared.get())));
        clip->SetName(source.stem);
        return clip;
    };
    AssetStore::RegisterKind(std::move(kind));
    return true;
}();

}  // namespace

// An empty AudioData instead of a null pointer: the getters read data_ without a check.
AudioClip::AudioClip() : data_(std::make_shared<AudioData>()) {}

AudioClip::AudioClip(AudioData data) : data_(std::make_shared<AudioData>(std::move(data))) {}

std::unique_ptr<AudioClip> AudioClip::FromBytes(const void* bytes, size_t size, std::string name,
                                                std::string& error) {
    AudioData data;
    // Null bytes become an empty string whatever size says, and OpenAudio then fails with a
    // reason.
    std::string copy = bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
    if (!OpenAudio(std::move(copy), data, error)) return nullptr;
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
