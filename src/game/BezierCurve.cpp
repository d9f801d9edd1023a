/*
 * Turns a chain of anchors into points and lengths. Two caches work side by side: length() keeps
 * the measured total until dirty_ is set, while RefreshCache keeps world-space anchors and
 * 10-chord spans until a transform stamp or handle revision differs. GetPointAt needs both: it
 * refreshes the anchors, divides the spans by length() into running starts, searches those for the
 * segment and hands the local parameter to Evaluate. GetPointAtUncached does the same arithmetic
 * step by step, so a change to one must be made in the other.
 */
#include "game/BezierCurve.h"

#include <algorithm>
#include <cmath>

#include "game/BezierPoint.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(BezierCurve) {
    type.Field("resolution", &BezierCurve::resolution);
    type.Field("close", &BezierCurve::close_);
    type.Field("points", &BezierCurve::points);
}

void BezierCurve::OnCreate() {
    PointSprites.clear();
    for (SpriteRenderer* r : GetEntity()->GetComponentsInChildren<SpriteRenderer>(false))
        PointSprites.push_back(r);
}

void BezierCurve::Setclose(bool value) {
    if (close_ == value) return;
    close_ = value;
    dirty_ = true;
}

// The weights sum to 1, so the result is a blend of the four points; at t = 0.5 they are 0.125,
// 0.375, 0.375 and 0.125. t is clamped, so rounding just outside [0, 1] cannot overshoot the ends.
Vector3 BezierCurve::GetCubicCurvePoint(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, float t) {
    t = Mathf::Clamp01(t);
    float u = 1.0f - t;
    return p1 * std::pow(u, 3.0f) + p2 * (3.0f * t * u * u) + p3 * (3.0f * t * t * u) +
           p4 * std::pow(t, 3.0f);
}

Vector3 BezierCurve::GetQuadraticCurvePoint(Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    t = Mathf::Clamp01(t);
    float u = 1.0f - t;
    return p1 * (u * u) + p2 * (2.0f * t * u) + p3 * (t * t);
}

Vector3 BezierCurve::GetLinearPoint(Vector3 p1, Vector3 p2, float t) {
    return p1 + (p2 - p1) * t;
}

// Reads everything a segment needs once, so that sampling many chords does not repeat the
// transform work. A handle counts as present when its local offset is at least 1e-5 long; a
// shorter one leaves the global handle at its default, which Evaluate does not read. p must not be
// null.
BezierCurve::Anchor BezierCurve::Snapshot(const BezierPoint* p) {
    Anchor a;
    a.position = p->position();
    a.hasHandle1 = VectorsDiffer(p->handle1(), Vector3{});
    a.hasHandle2 = VectorsDiffer(p->handle2(), Vector3{});
    if (a.hasHandle1) a.globalHandle1 = p->globalHandle1();
    if (a.hasHandle2) a.globalHandle2 = p->globalHandle2();
    return a;
}

// Only the handles facing the segment matter: the second of its first anchor and the first of its
// last. Two give a cubic, one a quadratic, none a straight line.
Vector3 BezierCurve::Evaluate(const Anchor& a, const Anchor& b, float t) {
    if (a.hasHandle2 && b.hasHandle1)
        return GetCubicCurvePoint(a.position, a.globalHandle2, b.globalHandle1, b.position, t);
    if (a.hasHandle2) return GetQuadraticCurvePoint(a.position, a.globalHandle2, b.position, t);
    if (b.hasHandle1) return GetQuadraticCurvePoint(a.position, b.globalHandle1, b.position, t);
    return GetLinearPoint(a.position, b.position, t);
}

Vector3 BezierCurve::GetPoint(const BezierPoint* p1, const BezierPoint* p2, float t) {
    return Evaluate(Snapshot(p1), Snapshot(p2), t);
}

float BezierCurve::ApproximateLength(const Anchor& a, const Anchor& b, int res) {
    float total = 0;
    Vector3 last = a.position;
    // Starting at 1 and including res makes the last sample t = 1, so the chords reach the end
    // anchor. With res of zero or less the loop does not run and the length is 0.
    for (int i = 1; i <= res; ++i) {
        Vector3 p = Evaluate(a, b, static_cast<float>(i) / static_cast<float>(res));
        total += Vector3::Distance(p, last);
        last = p;
    }
    return total;
}

float BezierCurve::ApproximateLength(const BezierPoint* p1, const BezierPoint* p2, int res) {
    if (!p1 || !p2) return 0;
    return ApproximateLength(Snapshot(p1), Snapshot(p2), res);
}

// Measures again only after SetDirty. Code that edits points or resolution directly has to call
// SetDirty itself, since neither field does so.
float BezierCurve::length() {
    if (dirty_) {
        float total = 0;
        const size_t n = points.size();
        // Writing i + 1 < n rather than i < n - 1 keeps an empty list from wrapping the unsigned
        // size. Three anchors give two segments, plus one from the last back to the first when
        // closed; a null anchor makes its segments count as 0.
        for (size_t i = 0; i + 1 < n; ++i)
            total += ApproximateLength(points[i].Get(), points[i + 1].Get(), resolution);
        if (close_ && n > 0)
            total += ApproximateLength(points[n - 1].Get(), points[0].Get(), resolution);
        length_ = total;
        dirty_ = false;
    }
    return length_;
}

void BezierCurve::RefreshCache() {
    // Inside a LookupScope the stamps are trusted as they were when the scope opened.
    if (lookupScopes_ > 0 && cacheValid_) return;
    // Cheap check first: the same anchors with the same stamps give the same world data.
    bool valid = cacheValid_ && cacheKeys_.size() == points.size();
    for (size_t i = 0; valid && i < points.size(); ++i) {
        const BezierPoint* p = points[i].Get();
        const Key& k = cacheKeys_[i];
        // A null anchor fails this test, so a curve with a gap in its list is rebuilt at each
        // check.
        valid = p == k.point && p && p->GetTransform()->ChainStamp() == k.chainStamp &&
                p->Revision() == k.revision;
    }
    if (valid) return;
    cacheKeys_.clear();
    anchors_.clear();
    spans10_.clear();
    // A null anchor still gets an entry, which keeps the indices of cacheKeys_, anchors_ and
    // points aligned.
    for (const auto& ref : points) {
        const BezierPoint* p = ref.Get();
        cacheKeys_.push_back({p, p ? p->GetTransform()->ChainStamp() : 0, p ? p->Revision() : 0});
        anchors_.push_back(p ? Snapshot(p) : Anchor{});
    }
    for (size_t i = 0; i + 1 < anchors_.size(); ++i) {
        spans10_.push_back(points[i] && points[i + 1]
                               ? ApproximateLength(anchors_[i], anchors_[i + 1], 10)
                               : 0.0f);
    }
    // A length is never negative, so -1 matches no total and forces GetPointAt to rebuild starts_.
    // Without it, new spans with an unchanged total would be searched through the old starts.
    startsTotal_ = -1;
    cacheValid_ = true;
}

Vector3 BezierCurve::GetPointAt(float t) {
    if (points.empty()) return {};
    if (t <= 0) return points.front() ? points.front()->position() : Vector3{};
    if (t >= 1) return points.back() ? points.back()->position() : Vector3{};
    RefreshCache();
    const float total = length();
    // The total can change while the anchors' stamps do not, for example after a new resolution
    // and SetDirty, so it is compared separately from the cache keys.
    if (total != startsTotal_) {
        // starts_[i] is where segment i begins; the walk stops at the first segment whose
        // end (the next start, summed the same way) lies beyond t.
        starts_.assign(1, 0.0f);
        float s = 0;
        for (float span : spans10_) {
            s += span / total;
            starts_.push_back(s);
        }
        startsTotal_ = total;
    }
    // Finds the first segment end strictly beyond t. With spans 1 and 3 and a total of 4, starts_
    // is 0, 0.25, 1; t = 0.5 stops at index 2, so i = 1 and the local parameter is (0.5 - 0.25) /
    // 0.75 = 0.33. A zero-length span starts and ends at the same value and is never picked, so it
    // is never the divisor.
    const auto end = std::upper_bound(starts_.begin() + 1, starts_.end(), t);
    // Also the way out for a curve of one anchor, which has no spans to search.
    if (end == starts_.end()) return anchors_.back().position;
    const size_t i = static_cast<size_t>(end - starts_.begin()) - 1;
    return Evaluate(anchors_[i], anchors_[i + 1], (t - starts_[i]) / (spans10_[i] / total));
}

// The refresh must come before the count goes up: RefreshCache skips its check once the count is
// above zero, so the other order would keep a stale cache for the whole scope. A nested scope
// skips the check because the outer one made it.
BezierCurve::LookupScope::LookupScope(BezierCurve* curve) : curve_(curve) {
    if (!curve) return;
    curve->RefreshCache();
    ++curve->lookupScopes_;
}

BezierCurve::LookupScope::~LookupScope() {
    if (BezierCurve* c = curve_.Get()) --c->lookupScopes_;
}

Vector3 BezierCurve::GetPointAtUncached(float t) {
    if (points.empty()) return {};
    if (t <= 0) return points.front() ? points.front()->position() : Vector3{};
    if (t >= 1) return points.back() ? points.back()->position() : Vector3{};
    const float total = length();
    float s = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        float f = ApproximateLength(points[i].Get(), points[i + 1].Get(), 10) / total;
        // The strict comparison matches the upper_bound in GetPointAt: a t exactly on a boundary
        // belongs to the later segment.
        if (s + f > t) return GetPoint(points[i].Get(), points[i + 1].Get(), (t - s) / f);
        s += f;
    }
    return points.back() ? points.back()->position() : Vector3{};
}

}  // namespace tw
