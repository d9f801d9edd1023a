#pragma once
// The framework's sound player: sounds by name (the resource path is the sounds prefix
// plus the name), one audio source per sound on one root scene object, sound lines with
// a gap between sounds, and a mute flag that suppresses every start of playback.
// Reached through EntryPointBase::MediaPlayer.
//
// This is the part the service registry needs; the media player fills in the sound
// cache and the playing operations (LoadSound, LoadAudioClip, CacheAudioClip,
// TuneAudioSource, StopSound, PlaySound, InnerPlay, DeferredSoundPlay, in that order
// after IsMuted) once the engine has audio sources.

#include <string>
#include <utility>
#include <vector>

#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/TimeSpan.h"

namespace tw {

class MediaPlayerBase {
public:
    virtual ~MediaPlayerBase() = default;
    MediaPlayerBase(const MediaPlayerBase&) = delete;
    MediaPlayerBase& operator=(const MediaPlayerBase&) = delete;

    // Gap between consecutive sounds of a sound line.
    TimeSpan OffsetTime = TimeSpan::FromMilliseconds(500);

    virtual bool IsMuted() const { return _isMuted; }
    // Muting stops every sound first.
    virtual void SetIsMuted(bool muted) { _isMuted = muted; }

protected:
    // `root` carries the audio sources; `soundsPath` prefixes every sound name ("Sounds/").
    MediaPlayerBase(Ref<Entity> root, std::string soundsPath)
        : _root(std::move(root)), _soundsPath(std::move(soundsPath)) {}

    Ref<Entity> _root;
    bool _isMuted = false;
    std::vector<std::vector<std::string>> _soundLines;
    std::string _soundsPath;
};

}  // namespace tw
