/*
 * Plays one controller state at a time: an update advances the state's time, samples its clip,
 * sends the events passed, and then takes at most one transition. Public calls that depend on the
 * current state go through EnsureController first, so a controller swapped at run time is picked
 * up on the next call. Entering a state bumps `generation_`, which is how Update notices that an
 * event operation changed the state beneath it. Frames are requested only while something can
 * still change.
 */
#include "platform/clips/Animator.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/Time.h"

namespace tw {

TW_REGISTER_TYPE(Animator) {
    type.Field("controller", &Animator::controller);
    type.Field("speed", &Animator::speed);
}

// Starts over when the controller differs from the one last built: flags are resized and cleared,
// old bindings dropped and the default state entered. False means there is no state to play, so
// `state_` must not be used as an index.
bool Animator::EnsureController() {
    AnimatorController* c = controller.Get();
    if (!everBuilt_ || c != built_.Get()) {
        everBuilt_ = true;
        built_ = c;
        state_ = -1;
        sampler_.Clear();
        triggers_.assign(c ? c->triggers.size() : 0, false);
        if (c) Enter(c->defaultState, 0);
    }
    return c && state_ >= 0;
}

// Needs a controller and a valid state index. Sampling here shows the new pose at once, without
// waiting for the next Update. A normalized time of 0.5 in a 2 s clip starts at 1 s.
void Animator::Enter(int state, float normalizedTime) {
    const AnimatorController& c = *controller;
    const AnimatorStateData& s = c.states[static_cast<size_t>(state)];
    state_ = state;
    const AnimationClip* clip = s.clip.Get();
    time_ = clip ? normalizedTime * clip->length : 0;
    fresh_ = true;
    enteredInFrame_ = Engine::Current().GetTime().frameCount;
    ++generation_;
    if (!clip) {
        sampler_.Clear();
        return;
    }
    if (!sampler_.IsBoundTo(clip, GetEntity())) sampler_.Bind(clip, GetEntity());
    sampler_.Sample(clip->LocalTime(time_, clip->wrapMode));
}

void Animator::Play(std::string_view state, float normalizedTime) {
    // Must come before Enter: a newly assigned controller would otherwise be built in the next
    // Update, whose default state would replace the one asked for.
    EnsureController();
    const AnimatorController* c = controller.Get();
    const int index = c ? c->FindState(state) : -1;
    if (index < 0) {
        Log::Warning("Animator on '" + GetName() + "': no state named '" + std::string(state) + "'",
                     this);
        return;
    }
    Enter(index, normalizedTime);
    RequestNextFrame();
}

int Animator::TriggerIndex(std::string_view trigger, const char* action) const {
    const AnimatorController* c = controller.Get();
    const int index = c ? c->FindTrigger(trigger) : -1;
    if (index < 0) {
        Log::Warning("Animator on '" + GetName() + "': no trigger named '" + std::string(trigger) +
                         "' to " + action,
                     this);
    }
    return index;
}

void Animator::SetTrigger(std::string_view trigger) {
    EnsureController();
    const int i = TriggerIndex(trigger, "set");
    if (i >= 0) triggers_[static_cast<size_t>(i)] = true;
    RequestNextFrame();  // the transition is taken in a frame's Update
}

void Animator::ResetTrigger(std::string_view trigger) {
    EnsureController();
    const int i = TriggerIndex(trigger, "reset");
    if (i >= 0) triggers_[static_cast<size_t>(i)] = false;
}

bool Animator::GetTrigger(std::string_view trigger) const {
    const AnimatorController* c = controller.Get();
    // Being const, this cannot build a new controller, so until that happens its triggers read as
    // not set. The comparison also keeps the index within flags sized for the built controller.
    const int i = c && c == built_.Get() ? c->FindTrigger(trigger) : -1;
    return i >= 0 && triggers_[static_cast<size_t>(i)];
}

std::string Animator::GetCurrentStateName() {
    if (!EnsureController()) return {};
    return controller->states[static_cast<size_t>(state_)].name;
}

float Animator::GetNormalizedTime() {
    if (!EnsureController()) return 0;
    const AnimationClip* clip = controller->states[static_cast<size_t>(state_)].clip.Get();
    // Not wrapped: 3 s into a 2 s loop gives 1.5.
    return clip && clip->length > 0 ? time_ / clip->length : 0;
}

void Animator::OnEnable() {
    EnsureController();
}

bool Animator::Resting(const AnimatorController& c, const AnimationClip* clip) const {
    // A clip held at its end shows the same pose; only an exit time still ahead, or a
    // trigger (which asks for a frame when set), can change the state.
    if (fresh_ || speed == 0) return !fresh_;
    if (clip) {
        const bool holds =
            clip->wrapMode == WrapMode::Once || clip->wrapMode == WrapMode::ClampForever;
        if (!holds || time_ < clip->length) return false;
    }
    const float normalized = clip && clip->length > 0 ? time_ / clip->length : 1.0f;
    for (const AnimatorTransitionData& t : c.transitions) {
        if ((t.from < 0 || t.from == state_) && t.trigger < 0 && t.exitTime >= normalized)
            return false;
    }
    return true;
}

void Animator::Update() {
    if (!EnsureController()) return;
    const AnimatorController& c = *controller;
    const AnimatorStateData& s = c.states[static_cast<size_t>(state_)];
    AnimationClip* clip = s.clip.Get();
    // Has to run before `fresh_` is cleared, because Resting reads it.
    if (!Resting(c, clip)) RequestNextFrame();
    const unsigned generation = generation_;
    const float from = time_;
    const bool includeFrom = fresh_;
    // In the frame a state was entered its time stands still, so its opening pose is shown. Events
    // at that moment still fire, through `includeFrom`, and are not repeated in the next frame.
    const bool hold = fresh_ && enteredInFrame_ == Engine::Current().GetTime().frameCount;
    fresh_ = false;
    if (!hold) time_ += Time::DeltaTime() * speed * s.speed;
    if (clip) {
        const WrapMode wrap = clip->wrapMode;
        if (wrap == WrapMode::Once || wrap == WrapMode::ClampForever) {
            // Held at the ends; the time keeps growing for exit times.
            sampler_.Sample(clip->LocalTime(time_, WrapMode::ClampForever));
        } else {
            sampler_.Sample(clip->LocalTime(time_, wrap));
        }
        Ref<Animator> self(this);
        const float to = time_;
        clip->ForEachEventPassed(from, to, includeFrom, wrap, [&](const AnimationEventArgs& e) {
            if (Entity* entity = GetEntity()) AnimationEvents::Send(*entity, e);
            // An operation may switch the state or destroy the object: stop calling then.
            return self && !IsDestroyRequested() && generation_ == generation;
        });
        // After a switch, `s`, `clip` and the times belong to the state that was left, so its
        // transitions must not be tested.
        if (!self || generation_ != generation) return;
    }
    // A state without a clip, or with an empty one, counts as finished, so an exit time of 1 or
    // less is met at once.
    const float normalized = clip && clip->length > 0 ? time_ / clip->length : 1.0f;
    // A negative trigger or exit time means no such condition; when both are given, both must
    // hold.
    auto holds = [&](const AnimatorTransitionData& t) {
        if (t.trigger >= 0 && !triggers_[static_cast<size_t>(t.trigger)]) return false;
        if (t.exitTime >= 0 && normalized < t.exitTime) return false;
        return true;
    };
    // The first pass tries transitions from any state (`from` below 0), the second those of the
    // current state. The former therefore win wherever they stand in the list; within a pass, list
    // order decides.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransitionData& t : c.transitions) {
            if ((pass == 0) != (t.from < 0)) continue;
            if (pass == 1 && t.from != state_) continue;
            if (!holds(t)) continue;
            // Only the trigger of the transition taken is used up; others stay set for later
            // states.
            if (t.trigger >= 0) triggers_[static_cast<size_t>(t.trigger)] = false;
            Enter(t.to, 0);
            return;
        }
    }
}

}  // namespace tw
