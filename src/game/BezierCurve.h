#pragma once
// A stroke: a chain of anchors evaluated as one Bezier segment per neighbouring pair.
//
// GetPointAt(t) spreads t over the segments by their approximate lengths (10 chords per
// segment, against `resolution` chords for `length`), so the last sliver of t below 1
// that no span covers gives the end anchor. Cost: `length` is cached behind the dirty
// flag; GetPointAt caches the anchors' world data and the 10-chord segment lengths and
// reuses them while no anchor, handle or parent has changed (checked by transform
// stamps), so a call costs the check, a binary search over the spans' running sums and
// one segment evaluation. Inside a LookupScope the check is made once for all the
// lookups of the scope (a pen placing its candidates). The results are bit for bit those
// of evaluating everything afresh.

#include <vector>

#include "platform/core/Array.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

class BezierPoint;
class SpriteRenderer;

class BezierCurve : public Component {
    TW_OBJECT(BezierCurve, Component)
public:
    int resolution = 30;
    Array<Ref<BezierPoint>> points;
    // Sprite renderers on this object and its active descendants, found on creation, in
    // hierarchy order (the letter task uses the first two as the stroke's markers).
    Array<Ref<SpriteRenderer>> PointSprites;

    bool close() const { return close_; }
    void Setclose(bool value);
    bool dirty() const { return dirty_; }
    void SetDirty() { dirty_ = true; }
    float length();

    Vector3 GetPointAt(float t);

    static Vector3 GetPoint(const BezierPoint* p1, const BezierPoint* p2, float t);
    static Vector3 GetCubicCurvePoint(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, float t);
    static Vector3 GetQuadraticCurvePoint(Vector3 p1, Vector3 p2, Vector3 p3, float t);
    static Vector3 GetLinearPoint(Vector3 p1, Vector3 p2, float t);
    static float ApproximateLength(const BezierPoint* p1, const BezierPoint* p2, int resolution);

    // The same mapping with nothing cached (for tests and benchmarks of the cache).
    Vector3 GetPointAtUncached(float t);

    // Checks the anchors once for every GetPointAt while it lives; the caller promises
    // that no anchor, handle or parent of the curve changes meanwhile. Scopes nest.
    class LookupScope {
    public:
        explicit LookupScope(BezierCurve* curve);
        ~LookupScope();
        LookupScope(const LookupScope&) = delete;
        LookupScope& operator=(const LookupScope&) = delete;

    private:
        Ref<BezierCurve> curve_;
    };

protected:
    void OnCreate() override;

private:
    friend struct TypeRegistrar<BezierCurve>;

    // What a segment needs of its two anchors, in world space.
    struct Anchor {
        Vector3 position;
        Vector3 globalHandle1, globalHandle2;
        bool hasHandle1 = false, hasHandle2 = false;
    };
    static Vector3 Evaluate(const Anchor& a, const Anchor& b, float t);
    static float ApproximateLength(const Anchor& a, const Anchor& b, int resolution);
    static Anchor Snapshot(const BezierPoint* p);
    void RefreshCache();

    bool close_ = false;
    bool dirty_ = true;
    float length_ = 0;

    // GetPointAt cache, valid while every anchor's stamps match.
    struct Key {
        const BezierPoint* point;
        uint64_t chainStamp;
        uint64_t revision;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> cacheKeys_;
    std::vector<Anchor> anchors_;
    std::vector<float> spans10_;  // 10-chord length of each segment
    // Running sums of spans10_ / total as GetPointAtUncached adds them (in float, in
    // order), so a binary search finds the segment the linear walk would stop at.
    std::vector<float> starts_;
    float startsTotal_ = -1;  // the length the running sums were made with
    bool cacheValid_ = false;
    int lookupScopes_ = 0;
};

}  // namespace tw
