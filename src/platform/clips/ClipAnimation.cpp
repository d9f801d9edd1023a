/*
 * Advances at most one playing clip per component and writes its pose to the entity. Play clears
 * the other states' playing flags, rewinds the chosen state if it was idle, samples it and
 * requests a frame. Update then moves the time, stores the result, samples, and sends the passed
 * events last, since their receivers may call back into Play or Stop. One sampler serves all
 * states and is rebound when the clip or entity changes.
 */
#include "platform/clips/ClipAnimation.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/Time.h"

namespace tw {

TW_REGISTER_TYPE(ClipAnimation) {
    type.Field("clip", &ClipAnimation::clip);
    type.Field("clips", &ClipAnimation::clips);
    type.Field("playAutomatically", &ClipAnimation::playAutomatically);
}

// A missing or zero-length clip gives 0 instead of a division by zero.
float ClipState::GetNormalizedTime() const {
    const float len = GetLength();
    return len > 0 ? time / len : 0;
}

// Keeps one state per clip of `clips` and `clip`, made on first need.
void ClipAnimation::SyncStates() {
    // States are matched by clip, not by name, so a clip listed twice gets one state. The name and
    // wrap mode are copied once, so later changes to the clip's own wrap mode don't reach an
    // existing state.
    auto ensure = [this](AnimationClip* c) {
        if (!c) return;
        for (const auto& s : states_) {
            if (s->clip_.Get() == c) return;
        }
        auto s = std::make_unique<ClipState>();
        s->name_ = c->GetName();
        s->clip_ = c;
        s->wrapMode = c->wrapMode;
        states_.push_back(std::move(s));
    };
    ensure(clip.Get());
    for (const Ref<AnimationClip>& c : clips)
        ensure(c.Get());
}

// States whose clip reference has become empty are skipped. The pointer survives later additions
// because the vector holds each state through a unique_ptr.
ClipState* ClipAnimation::GetState(std::string_view name) {
    SyncStates();
    for (const auto& s : states_) {
        if (s->clip_ && s->name_ == name) return s.get();
    }
    return nullptr;
}

ClipState* ClipAnimation::GetDefaultState() {
    SyncStates();
    AnimationClip* c = clip.Get();
    if (!c) return nullptr;
    for (const auto& s : states_) {
        if (s->clip_.Get() == c) return s.get();
    }
    return nullptr;
}

bool ClipAnimation::Play() {
    ClipState* s = GetDefaultState();
    if (!s) {
        Log::Warning("ClipAnimation on '" + GetName() + "' has no default clip", this);
        return false;
    }
    return Play(s);
}

bool ClipAnimation::Play(std::string_view name) {
    ClipState* s = GetState(name);
    if (!s) {
        Log::Warning(
            "ClipAnimation on '" + GetName() + "' has no clip named '" + std::string(name) + "'",
            this);
        return false;
    }
    return Play(s);
}

// `state` must not be null; both callers check. A state stopped here keeps its time, but its next
// Play rewinds it.
bool ClipAnimation::Play(ClipState* state) {
    for (const auto& s : states_) {
        if (s.get() != state) s->playing_ = false;
    }
    if (!state->playing_) {
        state->time = state->speed < 0 ? state->GetLength() : 0;
        state->playing_ = true;
        state->fresh_ = true;
        state->playedInFrame_ = Engine::Current().GetTime().frameCount;
    }
    SampleState(*state);
    RequestNextFrame();
    return true;
}

void ClipAnimation::Stop() {
    for (const auto& s : states_) {
        s->playing_ = false;
        s->time = 0;
    }
}

void ClipAnimation::Stop(std::string_view name) {
    for (const auto& s : states_) {
        // Goes on after a match, because different clips may share a name.
        if (s->name_ != name) continue;
        s->playing_ = false;
        s->time = 0;
    }
}

bool ClipAnimation::IsPlaying() const {
    for (const auto& s : states_) {
        if (s->playing_ && s->clip_) return true;
    }
    return false;
}

bool ClipAnimation::IsPlaying(std::string_view name) const {
    for (const auto& s : states_) {
        if (s->name_ == name) return s->playing_ && s->clip_;
    }
    return false;
}

void ClipAnimation::Sample() {
    for (const auto& s : states_) {
        if (s->playing_) SampleState(*s);
    }
}

void ClipAnimation::SampleState(ClipState& state) {
    AnimationClip* c = state.clip_.Get();
    if (!c) return;
    if (!sampler_.IsBoundTo(c, GetEntity())) sampler_.Bind(c, GetEntity());
    sampler_.Sample(c->LocalTime(state.time, state.wrapMode));
}

void ClipAnimation::OnEnable() {
    // Testing `clip` first avoids the missing-clip warning of Play.
    if (playAutomatically && clip) Play();
}

void ClipAnimation::Update() {
    ClipState* state = nullptr;
    for (const auto& s : states_) {
        if (s->playing_) state = s.get();
    }
    if (!state) return;
    AnimationClip* c = state->clip_.Get();
    if (!c) {
        state->playing_ = false;
        return;
    }
    const float len = c->length;
    const float from = state->time;
    const bool includeFrom = state->fresh_;
    // A clip started earlier in this same frame takes a zero step: its start events are sent, but
    // its time stays.
    const bool hold =
        state->fresh_ && state->playedInFrame_ == Engine::Current().GetTime().frameCount;
    state->fresh_ = false;
    float to = hold ? from : from + Time::DeltaTime() * state->speed;
    bool finished = false;
    // With length 2, time 1.9 and a step of 0.2, 2.1 is cut to 2; Once then finishes, while
    // ClampForever stays playing. Other modes let the time run on, and LocalTime maps it when
    // sampling.
    if (state->wrapMode == WrapMode::Once || state->wrapMode == WrapMode::ClampForever) {
        if (to >= len && state->speed > 0) {
            to = len;
            finished = state->wrapMode == WrapMode::Once;
        } else if (to <= 0 && state->speed < 0) {
            to = 0;
            finished = state->wrapMode == WrapMode::Once;
        }
    }
    // Stored before any event is sent, so a Play or Stop made by a receiver is not overwritten.
    state->time = to;
    if (finished) state->playing_ = false;
    // A clip clamped at its end shows the same pose from now on.
    const bool clamped = state->wrapMode == WrapMode::ClampForever && to == from;
    if (state->playing_ && !clamped) RequestNextFrame();
    SampleState(*state);
    Ref<ClipAnimation> self(this);
    c->ForEachEventPassed(from, to, includeFrom, state->wrapMode, [&](const AnimationEventArgs& e) {
        if (Entity* entity = GetEntity()) AnimationEvents::Send(*entity, e);
        // An operation may destroy this object or start another clip: stop calling then.
        return self && !IsDestroyRequested() && (state->playing_ || finished) && state->time == to;
    });
}

}  // namespace tw
