#pragma once
// The game's sound player: the framework player (voice-overs, the click and other
// effects through per-name sources) plus two channels on the root object:
//   - music: the looping main music on the menu (volume 1) and a per-letter ambience on
//     the game page (volume 0.3), cross-faded over 0.5 s out and 0.5 s in, ducked to 0
//     while a cartoon plays;
//   - effects: the tracing sounds (never overlapping) and the cartoon's sound.
// The two mute switches are written to the options store ("PlaySounds",
// "PlayBackgroundMusic") whenever they change.
//
// Volume fades run as a Storyboard on the root (one at a time, for both channels: a new
// fade cancels the running one and its completion). Voice-over sequences are scheduled
// on the audio clock like sound lines.
//
// The click sound and the options store come from the entry component (Application's
// ClickSound and AppOptions; EntryPointBase::Options when the entry is no Application).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/MediaPlayerBase.h"
#include "platform/core/Multicast.h"

namespace tw {

class OptionsProviderBase;
class Storyboard;

class MediaPlayer : public MediaPlayerBase {
public:
    // Fade length of every smooth volume change.
    static constexpr float FadeSeconds = 0.5f;
    // Music volume of the menu's music and of a letter's ambience.
    static constexpr float MainMusicVolume = 1.0f;
    static constexpr float AmbienceVolume = 0.3f;
    // Gap after each voice-over of a sequence.
    static constexpr float VoiceOverGapSeconds = 0.5f;

    // Loads "Sounds/MainMusic" and adds the two channels to `root`.
    MediaPlayer(Ref<Entity> root, std::string soundsPath);
    // Cancels a running fade.
    ~MediaPlayer() override;

    // Sounds switched off. Writes PlaySounds = not `muted`; the effects channel goes to
    // volume 0 (muted) or 1 at once. Sounds already playing go on; nothing new starts.
    bool IsMuted() const override { return _soundMuted; }
    void SetIsMuted(bool muted) override;
    // Music switched off. Writes PlayBackgroundMusic = not `muted`; the music channel is
    // silenced at once (volume 0 and its own mute, so a running fade stays silent) or
    // goes back to the current music volume.
    bool IsMusicMuted() const { return _isMusicMuted; }
    void SetIsMusicMuted(bool muted);

    // The menu's music from the beginning, faded in to 1 (cross-faded from other music).
    void PlayMainBackgroundMusic();
    // The ambience of `letter` (its first character, A to Z; SoundNames::AmbienceName),
    // faded in to 0.3. Another
    // character logs an error and changes nothing.
    void PlayCustomBackgroundMusic(std::string_view letter);
    // Takes the clip off the music channel.
    void StopBackgroundMusic();
    // The tracing sounds of `letter` (SoundNames::TracingSoundName): `soundsCount`
    // variants, starting again with 1.
    // A letter outside A to Z logs an error and leaves no tracing sounds.
    void SetSFXData(std::string_view letter, int soundsCount);
    // The next tracing variant on the effects channel, unless sounds are off or the
    // channel still plays.
    void PlayTracingSound();
    // Ducks the music to 0 and plays the clip at `path` (a full resource path) on the
    // effects channel, unless sounds are off.
    void PlayCartoonSound(const std::string& path);
    // The entry's click sound, over whatever else plays.
    void PlayClickSound();
    // The framework's stop-all and the effects channel; the music goes on. It hides the
    // base's (not an override): a one-argument play, which stops other sounds, leaves a
    // tracing or cartoon sound on the effects channel playing.
    void StopAllSounds();

    using MediaPlayerBase::PlaySoundsLine;
    // Plays the voice-overs one after another with 0.5 s after each and returns the whole
    // length: the sum of the clip lengths plus 0.5 s per sound (a sound that stays
    // missing counts 0 s plus its gap).
    TimeSpan PlaySoundsLine(const std::vector<std::string>& sounds);

    // The channels, and the fade running now (none when idle).
    Ref<AudioSource> MusicChannel() const { return _mainMusicAudioSource; }
    Ref<AudioSource> EffectsChannel() const { return _soundsAudioSource; }
    Ref<Storyboard> VolumeFade() const { return _volumeStoryboard; }

protected:
    // Every change of a channel's volume. Smooth: a 0.5 s fade from the current volume
    // that replaces the running one (its completion is dropped); at its end the source's
    // own mute is set when `mute`, then `onComplete` runs. Not smooth: at once, and
    // `onComplete` is not called. `mute` false clears the source's mute first.
    void VolumeChanger(Ref<AudioSource> source, float newVolume, bool smoothly, bool mute,
                       Action<> onComplete = {});
    // Fades the music out, then starts `clip` at volume 0 and fades it in to the
    // current music volume.
    void SwitchMusicSounds(Ref<AudioClip> clip);

private:
    void PlayMusic(Ref<AudioClip> clip, float volume);

    Ref<AudioSource> _mainMusicAudioSource;
    Ref<AudioSource> _soundsAudioSource;
    Ref<AudioClip> _mainMusic;
    Ref<AudioClip> _clickSound;
    Ref<Storyboard> _volumeStoryboard;
    std::string _currentSoundName;
    // The letter's tracing variants by index - 1, loaded at their first play: a stroke
    // starting a sound then builds no path and looks nothing up.
    std::vector<Ref<AudioClip>> _tracingClips;
    float _currentMusicVolume = 0.0f;
    int _soundsCount = 0;
    int _soundIndex = 1;
    std::shared_ptr<OptionsProviderBase> _optionsProvider;
    bool _isMusicMuted = false;
    bool _soundMuted = false;
    bool _wantsMainMusic = false;  // the main music was asked for last
    // For the main music's late arrival (a pack): gone with the player.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tw
