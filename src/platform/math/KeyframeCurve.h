#pragma once
// A keyframed curve: keys with time, value and in/out tangents (value per unit of
// time), evaluated with cubic Hermite interpolation between neighbouring keys and
// clamped to the first and last key outside them. Evaluation allocates nothing.

#include <cstddef>
#include <vector>

namespace tw {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class KeyframeCurve {
public:
    KeyframeCurve() = default;
    explicit KeyframeCurve(std::vector<Keyframe> keys);

    // Keeps the keys sorted by time; returns the new key's index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    const std::vector<Keyframe>& Keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    size_t Length() const { return keys_.size(); }

    // 0 with no keys; the key's value with one; not a number for a time that is not one.
    float Evaluate(float time) const;

    // A straight line from (t0, v0) to (t1, v1), tangents on the line.
    static KeyframeCurve Linear(float t0, float v0, float t1, float v1);
    // Smooth start and end (zero tangents).
    static KeyframeCurve EaseInOut(float t0, float v0, float t1, float v1);

    bool operator==(const KeyframeCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace tw
