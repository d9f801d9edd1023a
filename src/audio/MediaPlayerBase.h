#pragma once
// The framework's sound player: sounds by name (the resource path is the sounds prefix
// plus the name), one audio source per sound on one root scene object, sound lines with
// a gap between sounds, and a mute flag that suppresses every start of playback.
// Reached through EntryPointBase::MediaPlayer; the game's player is MediaPlayer.
//
// Sounds load through EntryPointBase::ResourcesLoader (the engine's built-in resources
// while no loader is set). A sound that cannot be loaded leaves a cache entry whose
// source has no clip: playing it is silent, and LoadSound of that name tries again
// (the silent source it replaces is destroyed).
//
// Delayed starts and sound lines are scheduled on the engine's audio sources, so they
// follow the audio clock to the sample (AudioSource.h); nothing here waits or polls.
// While IsMuted is true nothing starts, and what was skipped is not started later.
//
// The cache grows with every distinct name played and is emptied only by Clear();
// sound lines are kept until StopSoundsLine or StopAllSounds, also after they finished.
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/TimeSpan.h"
#include "platform/scene/Entity.h"

namespace tw {

class MediaPlayerBase {
public:
    // The handle of a running sound line: the names it plays, in order. Lines are told
    // apart by identity, not by their names.
    using SoundLine = std::shared_ptr<const std::vector<std::string>>;

    // Leaves the audio sources on the root (they go with it); Finalize() removes them.
    virtual ~MediaPlayerBase();
    MediaPlayerBase(const MediaPlayerBase&) = delete;
    MediaPlayerBase& operator=(const MediaPlayerBase&) = delete;

    // The cache: sound name to the audio source that holds its clip.
    std::map<std::string, Ref<AudioSource>> NameSoundMap;
    // Gap between consecutive sounds of a sound line.
    TimeSpan OffsetTime = TimeSpan::FromMilliseconds(500);

    virtual bool IsMuted() const { return _isMuted; }
    // Muting stops every sound first.
    virtual void SetIsMuted(bool muted);

    // The cached source of `name` when it has a clip; otherwise loads _soundsPath + name,
    // caches it on a new source tuned to volume 1, no play on creation, no loop, 2D.
    virtual Ref<AudioSource> LoadSound(const std::string& name);
    // The same for a clip in memory, cached under the clip's name. None for no clip.
    virtual Ref<AudioSource> LoadSound(Ref<AudioClip> clip);
    // The clip at a full resource path ("Sounds/Click"), or none (with a warning).
    virtual Ref<AudioClip> LoadAudioClip(const std::string& path);
    // A new audio source on the root holding `clip`, cached under `name` (the clip's name
    // when empty), replacing an earlier entry. None when the root is gone.
    virtual Ref<AudioSource> CacheAudioClip(Ref<AudioClip> clip, const std::string& name);
    // `panLevel` is the spatial blend (0: plain 2D).
    virtual void TuneAudioSource(Ref<AudioSource> source, float volume, bool playOnAwake,
                                 bool isLooped, float panLevel);
    virtual void StopSound(const std::string& name);
    virtual void StopSound(Ref<AudioClip> clip);
    // Caches the clip under its name when that name is not cached, then plays that name.
    virtual void PlaySound(Ref<AudioClip> clip, bool isStopAllSounds, bool isLooped);
    // Loads the sound when not cached; stops all sounds first when asked; sets the loop
    // flag and plays the source from its start.
    virtual void PlaySound(const std::string& name, bool isStopAllSounds, bool isLooped);
    // Rewinds to 0 and starts it (InnerPlay). Ignores none.
    virtual void PlaySound(Ref<AudioSource> source);
    // Starts playback unless IsMuted.
    virtual void InnerPlay(Ref<AudioSource> source);
    // Stops all sounds first when asked; unless IsMuted, starts the source `delay`
    // seconds from now, to the sample. Ignores none.
    virtual void DeferredSoundPlay(Ref<AudioSource> source, float delay, bool isStopAllSounds);

    // Short forms: stop all other sounds, no loop.
    void PlaySound(Ref<AudioClip> clip) { PlaySound(std::move(clip), true, false); }
    void PlaySound(const std::string& name) { PlaySound(name, true, false); }
    void PlaySound(const char* name) { PlaySound(std::string(name), true, false); }
    void PlaySound(const std::string& name, bool isStopAllSounds) {
        PlaySound(name, isStopAllSounds, false);
    }

    // By name, `delay` in seconds (float) or in milliseconds (int). The two-argument
    // forms stop all other sounds; a sound that stays missing after loading is skipped.
    void DeferredSoundPlay(const std::string& name, float delay) {
        DeferredSoundPlay(name, delay, true);
    }
    void DeferredSoundPlay(const std::string& name, float delay, bool isStopAllSounds);
    void DeferredSoundPlay(const std::string& name, int delayMilliseconds) {
        DeferredSoundPlay(name, static_cast<float>(delayMilliseconds) / 1000.0f, true);
    }
    void DeferredSoundPlay(const std::string& name, int delayMilliseconds, bool isStopAllSounds) {
        DeferredSoundPlay(name, static_cast<float>(delayMilliseconds) / 1000.0f, isStopAllSounds);
    }

    // Every cached source stops and every sound line is forgotten. Not virtual: the
    // base's own stop-all forms (the one-argument plays, DeferredSoundPlay with
    // isStopAllSounds, UIPlaySound) stop only what the base holds, so a derived player's
    // own channels (the game's effects channel) are stopped only by its own StopAllSounds.
    void StopAllSounds();

    // Plays `sounds` one after another: sound k starts at startTimeOffset + the sum,
    // over the sounds before it, of (clip length + offset); a missing sound counts as
    // length 0. Other sounds keep playing. Returns the line, the handle for
    // StopSoundsLine. The short forms start at once with OffsetTime as the gap.
    SoundLine PlaySoundsLine(const std::vector<std::string>& sounds) {
        return PlaySoundsLine(TimeSpan::Zero(), OffsetTime, sounds);
    }
    SoundLine PlaySoundsLine(TimeSpan startTimeOffset, const std::vector<std::string>& sounds) {
        return PlaySoundsLine(startTimeOffset, OffsetTime, sounds);
    }
    SoundLine PlaySoundsLine(TimeSpan startTimeOffset, TimeSpan offset,
                             const std::vector<std::string>& sounds);
    // Stops each sound of `line` and forgets the line, when it is one of the lines
    // started and not yet stopped; otherwise does nothing.
    void StopSoundsLine(const SoundLine& line);

    // The clip's length (loading the sound when not cached); zero when it stays missing.
    TimeSpan GetSoundDuration(const std::string& name);
    TimeSpan GetSoundDuration(Ref<AudioSource> source) const;

    // Destroys every cached source, forgets all lines, empties the cache and releases
    // the assets nothing refers to any more.
    void Clear();
    // Destroys the cached sources whose names begin with `prefix` and forgets them; the
    // next unused-asset sweep frees their clips. For sounds that will not play again
    // soon (the game page drops a finished letter's voice-overs, so the cache does not
    // grow letter by letter). A sound line naming them plays nothing more of them.
    void ReleaseSounds(std::string_view prefix);
    void Finalize() { Clear(); }

protected:
    // `root` carries the audio sources; `soundsPath` prefixes every sound name ("Sounds/").
    MediaPlayerBase(Ref<Entity> root, std::string soundsPath)
        : _root(std::move(root)), _soundsPath(std::move(soundsPath)) {}

    // Seconds of the source's clip; 0 without one.
    static float ClipLength(const Ref<AudioSource>& source);

    Ref<Entity> _root;
    bool _isMuted = false;
    // The sound lines started and not yet stopped.
    std::vector<std::shared_ptr<std::vector<std::string>>> _soundLines;
    std::string _soundsPath;
};

}  // namespace tw
