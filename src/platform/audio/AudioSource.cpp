/*
 * Plays a clip through at most one current mixer voice, and keeps the settings and next start
 * offset that outlive that voice. Playing and seeking during playback both go through StartAt,
 * which replaces the voice. The id in voice_ stays set after a clip runs out, so whether it still
 * plays is asked of the mixer at the clock's current frame. With no current audio module, setters
 * still store their values for a later start.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(AudioSource) {
    type.Field("clip", &AudioSource::clip_);
    type.Field("volume", &AudioSource::volume_);
    type.Field("mute", &AudioSource::mute_);
    type.Field("loop", &AudioSource::loop_);
    type.Field("playOnCreation", &AudioSource::playOnCreation);
    type.Field("spatialBlend", &AudioSource::spatialBlend);
}

AudioSource::~AudioSource() {
    StopVoice();
}

void AudioSource::SetClip(Ref<AudioClip> clip) {
    // Setting the same clip again lets the sound play on and keeps the pending offset.
    if (clip.Get() != clip_.Get()) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioModule* audio = AudioModule::Current(); audio && voice_)
        audio->Mixer().SetGain(voice_, EffectiveGain());
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (AudioModule* audio = AudioModule::Current(); audio && voice_)
        audio->Mixer().SetGain(voice_, EffectiveGain());
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioModule* audio = AudioModule::Current(); audio && voice_) {
        audio->Mixer().SetLoop(voice_, loop, audio->NowFrame());
    }
}

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float delaySeconds) {
    AudioModule* audio = AudioModule::Current();
    if (!audio) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play a disabled audio source", this);
        return;
    }
    // The delay is converted to frames and added to the current frame: at 48000 Hz, 0.25 s adds
    // 12000. A negative delay counts as 0.
    const int64_t frame =
        audio->NowFrame() + audio->Mixer().FramesFor(std::max(0.0f, delaySeconds));
    StartAt(frame, nextOffset_);
    // The offset serves one start only. A call refused above for a disabled source leaves it in
    // place.
    nextOffset_ = 0.0f;
}

void AudioSource::Stop() {
    StopVoice();
    nextOffset_ = 0.0f;
}

bool AudioSource::IsPlaying() const {
    AudioModule* audio = AudioModule::Current();
    if (!audio || !voice_) return false;
    return audio->Mixer().State(voice_, audio->NowFrame()) != AudioMixer::VoiceState::Ended;
}

float AudioSource::GetTime() const {
    if (IsPlaying()) {
        AudioModule* audio = AudioModule::Current();
        return static_cast<float>(audio->Mixer().Position(voice_, audio->NowFrame()));
    }
    return nextOffset_;
}

void AudioSource::SetTime(float seconds) {
    const float length = clip_ ? clip_->GetLength() : 0.0f;
    // Without a clip the length is 0, so the stored offset becomes 0 too.
    seconds = std::clamp(seconds, 0.0f, length);
    if (!IsPlaying()) {
        nextOffset_ = seconds;
        return;
    }
    AudioModule* audio = AudioModule::Current();
    const int64_t now = audio->NowFrame();
    // A delayed sound that is still waiting keeps its start frame: with now at 48000 and
    // voiceStart_ at 60000 it starts at 60000 from the new offset. One that has already started is
    // replaced at now.
    StartAt(std::max(now, voiceStart_), seconds);
}

void AudioSource::OnEnable() {
    if (playOnCreation && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::StartAt(int64_t frame, double offsetSeconds) {
    // Stopping comes before the checks, so the old voice ends even when there is no clip to start.
    // It fades out in the mixer under its own id while the new voice begins.
    StopVoice();
    AudioModule* audio = AudioModule::Current();
    if (!audio || !clip_) return;
    voice_ = audio->Mixer().Start(clip_->GetData(), frame, offsetSeconds, loop_, EffectiveGain());
    voiceStart_ = frame;
}

void AudioSource::StopVoice() {
    if (!voice_) return;
    if (AudioModule* audio = AudioModule::Current()) audio->Mixer().Stop(voice_, audio->NowFrame());
    // Cleared with or without a module, so a repeated stop, such as the destructor's after
    // OnDisable, does nothing.
    voice_ = 0;
}

}  // namespace tw
