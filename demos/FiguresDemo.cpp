/*
 * Animates a figure that jumps and flashes a lamp, lets a physics body be dragged and thrown, and
 * strings dots between two transforms. Presses and key strokes are polled once per frame;
 * PressThisFrame and ToWorld serve both the figure and the drag, and neither consumes a press, so
 * one press can start a jump and a drag where the two overlap. A jump runs as a loop through the
 * skeleton's events: Jump starts the clip, its "land" event triggers the lamp, and its completion
 * brings back the idle clip, which permits the next jump.
 */
#include "demos/FiguresDemo.h"

#include <algorithm>

#include "platform/clips/AnimationEvents.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Time.h"

namespace tw {

TW_REGISTER_TYPE(FiguresDemo) {
    type.Field("figure", &FiguresDemo::figure);
    type.Field("lamp", &FiguresDemo::lamp);
    type.Field("autoJumpSeconds", &FiguresDemo::autoJumpSeconds);
}
TW_REGISTER_TYPE(FiguresDemoLamp) {}
TW_REGISTER_TYPE(DragBody2D) {
    type.Field("maxThrowSpeed", &DragBody2D::maxThrowSpeed);
}
TW_REGISTER_TYPE(SpringLine) {
    type.Field("from", &SpringLine::from);
    type.Field("to", &SpringLine::to);
    type.Field("dots", &SpringLine::dots);
}

namespace {

// The constant exists only for its initialiser, which registers the handler during static
// initialisation.
const bool operations = [] {
    AnimationEvents::Register("Flashed", &FiguresDemoLamp::Flashed);
    return true;
}();

// Where a screen point (pixels) is in the world, by the main camera.
bool ToWorld(Vector2 screen, Vector2& world) {
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    world = camera->ScreenToWorldPoint({screen.x, screen.y, 10}).XY();
    return true;
}

// This frame's press: a touch that began, or the primary mouse button going down.
bool PressThisFrame(Vector2& screen, int& finger) {
    // Touches are looked at before the mouse, so a touch wins when both begin in one frame.
    // Without a press the output arguments stay as they were.
    for (const Touch& t : Input::Touches()) {
        if (t.phase == TouchPhase::Began) {
            screen = t.position;
            finger = t.fingerId;
            return true;
        }
    }
    if (Input::GetMouseButtonDown(0)) {
        screen = Input::MousePosition().XY();
        finger = -1;
        return true;
    }
    return false;
}

}  // namespace

// ---- the figure and the lamp ----

void FiguresDemo::Start() {
    SkeletonAnimation* f = figure.Get();
    if (!f) {
        Log::Warning("FiguresDemo: no figure set", this);
        return;
    }
    // Jump refuses to start while "jump" is the current animation, so this return to the looping
    // idle is what makes another jump possible.
    f->GetAnimationState().Complete.Add(this, [this](int, const std::string& name) {
        if (name != "jump") return;
        if (SkeletonAnimation* fig = figure.Get())
            fig->GetAnimationState().SetAnimation(0, "idle", true);
    });
    f->GetAnimationState().EventTriggered.Add(this, [this](const SkeletonEvent& e) {
        if (e.name != "land") return;
        ++landings_;
        Log::Info("FiguresDemo: landed");
        if (Animator* a = lamp.Get()) a->SetTrigger("Flash");
    });
}

void FiguresDemo::Jump() {
    SkeletonAnimation* f = figure.Get();
    // A press in mid-jump is dropped, not queued, so jumps_ counts only jumps that really started.
    if (!f || f->GetAnimationName() == "jump") return;
    f->GetAnimationState().SetAnimation(0, "jump", false);
    ++jumps_;
    // Any jump restarts the wait, so an automatic one does not follow right after a manual one.
    idleFor_ = 0;
    Log::Info("FiguresDemo: jump");
}

bool FiguresDemo::PressedOnFigure() const {
    Vector2 screen, world;
    int finger = 0;
    SkeletonAnimation* f = figure.Get();
    if (!f || !PressThisFrame(screen, finger) || !ToWorld(screen, world)) return false;
    // The test uses the bounding box, edges included, so a press in an empty corner around the
    // figure counts as well.
    const Bounds b = f->GetBounds();
    return world.x >= b.Min().x && world.x <= b.Max().x && world.y >= b.Min().y &&
           world.y <= b.Max().y;
}

void FiguresDemo::Update() {
    if (Input::GetKeyDown(KeyCode::J) || Input::GetKeyDown(KeyCode::Space) || PressedOnFigure())
        Jump();
    if (Input::GetKeyDown(KeyCode::T)) {
        if (Animator* a = lamp.Get()) a->SetTrigger("Flash");
    }
    SkeletonAnimation* f = figure.Get();
    // The idle time stands still during a jump. With autoJumpSeconds at 4 and frames of 0.5 s, the
    // eighth idle frame reaches 4 and jumps.
    if (!f || autoJumpSeconds <= 0 || f->GetAnimationName() == "jump") return;
    idleFor_ += Time::DeltaTime();
    if (idleFor_ >= autoJumpSeconds) Jump();
}

void FiguresDemoLamp::Flashed(int strength) {
    ++flashes;
    Log::Info("FiguresDemo: lamp flashed (" + std::to_string(strength) + ")");
}

// ---- dragging ----

void DragBody2D::Update() {
    auto* body = GetComponent<Rigidbody2D>();
    auto* box = GetComponent<BoxCollider2D>();
    if (!body || !box) return;
    if (!held_) {
        Vector2 screen, world;
        int finger = -1;
        if (!PressThisFrame(screen, finger) || !ToWorld(screen, world) || !box->OverlapPoint(world))
            return;
        held_ = true;
        finger_ = finger;
        // While held, the transform is set from the pointer; a dynamic body would also be moved by
        // the simulation.
        body->SetIsKinematic(true);
        const Vector3 p = GetTransform()->GetPosition();
        // Keeps the grabbed spot under the pointer. A body at (3, 2) pressed at (2.5, 2.25) gets
        // the offset (0.5, -0.25); with the pointer at (4, 4) it goes to (4.5, 3.75).
        grabOffset_ = p.XY() - world;
        last_ = p.XY();
        // Clears the last throw, so a press let go without moving does not repeat it.
        velocity_ = {};
        return;
    }
    // Where the pointer is now, and whether it let go.
    Vector2 screen;
    bool released = false;
    if (finger_ < 0) {
        screen = Input::MousePosition().XY();
        released = !Input::GetMouseButton(0);
    } else {
        // A finger that is no longer in the list counts as lifted; otherwise the body would stay
        // held.
        released = true;
        for (const Touch& t : Input::Touches()) {
            if (t.fingerId != finger_) continue;
            screen = t.position;
            released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
        }
    }
    Vector2 world;
    if (!released && ToWorld(screen, world)) {
        const Vector2 target = world + grabOffset_;
        const float dt = Time::DeltaTime();
        // A frame of zero length keeps the previous velocity instead of dividing by zero.
        if (dt > 0) velocity_ = (target - last_) / dt;
        last_ = target;
        const float z = GetTransform()->GetPosition().z;
        GetTransform()->SetPosition({target.x, target.y, z});
    }
    if (released) Release();
}

void DragBody2D::Release() {
    // Both Update and OnDisable come here, so a body that is not held must be left alone.
    if (!held_) return;
    held_ = false;
    auto* body = GetComponent<Rigidbody2D>();
    if (!body) return;
    body->SetIsKinematic(false);
    const float speed = velocity_.Magnitude();
    // Caps the speed and keeps the direction: (9, 12) has speed 15, so a limit of 12 scales it by
    // 0.8 to (7.2, 9.6).
    body->SetVelocity(speed > maxThrowSpeed ? velocity_ * (maxThrowSpeed / speed) : velocity_);
}

void DragBody2D::OnDisable() {
    // Update does not run while disabled, so a held body would otherwise stay kinematic.
    Release();
}

// ---- the spring's line ----

void SpringLine::LateUpdate() {
    const Transform* a = from.Get();
    const Transform* b = to.Get();
    if (!a || !b) return;
    const Vector3 p = a->GetPosition(), q = b->GetPosition();
    const size_t n = dots.size();
    for (size_t i = 0; i < n; ++i) {
        if (Transform* d = dots[i].Get()) {
            // Leaves out both ends: three dots sit at 0.25, 0.5 and 0.75. An unset dot still
            // counts in n and leaves a gap.
            const float t = static_cast<float>(i + 1) / static_cast<float>(n + 1);
            d->SetPosition({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, d->GetPosition().z});
        }
    }
}

}  // namespace tw
