#pragma once
// The pieces of the figures demo scene (`tracewild --scene FiguresDemo`): a rigged
// figure that idles and jumps (tap or click it, or press J; it also jumps by itself),
// whose landing event flashes a lamp run by an animator (T flashes it too), a
// clip-animated star, and a spring-held box to drag with the mouse or a finger.
// Input is read directly (Input.h).

#include <vector>

#include "platform/clips/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace tw {

// Drives the figure and the lamp. Logs "FiguresDemo: jump", "FiguresDemo: landed".
class FiguresDemo final : public Component {
    TW_OBJECT(FiguresDemo, Component)
public:
    Ref<SkeletonAnimation> figure;
    Ref<Animator> lamp;
    float autoJumpSeconds = 4;  // idle this long, the figure jumps by itself; 0: never

    int Jumps() const { return jumps_; }
    int Landings() const { return landings_; }
    void Jump();

protected:
    void Start() override;
    void Update() override;

private:
    bool PressedOnFigure() const;
    int jumps_ = 0;
    int landings_ = 0;
    float idleFor_ = 0;
};

// On the lamp: the operation its flash clip calls. Logs "FiguresDemo: lamp flashed".
class FiguresDemoLamp final : public Component {
    TW_OBJECT(FiguresDemoLamp, Component)
public:
    int flashes = 0;
    void Flashed(int strength);
};

// Lets the mouse or a finger drag the Rigidbody2D of its object by its BoxCollider2D:
// kinematic while held, dynamic again on release, thrown with the pointer's speed.
class DragBody2D final : public Component {
    TW_OBJECT(DragBody2D, Component)
public:
    float maxThrowSpeed = 12;  // world units per second

    bool IsHeld() const { return held_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Release();
    bool held_ = false;
    int finger_ = -1;  // -1: the mouse
    Vector2 grabOffset_;
    Vector2 last_;
    Vector2 velocity_;
};

// Places `dots` evenly on the line from `from` to `to` after every frame.
class SpringLine final : public Component {
    TW_OBJECT(SpringLine, Component)
public:
    Ref<Transform> from;
    Ref<Transform> to;
    std::vector<Ref<Transform>> dots;

protected:
    void LateUpdate() override;
};

}  // namespace tw
