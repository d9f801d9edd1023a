#pragma once
// A keyframed animation of an object and its children: curves for transform values and
// for colour and number fields of their components, and animation events at set times.
// Loaded from "<path>.clip.json" (Load<AnimationClip>("Figures/Spin")); the format is in
// docs/figures.md. Played by a ClipAnimation or by the states of an Animator.
//
// Curves are KeyframeCurves (cubic Hermite, clamped outside the keys) over the clip's
// time in seconds. Values: positions in the parent's units, angles in degrees, colour
// channels 0..1.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/clips/AnimationEvents.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/KeyframeCurve.h"
#include "platform/scene/Entity.h"

namespace tw {

// What happens past the clip's ends.
enum class WrapMode {
    Once = 0,          // stops at the end (or at the start when playing backwards)
    Loop = 1,          // starts over
    PingPong = 2,      // turns round at each end
    ClampForever = 3,  // holds the end and keeps playing
};
TW_DECLARE_ENUM(WrapMode)

// One animated value.
struct ClipCurve {
    enum class Target : uint8_t {
        LocalPosition,     // Transform, channel x y z
        LocalScale,        // Transform, channel x y z
        LocalEulerAngles,  // Transform, degrees, channel x y z
        AnchoredPosition,  // RectTransform, channel x y
        SizeDelta,         // RectTransform, channel x y
        Color,             // the first component with a Color field "color", channel r g b a
        Field,             // a field of the first component of `componentType`
    };
    std::string path;      // child path from the playing object ("" for itself)
    std::string property;  // as written in the file
    Target target = Target::LocalPosition;
    int channel = 0;            // for fields: -1 for a scalar field
    std::string componentType;  // Field (and optionally Color)
    std::string field;          // Field: the field's name
    KeyframeCurve curve;
};

class AnimationClip final : public Asset {
    TW_OBJECT(AnimationClip, Asset)
public:
    static constexpr int kVersion = 1;

    AnimationClip() = default;

    // Reads a clip file; `label` names it in errors. None and one error on any problem.
    static std::unique_ptr<AnimationClip> Parse(std::string_view text, const std::string& label,
                                                std::string& error);

    float length = 0;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEventArgs> events;  // sorted by time

    // Where `time` (seconds played, any value) falls in the clip under `wrap`.
    float LocalTime(float time, WrapMode wrap) const;
    // Calls `fire` with every event passed while the play time goes from `from` to `to`
    // (either direction) under `wrap`, in the order they are passed; an event at `from`
    // itself only when `includeFrom`. `fire` returns false to stop.
    template <class F>
    void ForEachEventPassed(float from, float to, bool includeFrom, WrapMode wrap, F&& fire) const;

private:
    // Events in local time from `a` to `b` (either direction).
    template <class F>
    bool FireRange(float a, float b, bool includeA, F& fire) const;
};

// A clip's curves bound to the objects under a root, for sampling every frame.
class ClipSampler {
public:
    // Resolves each curve's object and property under `root`; curves whose target is
    // missing are skipped with one warning each.
    void Bind(const AnimationClip* clip, Entity* root);
    bool IsBoundTo(const AnimationClip* clip, const Entity* root) const {
        return clip_.Get() == clip && root_.Get() == root && clip;
    }
    void Clear();
    // Sets every bound property to its curve's value at `localTime`.
    void Sample(float localTime) const;

private:
    struct Binding {
        const ClipCurve* curve;
        Ref<Component> target;
        const FieldInfo* field;  // Field and Color targets
    };
    Ref<AnimationClip> clip_;
    Ref<Entity> root_;
    std::vector<Binding> bindings_;
};

// ---- templates ----

template <class F>
bool AnimationClip::FireRange(float a, float b, bool includeA, F& fire) const {
    if (a <= b) {
        for (const AnimationEventArgs& e : events) {
            if (e.time > b) break;
            if ((e.time > a || (includeA && e.time == a)) && !fire(e)) return false;
        }
    } else {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->time < b) break;
            if ((it->time < a || (includeA && it->time == a)) && !fire(*it)) return false;
        }
    }
    return true;
}

template <class F>
void AnimationClip::ForEachEventPassed(float from, float to, bool includeFrom, WrapMode wrap,
                                       F&& fire) const {
    if (events.empty()) return;
    const float len = length;
    if (len <= 0 || wrap == WrapMode::Once || wrap == WrapMode::ClampForever) {
        auto clamp = [len](float t) { return t < 0 ? 0 : (t > len ? len : t); };
        FireRange(clamp(from), clamp(to), includeFrom, fire);
        return;
    }
    // Walk the played time piece by piece between the clip's ends; within a piece the
    // local time moves one way.
    const float dir = to >= from ? 1.0f : -1.0f;
    float t = from;
    float lastEnd = 0;
    bool first = true;
    for (int guard = 0; guard < 1000; ++guard) {
        const double k = dir > 0 ? std::floor(t / len) + 1 : std::ceil(t / len) - 1;
        const float breakpoint = static_cast<float>(k * len);
        const float end = dir > 0 ? std::min(breakpoint, to) : std::max(breakpoint, to);
        const double piece = std::floor((static_cast<double>(t) + end) * 0.5 / len);
        auto local = [&](float x) {
            const float base = static_cast<float>(piece * len);
            if (wrap == WrapMode::PingPong && static_cast<long long>(piece) % 2 != 0)
                return base + len - x;
            return x - base;
        };
        const float la = local(t), lb = local(end);
        const bool include = first ? includeFrom : la != lastEnd;
        if (!FireRange(la, lb, include, fire)) return;
        first = false;
        lastEnd = lb;
        t = end;
        if (end == to) {
            // Stopping right on a loop's end: the next loop's first moment is passed too
            // (the next pass starts after it).
            if (wrap == WrapMode::Loop && end == breakpoint && end != from) {
                const float start = dir > 0 ? 0.0f : len;
                FireRange(start, start, true, fire);
            }
            return;
        }
    }
}

}  // namespace tw
