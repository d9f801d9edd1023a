#pragma once
// Runs an AnimatorController on its object: one state at a time plays its clip on this
// object and its children, triggers fire transitions, and the clips' events call
// operations on the components of this object (AnimationEvents.h).
//
// Every frame: the state's time advances by the scaled frame time x `speed` x the
// state's speed; the clip's values are set; the events passed are called; then the
// first transition whose conditions hold switches to its state (one switch per frame).
// A looping clip (Loop, PingPong) keeps playing; other clips hold their end.
// The default state is entered when the animator first runs (or its controller
// changes). Entering a state samples its clip at once; entered during a frame, the
// state advances from the next frame on (between frames: at the next frame); its
// events at the start time are called at its first step.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clips/AnimationClip.h"
#include "platform/clips/AnimatorController.h"
#include "platform/scene/Component.h"

namespace tw {

class Animator final : public Component {
    TW_OBJECT(Animator, Component)
public:
    Animator() = default;

    // Designer-set.
    Ref<AnimatorController> controller;
    float speed = 1;

    // Switches to the state `name` at once, from `normalizedTime` x its length (the
    // state restarts when it is the current one). Unknown names log a warning.
    void Play(std::string_view state, float normalizedTime = 0);
    // Triggers stay set until a transition consumes them or they are reset. Unknown
    // names log a warning.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool GetTrigger(std::string_view trigger) const;

    // The current state's name (empty without a controller) and time / length.
    std::string GetCurrentStateName();
    float GetNormalizedTime();
    bool IsInState(std::string_view state) { return GetCurrentStateName() == state; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool EnsureController();
    void Enter(int state, float normalizedTime);
    int TriggerIndex(std::string_view trigger, const char* action) const;
    // Nothing would change in the coming frames unless a trigger is set.
    bool Resting(const AnimatorController& c, const AnimationClip* clip) const;

    Ref<AnimatorController> built_;
    bool everBuilt_ = false;
    int state_ = -1;
    float time_ = 0;
    bool fresh_ = false;
    int64_t enteredInFrame_ = 0;
    unsigned generation_ = 0;
    std::vector<bool> triggers_;
    ClipSampler sampler_;
};

}  // namespace tw
