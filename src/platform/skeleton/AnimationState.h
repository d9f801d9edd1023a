#pragma once
// Plays the animations of one skeleton on numbered tracks. Each track holds at most one
// animation (a track entry) with its own time and loop flag; tracks apply in order, so a
// higher track overrides what a lower one keys. No cross-fading: a new animation takes
// over at once.
//
// Per frame the owner calls Update(delta) and then Apply():
//   - Update advances every track and then raises, in track order and time order, the
//     animations' named events that were passed (EventTriggered) and a completion
//     (Complete) each time an animation reaches its end: once per run of a non-looping
//     animation, once per finished loop of a looping one. Handlers may set or clear
//     animations; what they set shows in the same frame's Apply.
//   - Apply poses the skeleton: each track's animation at its time. A non-looping
//     animation that has completed stays current and keeps holding its last frame
//     until it is replaced or cleared.
// A newly set animation starts at time 0 (its events at 0 are raised by the next
// Update): set during a frame it shows time 0 in that frame and advances from the next
// frame on; set between frames, the next frame advances it. Setting an animation
// on a busy track first puts what the old one keyed back to the setup pose. Clearing a
// track leaves the pose as it is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Multicast.h"

namespace tw {

class Object;
class Skeleton;
struct AnimationData;
struct AnimationEventData;

// A named event of an animation, as raised by EventTriggered.
struct SkeletonEvent {
    int track = 0;
    std::string animation;
    std::string name;
    float time = 0;  // in the animation, seconds
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class AnimationState {
public:
    struct TrackEntry {
        const AnimationData* animation = nullptr;
        std::string name;
        bool loop = false;
        float trackTime = 0;    // seconds played (grows past the duration when looping)
        bool complete = false;  // a non-looping animation reached its end
        bool fresh = true;      // set, not yet updated
        int64_t setInFrame = 0;

        float Duration() const;
        // The time within the animation: wrapped when looping, held at the end otherwise.
        float AnimationTime() const;
    };

    // Tracks are numbered from 0 to kMaxTracks - 1.
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(Skeleton* skeleton = nullptr) : skeleton_(skeleton) {}
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Also takes the storage of track 0 and of a frame's events, so the first play of a
    // built figure (a pattern piece the pen reaches) allocates nothing in its frame.
    void SetSkeleton(Skeleton* skeleton) {
        skeleton_ = skeleton;
        tracks_.reserve(1);
        pending_.reserve(2);
    }
    // Names the object in log lines.
    void SetOwner(const Object* owner) { owner_ = owner; }

    // Starts the animation `name` on `track`, replacing what plays there. An unknown
    // name or track logs a warning and changes nothing (returns none). The entry stays
    // valid until the track is set again or cleared.
    const TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    void ClearTrack(int track);
    void ClearTracks();
    const TrackEntry* GetCurrent(int track) const;

    // Seconds; negative values count as 0.
    void Update(float delta);
    // What an Update with time to spend would change: nothing (every track held at its
    // end, or none), only looping tracks, or a track set but not yet shown or not yet at
    // its end.
    enum class Motion { None, Loops, Once };
    Motion GetMotion() const;
    void Apply();

    // Raised with the track and the animation's name.
    Event<int, const std::string&> Complete;
    Event<const SkeletonEvent&> EventTriggered;

private:
    struct Pending {
        int track;
        const AnimationEventData* event;  // none: a completion
        std::string animation;
    };
    bool HasData() const;
    void Collect(int track, const TrackEntry& e, float from, bool includeFrom, float to);

    Skeleton* skeleton_ = nullptr;
    const Object* owner_ = nullptr;
    std::vector<std::optional<TrackEntry>> tracks_;
    std::vector<Pending> pending_;
};

}  // namespace tw
