/*
 * Finds, loads, plays and stops sounds by name, with NameSoundMap as the shared state. A play
 * first makes sure the name is cached: for a name, LoadSound gets the clip through LoadAudioClip,
 * and CacheAudioClip puts it on a new source on the root. Playback then passes through InnerPlay
 * or DeferredSoundPlay, which ask the virtual IsMuted(), so a derived player's own mute flag
 * counts. A sound line is a set of delayed starts, remembered in _soundLines so that it can be
 * stopped as a group.
 */
#include "audio/MediaPlayerBase.h"

#include <algorithm>
#include <exception>

#include "app/EntryPointBase.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "resources/ResourcesLoaderBase.h"

namespace tw {

MediaPlayerBase::~MediaPlayerBase() = default;

void MediaPlayerBase::SetIsMuted(bool muted) {
    // The flag is read only when a sound is started or scheduled, so setting it alone would let
    // sounds already playing go on.
    if (muted) StopAllSounds();
    _isMuted = muted;
}

Ref<AudioSource> MediaPlayerBase::LoadSound(const std::string& name) {
    if (auto it = NameSoundMap.find(name);
        it != NameSoundMap.end() && it->second && it->second->GetClip()) {
        return it->second;
    }
    Ref<AudioSource> source = CacheAudioClip(LoadAudioClip(_soundsPath + name), name);
    // CacheAudioClip gives none when the root is gone; TuneAudioSource ignores that and the caller
    // gets none back.
    TuneAudioSource(source, 1.0f, false, false, 0.0f);
    return source;
}

Ref<AudioSource> MediaPlayerBase::LoadSound(Ref<AudioClip> clip) {
    if (!clip) return nullptr;
    const std::string name = clip->GetName();
    if (auto it = NameSoundMap.find(name);
        it != NameSoundMap.end() && it->second && it->second->GetClip()) {
        return it->second;
    }
    Ref<AudioSource> source = CacheAudioClip(std::move(clip), name);
    TuneAudioSource(source, 1.0f, false, false, 0.0f);
    return source;
}

Ref<AudioClip> MediaPlayerBase::LoadAudioClip(const std::string& path) {
    Asset* asset = nullptr;
    try {
        if (EntryPointBase::ResourcesLoader) {
            asset = EntryPointBase::ResourcesLoader->Load(path, AudioClip::StaticType());
        } else {
            asset = Engine::Current().Assets().Load(path, AudioClip::StaticType());
        }
    } catch (const std::exception& e) {
        // Some loaders throw for a missing asset; a missing sound is silent, not fatal.
        Log::Warning(std::string("MediaPlayer: ") + e.what());
        return nullptr;
    }
    // The cast gives null both for a missing asset and for one of another type, so the one warning
    // below covers both.
    auto* clip = dynamic_cast<AudioClip*>(asset);
    if (!clip) Log::Warning("MediaPlayer: no sound at \"" + path + "\"");
    return clip;
}

Ref<AudioSource> MediaPlayerBase::CacheAudioClip(Ref<AudioClip> clip, const std::string& name) {
    if (!_root) return nullptr;
    std::string key = name;
    if (key.empty() && clip) key = clip->GetName();
    auto* source = _root->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    // A name not cached before gets an empty slot here, so the check below destroys a source only
    // when one is really being replaced.
    Ref<AudioSource>& slot = NameSoundMap[key];
    // The entry it replaces could never be reached again (not even by StopAllSounds).
    if (slot && slot.Get() != source) Destroy(slot);
    slot = source;
    return source;
}

void MediaPlayerBase::TuneAudioSource(Ref<AudioSource> source, float volume, bool playOnAwake,
                                      bool isLooped, float panLevel) {
    if (!source) return;
    source->SetVolume(volume);
    source->playOnCreation = playOnAwake;
    source->SetLoop(isLooped);
    source->spatialBlend = panLevel;
}

void MediaPlayerBase::StopSound(const std::string& name) {
    if (auto it = NameSoundMap.find(name); it != NameSoundMap.end() && it->second)
        it->second->Stop();
}

void MediaPlayerBase::StopSound(Ref<AudioClip> clip) {
    if (clip) StopSound(clip->GetName());
}

void MediaPlayerBase::PlaySound(Ref<AudioClip> clip, bool isStopAllSounds, bool isLooped) {
    if (!clip) return;
    // Taken before the clip is moved into LoadSound below. When the name is already cached, the
    // source cached under it plays and the clip passed in is not used.
    const std::string name = clip->GetName();
    if (!NameSoundMap.contains(name)) LoadSound(std::move(clip));
    PlaySound(name, isStopAllSounds, isLooped);
}

void MediaPlayerBase::PlaySound(const std::string& name, bool isStopAllSounds, bool isLooped) {
    if (!NameSoundMap.contains(name)) LoadSound(name);
    // LoadSound caches an entry even when the clip is missing, so the name is still absent here
    // only when no source could be made. Returning before the stop leaves the other sounds
    // playing.
    if (!NameSoundMap.contains(name)) return;
    if (isStopAllSounds) StopAllSounds();
    Ref<AudioSource> source = NameSoundMap[name];
    if (source) source->SetLoop(isLooped);
    PlaySound(source);
}

void MediaPlayerBase::PlaySound(Ref<AudioSource> source) {
    if (!source) return;
    // Without the rewind, a source that was stopped or is still playing would not be sure to start
    // from its beginning.
    source->SetTime(0.0f);
    InnerPlay(std::move(source));
}

void MediaPlayerBase::InnerPlay(Ref<AudioSource> source) {
    if (!IsMuted() && source) source->Play();
}

void MediaPlayerBase::DeferredSoundPlay(Ref<AudioSource> source, float delay,
                                        bool isStopAllSounds) {
    // Comes before the stop, so a call without a source does not silence the others.
    if (!source) return;
    if (isStopAllSounds) StopAllSounds();
    if (!IsMuted()) source->PlayDelayed(delay);
}

void MediaPlayerBase::DeferredSoundPlay(const std::string& name, float delay,
                                        bool isStopAllSounds) {
    if (!NameSoundMap.contains(name)) LoadSound(name);
    auto it = NameSoundMap.find(name);
    if (it == NameSoundMap.end()) return;
    DeferredSoundPlay(it->second, delay, isStopAllSounds);
}

void MediaPlayerBase::StopAllSounds() {
    for (auto& [name, source] : NameSoundMap) {
        if (source) source->Stop();
    }
    // Handles given out earlier no longer match a line afterwards, so StopSoundsLine does nothing
    // with them.
    _soundLines.clear();
}

MediaPlayerBase::SoundLine MediaPlayerBase::PlaySoundsLine(TimeSpan startTimeOffset,
                                                           TimeSpan offset,
                                                           const std::vector<std::string>& sounds) {
    // The line owns a copy of the names, so the caller's vector may change or go away while the
    // line is kept.
    auto line = std::make_shared<std::vector<std::string>>(sounds);
    _soundLines.push_back(line);
    float t = static_cast<float>(startTimeOffset.TotalSeconds());
    const auto gap = static_cast<float>(offset.TotalSeconds());
    // All starts are scheduled here in one pass; t is the delay of the next sound from now. With
    // no start offset, a gap of 0.5 s and clips of 2 s and 3 s, the sounds start at 0 s and 2.5 s,
    // and t ends at 6 s.
    for (const std::string& name : sounds) {
        auto it = NameSoundMap.find(name);
        Ref<AudioSource> source = it != NameSoundMap.end() ? it->second : LoadSound(name);
        // Must not stop the others: that would cut off the sounds of this line scheduled before it
        // and forget the line itself.
        DeferredSoundPlay(source, t, false);
        t += ClipLength(source) + gap;
    }
    return line;
}

void MediaPlayerBase::StopSoundsLine(const SoundLine& line) {
    auto it = std::find_if(_soundLines.begin(), _soundLines.end(), [&](const auto& running) {
        return line && running.get() == line.get();
    });
    // Reached with no match for a null handle or for a line stopped before.
    if (it == _soundLines.end()) return;
    const std::shared_ptr<std::vector<std::string>> keep = *it;  // StopSound must not free it
    _soundLines.erase(it);
    for (const std::string& name : *keep)
        StopSound(name);
}

TimeSpan MediaPlayerBase::GetSoundDuration(const std::string& name) {
    // Asking for a length can load the sound and leave it cached, but does not play it.
    if (!NameSoundMap.contains(name)) LoadSound(name);
    auto it = NameSoundMap.find(name);
    return it == NameSoundMap.end() ? TimeSpan::Zero() : GetSoundDuration(it->second);
}

TimeSpan MediaPlayerBase::GetSoundDuration(Ref<AudioSource> source) const {
    return source && source->GetClip() ? TimeSpan::FromSeconds(source->GetClip()->GetLength())
                                       : TimeSpan::Zero();
}

void MediaPlayerBase::Clear() {
    for (auto& [name, source] : NameSoundMap) {
        if (source) Destroy(source);
    }
    _soundLines.clear();
    NameSoundMap.clear();
    // The sweep comes last, once the cache has let go of its sources and their clips. It is
    // skipped when there is no current engine.
    if (Engine* engine = Engine::CurrentOrNull()) engine->Assets().UnloadUnusedAssets();
}

void MediaPlayerBase::ReleaseSounds(std::string_view prefix) {
    for (auto it = NameSoundMap.begin(); it != NameSoundMap.end();) {
        // Compared with the cached name, which does not include _soundsPath. An empty prefix
        // matches every name.
        if (std::string_view(it->first).starts_with(prefix)) {
            if (it->second) Destroy(it->second);
            // erase returns the next entry; advancing the erased iterator instead would be
            // undefined.
            it = NameSoundMap.erase(it);
        } else {
            ++it;
        }
    }
}

float MediaPlayerBase::ClipLength(const Ref<AudioSource>& source) {
    return source && source->GetClip() ? source->GetClip()->GetLength() : 0.0f;
}

}  // namespace tw
