#pragma once
// A sound held in memory: decoded once when loaded, or, for long Ogg Vorbis sounds, kept
// encoded and decoded as it plays (AudioCodec.h); played by audio sources
// (AudioSource.h). Load<AudioClip>("Sounds/x") reads Sounds/x.ogg or Sounds/x.wav from
// the resources folder (see AudioCodec.h for the formats and the memory cost).
//
// The samples are shared with the mixer, so a clip destroyed or unloaded while it plays
// keeps sounding until its source stops.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/audio/AudioCodec.h"

namespace tw {

class AudioClip final : public Asset {
    TW_OBJECT(AudioClip, Asset)
public:
    AudioClip();
    explicit AudioClip(AudioData data);

    // Ogg Vorbis or WAV bytes (from an archive, say): a new clip, or none and a reason.
    static std::unique_ptr<AudioClip> FromBytes(const void* bytes, size_t size, std::string name,
                                                std::string& error);
    // A run-time clip owned by the asset store.
    static AudioClip* Create(std::string name, AudioData data);

    // Seconds.
    float GetLength() const { return static_cast<float>(data_->Seconds()); }
    // Frames (one sample per channel).
    int64_t GetSamples() const { return data_->Frames(); }
    int GetChannels() const { return data_->channels; }
    // Frames per second of the decoded data.
    int GetFrequency() const { return data_->sampleRate; }

    const std::shared_ptr<const AudioData>& GetData() const { return data_; }

private:
    std::shared_ptr<const AudioData> data_;
};

}  // namespace tw
