#pragma once
// The state machine an Animator runs: states that play clips, triggers, and
// transitions between states. Loaded from "<path>.animator.json"
// (Load<AnimatorController>("Hands/Tap")); the format is in docs/figures.md.
//
// A transition fires when all its conditions hold: its trigger is set (the trigger is
// then consumed) and/or the state has played `exitTime` times its length (1 = the
// clip's end). Transitions from "*" (any state) are tried before those of the current
// state, each group in file order; switching is instant (no blending).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/clips/AnimationClip.h"
#include "platform/core/Ref.h"

namespace tw {

struct AnimatorStateData {
    std::string name;
    Ref<AnimationClip> clip;  // may be none: the state then only waits for transitions
    float speed = 1;
};

struct AnimatorTransitionData {
    int from = -1;  // state index, -1 for any state
    int to = 0;
    int trigger = -1;     // index into triggers, -1 for none
    float exitTime = -1;  // normalised time, negative for none
};

class AnimatorController final : public Asset {
    TW_OBJECT(AnimatorController, Asset)
public:
    static constexpr int kVersion = 1;

    AnimatorController() = default;

    // Clips are loaded through `loadClip` (the asset store by default); none and one
    // error naming the file on any problem.
    using ClipLoader = std::function<AnimationClip*(const std::string& path, std::string& error)>;
    static std::unique_ptr<AnimatorController> Parse(std::string_view text,
                                                     const std::string& label, std::string& error,
                                                     const ClipLoader& loadClip = nullptr);

    std::vector<std::string> triggers;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransitionData> transitions;
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindTrigger(std::string_view name) const;
};

}  // namespace tw
