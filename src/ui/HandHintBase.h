#pragma once
// The base of the hand hints: an animated hand on a designer-made template that shows a
// gesture (a tap, a drag, a swipe). The component sits on the animator's object; it
// moves its parent (the hand's container) and tells the animator which state to play.
// The clips call back through animation events at their fixed moments.
//
// Positions: with IsLocalPosition they are local positions of the container, else world
// positions (on a canvas, screen pixels). InitObject, when set, gives InitPosition from
// its world position at each Play; every frame the positions are refreshed only when the
// referenced object has been replaced by another one (a moving object is followed only
// through Play). A hint stops itself when it is disabled.
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

class Animator;
class Entity;
class Transform;

class HandHintBase : public Component {
    TW_OBJECT(HandHintBase, Component)
public:
    // The first animator on this object or below it, looked up on creation.
    Ref<tw::Animator> Animator;
    // Designer-set.
    Ref<Entity> InitObject;
    Vector2 InitPosition;
    bool IsLocalPosition = false;

    bool IsAnimating() const { return _isAnimating; }
    virtual void Play() = 0;
    virtual void Stop() = 0;

    // The container the hint moves: the parent of this object (this object without one).
    Transform* Container() const;

protected:
    HandHintBase() = default;
    void OnCreate() override;
    void Update() override;
    void OnDisable() override;

    // `target`'s local position (IsLocalPosition) or world position becomes (x, y, 0).
    void UpdatePosition(Transform* target, Vector2 value) const;
    void UpdateInitPosition();
    // Refreshes the positions whose objects were replaced since the last refresh.
    virtual void RefreshReplacedObjects();
    static Vector2 WorldXY(const Entity* object);

    bool _isAnimating = false;
    Ref<Entity> _initObject;
};

}  // namespace tw
