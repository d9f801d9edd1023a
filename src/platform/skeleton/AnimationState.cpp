/*
 * Keeps a clock per track, turns the time each step crosses into queued events and completions,
 * and poses the skeleton from those clocks. Update moves the clocks and calls the handlers but
 * writes no pose; Apply writes the pose but moves no clock, so it belongs after Update. A new
 * entry is marked fresh and stamped with the frame number, which is how the next Update knows
 * whether to hold it at time 0. Entries point into the skeleton's data, so Update and Apply drop
 * the tracks once that data is gone.
 */
#include "platform/skeleton/AnimationState.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FrameDemand.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

namespace tw {

namespace {
// More loops than this in one update are not reported one by one.
constexpr int kMaxLoopsPerUpdate = 100;

// Without an engine this gives 0 each time, so a new entry's stamp then matches and its first
// Update holds it at time 0.
int64_t CurrentFrame() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetTime().frameCount : 0;
}
}  // namespace

float AnimationState::TrackEntry::Duration() const {
    return animation ? animation->duration : 0;
}

// With a duration of 2 and a trackTime of 5, a looping entry gives 1 and a non-looping one 2. The
// early return for a duration of 0 keeps fmod from dividing by zero and returning NaN.
float AnimationState::TrackEntry::AnimationTime() const {
    const float d = Duration();
    if (d <= 0) return 0;
    if (loop) return std::fmod(trackTime, d);
    return trackTime < d ? trackTime : d;
}

bool AnimationState::HasData() const {
    return skeleton_ && skeleton_->Data();
}

const AnimationState::TrackEntry* AnimationState::SetAnimation(int track, std::string_view name,
                                                               bool loop) {
    const std::string who = owner_ ? " on '" + owner_->GetName() + "'" : "";
    if (track < 0 || track >= kMaxTracks) {
        Log::Warning("Skeleton" + who + ": track " + std::to_string(track) + " is not 0.." +
                         std::to_string(kMaxTracks - 1),
                     owner_);
        return nullptr;
    }
    if (!HasData()) {
        Log::Warning("Skeleton" + who + " has no skeleton data; animation '" + std::string(name) +
                         "' not started",
                     owner_);
        return nullptr;
    }
    const AnimationData* a = skeleton_->Data()->FindAnimation(name);
    if (!a) {
        Log::Warning("Skeleton" + who + ": no animation named '" + std::string(name) + "'", owner_);
        return nullptr;
    }
    // Setting track 2 first makes three slots, with 0 and 1 empty; loops over the tracks therefore
    // have to skip empty slots.
    if (tracks_.size() <= static_cast<size_t>(track))
        tracks_.resize(static_cast<size_t>(track) + 1);
    std::optional<TrackEntry>& slot = tracks_[static_cast<size_t>(track)];
    // Has to run while the slot still holds the old entry. Restarting the same animation skips the
    // reset and just begins again at time 0.
    if (slot && slot->animation != a) slot->animation->ResetKeyed(*skeleton_);
    slot = TrackEntry{a, std::string(name), loop};
    slot->setInFrame = CurrentFrame();
    RequestNextFrame();
    return &*slot;
}

AnimationState::Motion AnimationState::GetMotion() const {
    Motion m = Motion::None;
    for (const std::optional<TrackEntry>& e : tracks_) {
        if (!e) continue;
        // One such track decides the answer, whatever the others do. A fresh looping entry counts
        // as Once until its first Update, and as Loops after that.
        if (e->fresh || (!e->loop && !e->complete)) return Motion::Once;
        if (e->loop) m = Motion::Loops;
    }
    return m;
}

void AnimationState::ClearTrack(int track) {
    // Empties the slot without shrinking the vector, so the other tracks keep their numbers.
    if (track >= 0 && static_cast<size_t>(track) < tracks_.size())
        tracks_[static_cast<size_t>(track)].reset();
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

const AnimationState::TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    const auto& slot = tracks_[static_cast<size_t>(track)];
    return slot ? &*slot : nullptr;
}

// Queues the events of one pass over the animation's time from `from` to `to`
// (`from` itself only when includeFrom).
void AnimationState::Collect(int track, const TrackEntry& e, float from, bool includeFrom,
                             float to) {
    for (const AnimationEventData& ev : e.animation->events) {
        // Stopping here relies on the events being sorted by time. The range leaves out `from` and
        // includes `to`, so steps 0.4 to 0.5 and 0.5 to 0.6 raise an event at 0.5 once, in the
        // first.
        if (ev.time > to) break;
        if (ev.time > from || (includeFrom && ev.time == from))
            pending_.push_back({track, &ev, e.name});
    }
}

void AnimationState::Update(float delta) {
    if (!HasData()) {
        tracks_.clear();
        return;
    }
    // Written as a negated test so that NaN becomes 0 too, not just negative values.
    if (!(delta > 0)) delta = 0;
    pending_.clear();
    const int64_t frame = CurrentFrame();
    for (size_t i = 0; i < tracks_.size(); ++i) {
        if (!tracks_[i]) continue;
        TrackEntry& e = *tracks_[i];
        const int track = static_cast<int>(i);
        const float d = e.Duration();
        if (e.fresh) {
            e.fresh = false;
            // Raises the events at exactly 0. The steps that follow start from 0 without including
            // it, so these are not raised twice.
            Collect(track, e, 0, true, 0);
            // A non-looping animation of no length is over as soon as it starts, so it completes
            // here, even in the frame it was set.
            if (!e.loop && d <= 0) {
                e.complete = true;
                pending_.push_back({track, nullptr, e.name});
                continue;
            }
            if (e.setInFrame == frame) continue;  // shows time 0 in the frame it was set
        }
        const float prev = e.trackTime;
        // The clock of a completed entry keeps growing as well; AnimationTime clamps it to the
        // duration, so the pose stays put.
        e.trackTime += delta;
        const float now = e.trackTime;
        if (!e.loop) {
            if (e.complete) continue;
            // Capped at the duration, and queued ahead of the completion, so an event placed right
            // at the end is raised before Complete.
            Collect(track, e, prev, false, now < d ? now : d);
            if (now >= d) {
                e.complete = true;
                pending_.push_back({track, nullptr, e.name});
            }
            continue;
        }
        // A looping animation of no length completes once per Update that has time to spend;
        // leaving here also avoids the division by zero below.
        if (d <= 0) {
            if (delta > 0) pending_.push_back({track, nullptr, e.name});
            continue;
        }
        // Counts the loop ends crossed. With d = 2, going from 1.5 to 4.5 gives k0 = 0, k1 = 2 and
        // two loops: the passes below cover 1.5 to 2, 0 to 2 and 0 to 0.5, with a completion after
        // each of the first two.
        const double k0 = std::floor(prev / d), k1 = std::floor(now / d);
        const int loops = Mathf::SaturatingInt(k1 - k0);
        if (loops > kMaxLoopsPerUpdate) {
            // A huge step: report one loop and go on from where the time is.
            pending_.push_back({track, nullptr, e.name});
            continue;
        }
        for (int k = 0; k <= loops; ++k) {
            const float base = static_cast<float>((k0 + k) * d);
            const float to = std::min(now - base, d);
            if (k == 0) {
                Collect(track, e, prev - base, false, to);
            } else {
                // Later passes include time 0, because each one starts the animation over and its
                // events at 0 are due again.
                Collect(track, e, 0, true, to);
            }
            if (k < loops) pending_.push_back({track, nullptr, e.name});
        }
    }
    if (pending_.empty()) return;
    // Handlers may change the tracks (and update again): raise from a list of its own.
    std::vector<Pending> raise;
    // Leaves `pending_` empty, so an Update called from a handler can clear and fill it without
    // disturbing the list being walked here.
    raise.swap(pending_);
    for (const Pending& p : raise) {
        if (p.event) {
            SkeletonEvent ev{
                p.track,           p.animation,         p.event->name,       p.event->time,
                p.event->intValue, p.event->floatValue, p.event->stringValue};
            EventTriggered.Invoke(ev);
        } else {
            Complete.Invoke(p.track, p.animation);
        }
    }
    // Keep the storage for the next frame (no allocation per event in steady play).
    if (pending_.empty()) {
        raise.clear();
        pending_.swap(raise);
    }
}

void AnimationState::Apply() {
    if (!HasData()) {
        tracks_.clear();
        return;
    }
    // Ascending order is what lets a higher track overwrite the values a lower one has just
    // written.
    for (const auto& slot : tracks_) {
        if (slot) slot->animation->Apply(*skeleton_, slot->AnimationTime());
    }
}

}  // namespace tw
