/*
 * Drives two audio sources on the root object, one for looping music and one for effects, and
 * passes changes of the mute switches to the options store. Music requests meet in PlayMusic,
 * which either restarts the clip already on the channel or has SwitchMusicSounds fade out, change
 * the clip and fade in. Fades go through VolumeChanger, which runs one storyboard at a time, so a
 * newer fade also discards what the older one was to do on completion. SetSFXData must name a
 * letter before PlayTracingSound can make a sound.
 */
#include "audio/MediaPlayer.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "animation/DoubleAnimation.h"
#include "animation/Storyboard.h"
#include "app/Application.h"
#include "audio/SoundNames.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "storage/OptionsProviderBase.h"

namespace tw {

MediaPlayer::MediaPlayer(Ref<Entity> root, std::string soundsPath)
    : MediaPlayerBase(std::move(root), std::move(soundsPath)) {
    if (auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get()))
        _clickSound = app->ClickSound.As<AudioClip>();
    // The game's store (the entry's AppOptions) is the registry's; its sound switches
    // are the base's.
    _optionsProvider = EntryPointBase::Options;
    // Where the music comes in a pack of its own (the browser build: it cannot be heard
    // before the first touch anyway) it joins once in, and starts if the menu asked.
    Engine::Current().Assets().WhenAvailable(
        {{std::string(SoundNames::MainMusicPath), &AudioClip::StaticType()}},
        [this, alive = std::weak_ptr<bool>(_alive)] {
            // The callback holds a plain `this`, so it must not touch a member before this check.
            // `_alive` dies with the player, which makes the weak pointer expire.
            if (alive.expired()) return;
            _mainMusic = LoadAudioClip(std::string(SoundNames::MainMusicPath));
            if (_wantsMainMusic && _mainMusicAudioSource &&
                _mainMusicAudioSource->GetClip() != _mainMusic)
                PlayMainBackgroundMusic();
        },
        false);
    // Without a root there are no channels, which is why the other methods test their source
    // first.
    if (_root) {
        if (!_mainMusicAudioSource) {
            _mainMusicAudioSource = _root->AddComponent<AudioSource>();
            _mainMusicAudioSource->playOnCreation = false;
            _mainMusicAudioSource->SetLoop(true);
        }
        if (!_soundsAudioSource) {
            _soundsAudioSource = _root->AddComponent<AudioSource>();
            _soundsAudioSource->playOnCreation = false;
        }
        // Covers a callback that ran before the channels existed: it could only store the clip,
        // and the channel receives it here.
        _mainMusicAudioSource->SetClip(_mainMusic);
    }
}

MediaPlayer::~MediaPlayer() {
    // Its completion would call back into this player.
    if (_volumeStoryboard) _volumeStoryboard->Stop();
}

void MediaPlayer::SetIsMuted(bool muted) {
    _soundMuted = muted;
    if (_optionsProvider) _optionsProvider->SetPlaySounds(!muted);
    VolumeChanger(_soundsAudioSource, muted ? 0.0f : 1.0f, false, muted);
}

void MediaPlayer::SetIsMusicMuted(bool muted) {
    _isMusicMuted = muted;
    if (_optionsProvider) _optionsProvider->SetPlayBackgroundMusic(!muted);
    // Unmuting returns to the volume of the last music request, for example 0.3 during a letter's
    // ambience. Before the first request that volume is still 0.
    VolumeChanger(_mainMusicAudioSource, muted ? 0.0f : _currentMusicVolume, false, muted);
    // A fade still running would raise the volume again; the channel's own mute holds.
    if (muted && _mainMusicAudioSource) _mainMusicAudioSource->SetMute(true);
}

void MediaPlayer::PlayMainBackgroundMusic() {
    // Remembered even while the clip has not arrived, so that the callback from the constructor
    // can start the music later. The ambience and stop methods clear it, or a late arrival would
    // replace what they set.
    _wantsMainMusic = true;
    PlayMusic(_mainMusic, MainMusicVolume);
}

void MediaPlayer::PlayCustomBackgroundMusic(std::string_view letter) {
    const std::string name = letter.empty() ? std::string() : SoundNames::AmbienceName(letter[0]);
    if (name.empty()) {
        Log::Error("MediaPlayer: no ambience for the letter \"" + std::string(letter) +
                   "\"; the music stays");
        return;
    }
    _wantsMainMusic = false;
    PlayMusic(LoadAudioClip(std::string(SoundNames::AmbianceSoundsPath) + name), AmbienceVolume);
}

void MediaPlayer::PlayMusic(Ref<AudioClip> clip, float volume) {
    // Set before any fade starts, because SwitchMusicSounds reads it only when its fade-out has
    // ended.
    _currentMusicVolume = volume;
    Ref<AudioSource> music = _mainMusicAudioSource;
    if (!music) return;
    // During a fade-out the channel still holds the old clip. If the menu music is fading out for
    // an ambience and is asked for again, the clips match: the music restarts, and its new fade
    // cancels the pending change to the ambience.
    if (music->GetClip() != clip) {
        SwitchMusicSounds(clip);
    } else {
        music->SetClip(clip);
        music->SetTime(0.0f);
        music->Play();
        VolumeChanger(music, volume, true, _isMusicMuted);
    }
    // While music is muted the clip still plays and its volume still fades; this mute keeps it
    // unheard, so unmuting finds the right music running.
    music->SetMute(_isMusicMuted);
}

void MediaPlayer::StopBackgroundMusic() {
    _wantsMainMusic = false;
    if (!_mainMusicAudioSource) return;
    _mainMusicAudioSource->SetClip(nullptr);
    _mainMusicAudioSource->SetMute(_isMusicMuted);
}

void MediaPlayer::SetSFXData(std::string_view letter, int soundsCount) {
    _currentSoundName = letter.empty() ? std::string() : SoundNames::TracingSoundName(letter[0]);
    if (_currentSoundName.empty()) {
        Log::Error("MediaPlayer: no tracing sounds for the letter \"" + std::string(letter) + "\"");
    }
    _soundsCount = soundsCount;
    _soundIndex = 1;
    // A negative count gives an empty list; converted to size_t directly it would become a huge
    // size.
    _tracingClips.assign(static_cast<size_t>(std::max(soundsCount, 0)), nullptr);
    // Taken now, as the letter starts: the first touch of each variant would otherwise
    // ask the store mid-stroke (a dozen allocations in a tracing frame). One missing is
    // looked for again when it is due.
    for (int i = 1; !_currentSoundName.empty() && i <= soundsCount; ++i) {
        _tracingClips[static_cast<size_t>(i - 1)] = LoadAudioClip(
            std::string(SoundNames::TracingPath) + _currentSoundName + std::to_string(i));
    }
}

void MediaPlayer::PlayTracingSound() {
    Ref<AudioSource> effects = _soundsAudioSource;
    if (_soundMuted || !effects || effects->IsPlaying() || _currentSoundName.empty()) return;
    // With three variants the order is 1, 2, 3, 1. The index moves only when a sound starts, so
    // calls made while the channel is busy are dropped without skipping a variant.
    if (_soundIndex > _soundsCount) _soundIndex = 1;
    const size_t at = static_cast<size_t>(_soundIndex - 1);
    // Needed for a count of 0: the index is put back to 1, which asks for slot 0 of an empty list.
    if (at >= _tracingClips.size()) _tracingClips.resize(at + 1);
    Ref<AudioClip>& clip = _tracingClips[at];
    if (!clip) {
        clip = LoadAudioClip(std::string(SoundNames::TracingPath) + _currentSoundName +
                             std::to_string(_soundIndex));
    }
    effects->SetClip(clip);
    effects->Play();
    _soundIndex += 1;
}

void MediaPlayer::PlayCartoonSound(const std::string& path) {
    // The music is ducked even when sounds are off. `_currentMusicVolume` keeps its value, and
    // nothing here raises the music again; the next PlayMusic does.
    VolumeChanger(_mainMusicAudioSource, 0.0f, true, _isMusicMuted);
    Ref<AudioSource> effects = _soundsAudioSource;
    if (!effects) return;
    effects->SetClip(LoadAudioClip(path));
    if (!IsMuted()) {
        effects->SetTime(0.0f);
        effects->Play();
    }
}

void MediaPlayer::PlayClickSound() {
    MediaPlayerBase::PlaySound(_clickSound, false, false);
}

void MediaPlayer::StopAllSounds() {
    MediaPlayerBase::StopAllSounds();
    if (_soundsAudioSource) _soundsAudioSource->Stop();
    // Releases the clips but keeps the slots, the letter and the position, so the next
    // PlayTracingSound loads its variant again and carries on in order.
    std::fill(_tracingClips.begin(), _tracingClips.end(), nullptr);
}

TimeSpan MediaPlayer::PlaySoundsLine(const std::vector<std::string>& sounds) {
    _soundLines.push_back(std::make_shared<std::vector<std::string>>(sounds));
    float t = 0.0f;
    for (const std::string& name : sounds) {
        auto it = NameSoundMap.find(name);
        Ref<AudioSource> source = it != NameSoundMap.end() && it->second && it->second->GetClip()
                                      ? it->second
                                      : LoadSound(name);
        // Clips of 1.2 s and 0.8 s start at 0 s and 1.7 s, and the returned length is 3.0 s, with
        // the last gap included.
        DeferredSoundPlay(source, t, false);
        t += ClipLength(source) + VoiceOverGapSeconds;
    }
    return TimeSpan::FromSeconds(t);
}

void MediaPlayer::VolumeChanger(Ref<AudioSource> source, float newVolume, bool smoothly, bool mute,
                                Action<> onComplete) {
    if (!source) return;
    // Unmuting comes before the fade so that a fade-in is heard; muting waits for the completion
    // below.
    if (!mute) source->SetMute(false);
    // An immediate change leaves a running fade alone, and that fade's next tick overwrites the
    // volume set here.
    if (!smoothly) {
        source->SetVolume(newVolume);
        return;
    }
    if (_volumeStoryboard) {
        Ref<Storyboard> running = _volumeStoryboard;
        _volumeStoryboard = nullptr;
        running->Stop();  // no completion; removes the component
    }
    if (!_root) return;
    auto fade = std::make_shared<DoubleAnimation>();
    fade->From = source->GetVolume();
    fade->To = newVolume;
    fade->Duration = TimeSpan::FromSeconds(FadeSeconds);
    fade->Tick += [source](float volume) {
        if (source) source->SetVolume(volume);
    };
    auto* storyboard = _root->AddComponent<Storyboard>();
    storyboard->Children.push_back(fade);
    Ref<Storyboard> self = storyboard;
    storyboard->Completed += [this, self, source, mute, onComplete](Storyboard*) {
        // Cleared before `onComplete`, which may start the next fade, as SwitchMusicSounds does.
        // Otherwise that call would find this storyboard still stored and stop it in the middle of
        // its own completion.
        if (_volumeStoryboard == self) _volumeStoryboard = nullptr;
        if (mute && source) source->SetMute(true);
        onComplete.Invoke();
    };
    _volumeStoryboard = storyboard;
    storyboard->Begin();
}

// From menu music at 1 to an ambience at 0.3: 0.5 s down to 0, the clip changes, then 0.5 s up to
// 0.3. The fade-out runs even when the channel was silent, so new music begins half a second after
// the request.
void MediaPlayer::SwitchMusicSounds(Ref<AudioClip> clip) {
    Ref<AudioSource> music = _mainMusicAudioSource;
    VolumeChanger(music, 0.0f, true, _isMusicMuted, [this, music, clip] {
        if (!music) return;
        music->SetClip(clip);
        music->SetVolume(0.0f);
        music->Play();
        VolumeChanger(music, _currentMusicVolume, true, _isMusicMuted);
    });
}

}  // namespace tw
