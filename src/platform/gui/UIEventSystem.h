#pragma once
// Pointer events for screen-space UI, driven by touches and the mouse (see
// PointerEvents.h for the events and their data).
//
// Every engine has one (an engine module). Each frame, right after the frame's input
// is read (phase 1, before any Update), it:
//   1. lets canvas scalers follow a changed screen size;
//   2. for each touch (several at once, each its own pointer) and then the mouse:
//      raycasts its position, sends exit / enter as the object under it changes, down
//      when it goes down, begin-drag once it has moved `dragThreshold` pixels from where
//      it went down (or at once when a potential-drag handler turned the threshold
//      off), drag while it moves, and on release up, click (when the release is over
//      the object that got the down), end-drag, and for touches exit.
// When a drag begins on an object other than the one that got the down, that one gets
// its up at once and no click. A cancelled touch gets up and end-drag but no click.
// The mouse takes part once it has moved or been pressed (a headless run that only
// touches never hovers anything with it); it hovers whenever it moves.
//
// Raycasts: every raycast target (IRaycastTarget, e.g. UIImage, UIText) with its switch
// on, on an active root canvas, in drawing order (canvases by sorting order then
// hierarchy order, graphics in hierarchy order); the last drawn that contains the
// point wins, unless a canvas group above it does not block raycasts or a raycast
// filter on it or an ancestor turns the point down. A frame's events see the UI as it
// was when the frame's event processing began (objects made by a handler can be hit
// from the next frame on).

#include <map>
#include <vector>

#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/display/Input.h"
#include "platform/gui/PointerEvents.h"
#include "platform/math/Matrix4x4.h"
#include "platform/scene/EngineModule.h"

namespace tw {

class Canvas;
class Component;
class Engine;
class Entity;
class IRaycastTarget;
class TypeInfo;

class UIEventSystem final : public EngineModule {
public:
    explicit UIEventSystem(Engine& engine);
    ~UIEventSystem() override;
    UIEventSystem(const UIEventSystem&) = delete;
    UIEventSystem& operator=(const UIEventSystem&) = delete;

    // The current engine's, or none without an engine.
    static UIEventSystem* Current() { return current_; }

    // Screen pixels a pointer moves before a drag begins.
    float dragThreshold = 10;
    // False: no pointer events at all (raycasts still answer).
    bool sendPointerEvents = true;

    // The topmost target at a screen point (pixels, bottom-left origin); invalid when
    // nothing is hit. Looks at the UI as it is now.
    RaycastResult Raycast(Vector2 screenPoint);
    // Every target hit at the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    // The state of a pointer that is down or hovering, or none.
    const PointerEventData* GetPointer(int pointerId) const;
    // Whether that pointer is over a raycast target now.
    bool IsPointerOverUI(int pointerId) const;

    Entity* GetSelected() const { return selected_.Get(); }
    // Deselects the old object and selects `entity` (its select handlers); none clears.
    void SetSelected(Entity* entity);

    // One frame's processing (the display module calls it after reading input).
    void Process();

private:
    struct Candidate {
        IRaycastTarget* target;
        Component* component;
        Entity* entity;
        // UI graphics are hit only inside their rectangle: its screen corners, tested
        // before the target's own (exact, slower) test.
        bool bounded;
        Vector2 quad[4];
    };
    struct ClickMemory {
        Ref<Entity> object;
        double time = -1;
        int count = 0;
    };
    struct CanvasTargets {
        Canvas* canvas;
        int sequence;
        std::vector<Candidate> targets;
    };

    void Collect();
    void ClearCanvases();
    void CollectFrom(Entity* e, int canvasIndex, bool blocked, const Matrix4x4& parentWorld);
    IRaycastTarget* TargetOf(Component* c);
    void HitAll(Vector2 point, std::vector<RaycastResult>* all, RaycastResult* top);
    RaycastResult CurrentRaycast(Vector2 point);

    PointerEventData& Pointer(int id, PointerButton button);
    // Removes a pointer, keeping its entry for the next one; the iterator after it.
    std::map<int, PointerEventData>::iterator DropPointer(
        std::map<int, PointerEventData>::iterator it);
    void ProcessTouches();
    void ProcessMouse();
    void Hover(PointerEventData& d, Entity* hit);
    void Press(PointerEventData& d);
    void DragStep(PointerEventData& d);
    void Release(PointerEventData& d, bool cancelled);

    static UIEventSystem* current_;
    Engine& engine_;
    std::vector<CanvasTargets> canvases_;
    std::vector<std::vector<Candidate>> spareTargets_;       // emptied lists, reused
    std::vector<Touch> touches_;                             // ProcessTouches' copy
    std::unordered_map<const TypeInfo*, bool> targetTypes_;  // does the type hit?
    int sequence_ = 0;
    bool collected_ = false;  // canvases_ holds this frame's snapshot
    std::map<int, PointerEventData> pointers_;
    // Entries of lifted touches, kept for the next press: a touch allocates nothing.
    std::vector<std::map<int, PointerEventData>::node_type> sparePointers_;
    std::map<int, ClickMemory> clicks_;  // per pointer id, kept across presses
    bool mouseSeen_ = false;
    Vector2 lastMouse_;
    Ref<Entity> selected_;
    bool selecting_ = false;
};

}  // namespace tw
