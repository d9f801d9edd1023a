#pragma once
// Plays keyframed clips (AnimationClip) on its object and the object's children: named
// clips with a default clip. One clip plays at a time; playing another stops the first.
//
// Each clip has a state with its own time, speed (negative plays backwards) and wrap
// mode (the clip's unless changed). Every frame the playing state advances by the
// scaled frame time x speed, sets the animated values and calls the clip's events that
// were passed (see AnimationEvents.h) on the components of this object.
//   - Play on a state that is not playing starts it from its beginning in the direction
//     of its speed: time 0 for speed >= 0, the clip's end for a negative speed.
//   - Play on a playing state keeps it going from where it is; a new speed takes over
//     there (setting speed -1 and playing again reverses a running clip in place).
//   - Play samples the clip at once, so the start pose shows in the same frame; a clip
//     started during a frame advances from the next frame on, one started between
//     frames at the next frame. Events at the start time are called at the first step.
//   - A clip in Once mode stops at its end (its start when backwards) and holds that
//     pose; Loop and PingPong run until stopped; ClampForever holds the end and keeps
//     counting as playing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clips/AnimationClip.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class ClipState {
public:
    float speed = 1;
    WrapMode wrapMode = WrapMode::Once;
    // Seconds played; set it to jump (the new time shows at the next step).
    float time = 0;

    const std::string& GetName() const { return name_; }
    AnimationClip* GetClip() const { return clip_.Get(); }
    float GetLength() const { return clip_ ? clip_->length : 0; }
    // time / length.
    float GetNormalizedTime() const;
    bool IsPlaying() const { return playing_; }

private:
    friend class ClipAnimation;
    std::string name_;
    Ref<AnimationClip> clip_;
    bool playing_ = false;
    bool fresh_ = false;  // events at the start time not yet called
    int64_t playedInFrame_ = 0;
};

class ClipAnimation final : public Component {
    TW_OBJECT(ClipAnimation, Component)
public:
    ClipAnimation() = default;

    // Designer-set.
    Ref<AnimationClip> clip;                // the default clip
    std::vector<Ref<AnimationClip>> clips;  // the clips, by their names (file names)
    bool playAutomatically = true;          // play the default clip when enabled

    // The state of a clip by name, or of the default clip; none when there is no such
    // clip. States live as long as the component.
    ClipState* GetState(std::string_view name);
    ClipState* GetDefaultState();

    // Plays the default clip / the clip `name`; false (and a warning) when missing.
    bool Play();
    bool Play(std::string_view name);
    // Stops every clip / the clip `name` and rewinds it; the pose stays as it is.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Sets the values of the playing clip at its current time (or of `state`).
    void Sample();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void SyncStates();
    bool Play(ClipState* state);
    void SampleState(ClipState& state);

    std::vector<std::unique_ptr<ClipState>> states_;
    ClipSampler sampler_;
};

}  // namespace tw
