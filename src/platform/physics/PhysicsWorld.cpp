/*
 * Keeps one Box2D world in step with the scene. Components register themselves in three lists, and
 * each fixed step first pushes their state into Box2D, then simulates, then lets the bodies take
 * the result back. The lists hold plain pointers that are not owned here, so a component must be
 * removed before it is destroyed. Point queries walk the collider list rather than the Box2D
 * world, and the static calls at the end forward to the current world if there is one.
 */
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/Time.h"

namespace tw {

PhysicsWorld* PhysicsWorld::current_ = nullptr;

namespace {

// Initialising this constant registers the factory as a side effect; its value carries no
// information.
const bool registered = [] {
    Engine::RegisterModuleFactory([](Engine& e) -> std::unique_ptr<EngineModule> {
        return std::make_unique<PhysicsWorld>(e);
    });
    return true;
}();

}  // namespace

// Destroying a body takes its fixtures and joints with it; their components forget them.
class PhysicsWorld::Listener final : public b2DestructionListener {
public:
    // The user data is null for a joint that no component claims, hence the test.
    void SayGoodbye(b2Joint* joint) override {
        if (auto* c = reinterpret_cast<SpringJoint2D*>(joint->GetUserData().pointer))
            c->ForgetJoint();
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (auto* c = reinterpret_cast<BoxCollider2D*>(fixture->GetUserData().pointer))
            c->ForgetFixture();
    }
};

PhysicsWorld::PhysicsWorld(Engine&)
    : listener_(std::make_unique<Listener>()),
      world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
    assert(!current_ && "one physics world per engine, one engine at a time");
    current_ = this;
    world_->SetDestructionListener(listener_.get());
    b2BodyDef ground;
    // A default b2BodyDef describes a static body at the origin.
    ground_ = world_->CreateBody(&ground);
}

PhysicsWorld::~PhysicsWorld() {
    // The world goes first, while the listener it points to still exists.
    world_.reset();
    if (current_ == this) current_ = nullptr;
}

Vector2 PhysicsWorld::GetGravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
    world_->SetGravity({gravity.x, gravity.y});
}

void PhysicsWorld::Add(Rigidbody2D* body) {
    // Adding twice keeps the first position, which matters because query results follow list
    // order.
    if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}
void PhysicsWorld::Remove(Rigidbody2D* body) {
    std::erase(bodies_, body);
}
void PhysicsWorld::Add(BoxCollider2D* collider) {
    if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end())
        colliders_.push_back(collider);
}
void PhysicsWorld::Remove(BoxCollider2D* collider) {
    std::erase(colliders_, collider);
}
void PhysicsWorld::Add(SpringJoint2D* joint) {
    if (std::find(joints_.begin(), joints_.end(), joint) == joints_.end()) joints_.push_back(joint);
}
void PhysicsWorld::Remove(SpringJoint2D* joint) {
    std::erase(joints_, joint);
}

void PhysicsWorld::Sync() {
    // Box2D forbids creating or destroying bodies, fixtures and joints while it is stepping.
    if (world_->IsLocked()) return;
    for (Rigidbody2D* b : bodies_)
        b->SyncBeforeStep();
    for (BoxCollider2D* c : colliders_)
        c->SyncBeforeStep();
    // Mass depends on the fixtures, so it waits until the colliders are in place; joints come last
    // because spring stiffness is derived from the masses.
    for (Rigidbody2D* b : bodies_)
        b->UpdateMass();
    for (SpringJoint2D* j : joints_)
        j->SyncBeforeStep();
}

void PhysicsWorld::FixedStepEnd() {
    Sync();
    world_->Step(Time::FixedDeltaTime(), velocityIterations, positionIterations);
    bool moving = false;
    for (Rigidbody2D* b : bodies_) {
        b->SyncAfterStep();
        // Kinematic bodies never fall asleep: they move only with a velocity.
        const bool still =
            b->IsKinematic() && b->GetVelocity() == Vector2{} && b->GetAngularVelocity() == 0;
        moving = moving || (b->IsAwake() && b->bodyType != RigidbodyType2D::Static && !still);
    }
    // Bodies in motion move their objects on every step; asleep, they wait for a touch.
    if (moving) {
        // Without these requests a moving body could stall when nothing else asks for frames.
        RequestNextFrame();
        RequestFixedSteps(1);
    }
}

std::vector<BoxCollider2D*> PhysicsWorld::OverlapPointAll(Vector2 point) {
    std::vector<BoxCollider2D*> hits;
    for (BoxCollider2D* c : colliders_) {
        if (c->OverlapPoint(point)) hits.push_back(c);
    }
    return hits;
}

BoxCollider2D* PhysicsWorld::OverlapPoint(Vector2 point) {
    // Walks backwards so the latest wins: if A, B and C were added in that order and A and B
    // contain the point, B is returned.
    for (auto it = colliders_.rbegin(); it != colliders_.rend(); ++it) {
        if ((*it)->OverlapPoint(point)) return *it;
    }
    return nullptr;
}

Vector2 Physics2D::Gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    // Zero here can mean either no world or gravity set to zero.
    return w ? w->GetGravity() : Vector2{};
}

void Physics2D::SetGravity(Vector2 gravity) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(gravity);
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 point) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapPoint(point) : nullptr;
}

}  // namespace tw
