#pragma once
// Plays an audio clip through the engine's mixer (AudioModule.h). One sound at a time:
// playing again restarts it.
//
// Times follow the engine's audio clock: Play starts at the current frame's time,
// PlayDelayed(d) exactly d seconds later (to the sample), and IsPlaying turns false
// when the clip's length has passed on that clock (never with loop on), so headless
// runs are deterministic. Volume, mute and loop changes are heard from the current
// frame's time on.
//
// Disabling the source or deactivating its object stops it; playOnCreation plays the
// clip each time the source becomes enabled and active.
//
// Designer-set fields in scene files: "clip", "volume", "mute", "loop",
// "playOnCreation", "spatialBlend".

#include <algorithm>
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class AudioSource final : public Component {
    TW_OBJECT(AudioSource, Component)
public:
    AudioSource() = default;
    ~AudioSource() override;

    Ref<AudioClip> GetClip() const { return clip_; }
    // Another clip (or none) stops the source first. Without a clip nothing plays.
    void SetClip(Ref<AudioClip> clip);
    // 0..1 (clamped), default 1.
    float GetVolume() const { return volume_; }
    void SetVolume(float volume);
    // Silent while set; the sound goes on underneath (IsPlaying and GetTime move on).
    bool GetMute() const { return mute_; }
    void SetMute(bool mute);
    // Switching loop off while playing lets the current cycle finish.
    bool GetLoop() const { return loop_; }
    void SetLoop(bool loop);

    // Play when the source becomes enabled and active (designer-set; default true).
    bool playOnCreation = true;
    // 0 = plain 2D sound, 1 = fully positional. Kept for designers and tools; with no
    // listener in the game every sound is mixed as 2D.
    float spatialBlend = 0.0f;

    // Starts the clip now, from the position SetTime gave (else from the start); a
    // playing sound restarts. A disabled source logs a warning and stays silent.
    void Play();
    // The same, `delaySeconds` (at least 0) from now on the audio clock.
    void PlayDelayed(float delaySeconds);
    // Stops, forgets a pending delayed start and rewinds to 0.
    void Stop();
    // True from Play or PlayDelayed until Stop or the clip's end (a delayed start
    // counts as playing while it waits).
    bool IsPlaying() const;
    // Seconds into the clip: where it plays now, or where the next Play starts.
    float GetTime() const;
    // Seeks (clamped to the clip). While playing the sound jumps there.
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Scene files write the volume directly, so it is clamped here too.
    float EffectiveGain() const { return mute_ ? 0.0f : std::clamp(volume_, 0.0f, 1.0f); }
    void StartAt(int64_t frame, double offsetSeconds);
    void StopVoice();

    Ref<AudioClip> clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;

    AudioMixer::VoiceId voice_ = 0;
    int64_t voiceStart_ = 0;  // output frame the voice starts at
    float nextOffset_ = 0.0f;
};

}  // namespace tw
