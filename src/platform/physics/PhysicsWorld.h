#pragma once
// The 2D physics of an engine, on Box2D: one world with gravity, stepped at the end of
// every fixed step (EngineModule::FixedStepEnd), after FixedUpdate and the fixed-step
// routines. World units are Box2D's metres; masses are in kilograms, forces in
// newtons, angles in degrees at this interface.
//
// Each step:
//   1. bodies take the designer settings of their Rigidbody2D; a body whose transform
//      was moved since the last step (by code, a parent, an animation) is placed there
//      (a teleport: velocities are kept);
//   2. box colliders and spring joints follow their settings, objects and bodies;
//   3. the world steps by the fixed step;
//   4. bodies that moved write their new position (x, y; z is kept) and their rotation
//      about z into their transforms.
// Nothing is interpolated between steps. Every engine has one (made with the engine).

#include <memory>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/EngineModule.h"

class b2Body;
class b2World;

namespace tw {

class BoxCollider2D;
class Engine;
class Rigidbody2D;
class SpringJoint2D;

class PhysicsWorld final : public EngineModule {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's physics, or none without an engine.
    static PhysicsWorld* Current() { return current_; }

    Vector2 GetGravity() const;
    void SetGravity(Vector2 gravity);  // default (0, -9.81)
    int velocityIterations = 8;
    int positionIterations = 3;

    // Brings the physics up to date with the scene, as a step does before simulating
    // (steps 1 and 2 above). Queries call it.
    void Sync();
    // The enabled box colliders that contain `point` (world units), in the order they
    // were enabled; none-empty list or empty.
    std::vector<BoxCollider2D*> OverlapPointAll(Vector2 point);
    // The last enabled box collider containing `point`, or none.
    BoxCollider2D* OverlapPoint(Vector2 point);

    void FixedStepEnd() override;

    // Registration (the components call these while enabled).
    void Add(Rigidbody2D* body);
    void Remove(Rigidbody2D* body);
    void Add(BoxCollider2D* collider);
    void Remove(BoxCollider2D* collider);
    void Add(SpringJoint2D* joint);
    void Remove(SpringJoint2D* joint);
    b2World* World() { return world_.get(); }
    // A static body at the origin that joints without a body use.
    b2Body* Ground() { return ground_; }

private:
    class Listener;
    static PhysicsWorld* current_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<BoxCollider2D*> colliders_;
    std::vector<SpringJoint2D*> joints_;
};

// The current engine's physics, by static calls.
class Physics2D {
public:
    static Vector2 Gravity();
    static void SetGravity(Vector2 gravity);
    static BoxCollider2D* OverlapPoint(Vector2 point);
};

}  // namespace tw
