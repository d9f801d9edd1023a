#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the
// hierarchy operations. World values are computed from the chain of parents on demand.
// Units: world units; angles in degrees; rotation as a quaternion.

#include <string_view>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

class Transform : public Component {
    TW_OBJECT(Transform, Component)
public:
    Transform() = default;

    // Local values.
    Vector3 GetLocalPosition() const;
    void SetLocalPosition(Vector3 p);
    const Quaternion& GetLocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Touch();
    }
    Vector3 GetLocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }
    Vector3 GetLocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    // World values; setting converts through the parent.
    Vector3 GetPosition() const;
    void SetPosition(Vector3 p);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    // Product of the scales up the chain (exact without rotation or skew).
    Vector3 GetLossyScale() const;

    Matrix4x4 LocalMatrix() const;
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint(p); }
    Vector3 TransformDirection(Vector3 d) const { return GetRotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return GetRotation().Inverse() * d; }
    Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const {
        return WorldToLocalMatrix().MultiplyVector(v);
    }

    void Translate(Vector3 delta) { SetPosition(GetPosition() + delta); }
    void Rotate(Vector3 eulerDeg) {
        SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDeg));
    }

    // Hierarchy.
    Transform* GetParent() const;
    // Keeps the world position, rotation and scale when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const;
    Transform* GetChild(size_t index) const;
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* GetRoot() const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    bool IsRect() const { return isRect_; }

    // Change stamps: every change of local values or parent takes a new process-wide
    // stamp. The largest stamp up the chain of parents changes whenever the world
    // placement may have changed, so callers can cache world-space results cheaply.
    uint64_t Stamp() const { return stamp_; }
    uint64_t ChainStamp() const;
    void Touch() { stamp_ = ++stampCounter_; }

protected:
    explicit Transform(bool rect) : isRect_(rect) {}
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};

private:
    bool isRect_ = false;
    uint64_t stamp_ = 0;
    static inline uint64_t stampCounter_ = 0;
};

}  // namespace tw
