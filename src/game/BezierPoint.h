#pragma once
// One anchor of a stroke curve, on its own scene object: its position is the object's
// world position; two optional tangent handles are offsets in the anchor's local frame.

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Vector.h"

namespace tw {

class BezierCurve;

enum class HandleStyle { Connected = 0, Broken = 1, None = 2 };
TW_DECLARE_ENUM(HandleStyle)

// True when a and b differ by the engine's vector inequality (squared distance of at
// least 1e-10).
inline bool VectorsDiffer(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() >= 1e-10f; }

class BezierPoint : public Component {
    TW_OBJECT(BezierPoint, Component)
public:
    Ref<BezierCurve> curve;
    HandleStyle handleStyle = HandleStyle::Connected;

    // World position of the anchor; zero without a transform.
    Vector3 position() const;
    void Setposition(Vector3 world);

    const Vector3& handle1() const { return handle1_; }
    const Vector3& handle2() const { return handle2_; }
    // A new value is stored, mirrored to the other handle when Connected, turns None into
    // Broken, and marks the curve dirty; the same value again changes nothing.
    void Sethandle1(Vector3 value);
    void Sethandle2(Vector3 value);

    Vector3 globalHandle1() const;
    Vector3 globalHandle2() const;
    void SetglobalHandle1(Vector3 world);
    void SetglobalHandle2(Vector3 world);

    // Bumped on every handle change (curves key their caches on it).
    uint64_t Revision() const { return revision_; }

protected:
    void Update() override;

private:
    friend struct TypeRegistrar<BezierPoint>;
    void MarkCurveDirty();
    Vector3 handle1_;
    Vector3 handle2_;
    Vector3 lastPosition_;
    uint64_t revision_ = 0;
};

}  // namespace tw
