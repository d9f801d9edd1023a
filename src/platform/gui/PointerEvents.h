#pragma once
// Pointer events on UI objects: the data every event carries and the handler
// interfaces. A component handles an event by implementing its interface beside its
// base class:
//
//     class Knob : public Component, public IPointerDownHandler, public IDragHandler {
//         void OnPointerDown(const PointerEventData& e) override;
//         void OnDrag(const PointerEventData& e) override;
//     };
//
// The event system (UIEventSystem) finds the topmost raycast target under a pointer and
// gives the event to the first object, from the hit object up through its ancestors,
// that has an enabled handler for it; every enabled handler component on that object
// gets it, in component order. Enter and exit go to every object of the chain that
// handles them. Positions are screen pixels with the origin at the bottom-left corner.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace tw {

class Canvas;
class Component;
class Entity;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct RaycastResult {
    Ref<Entity> entity;     // the object hit; none when nothing was
    Ref<Component> target;  // its raycast target (a UIImage, a UIText, ...)
    Ref<Canvas> canvas;     // the canvas it is drawn on
    Vector2 screenPosition;
    bool IsValid() const { return entity.Get() != nullptr; }
};

struct PointerEventData {
    // Touches: the finger id (0, 1, ...); the mouse: -1 left, -2 right, -3 middle.
    int pointerId = 0;
    PointerButton button = PointerButton::Left;  // touches are Left
    Vector2 position;                            // now
    Vector2 delta;                               // moved since the previous frame
    Vector2 pressPosition;                       // where it went down
    double pressTime = 0;  // real time since start-up when it went down, seconds
    // Clicks in a row on the same object, each less than 0.3 s after the one before.
    int clickCount = 0;
    double clickTime = 0;
    bool pressed = false;   // down now
    bool dragging = false;  // a drag began and has not ended
    // A click may still come: cleared when a drag that began on another object took
    // the pointer over.
    bool eligibleForClick = false;
    // Drags begin only after the pointer moved the event system's drag threshold;
    // a potential-drag handler may clear this to begin at once (sliders do).
    bool useDragThreshold = true;

    Ref<Entity> pointerEnter;     // the object under the pointer (the raycast hit)
    Ref<Entity> rawPointerPress;  // the object hit when it went down
    Ref<Entity> pointerPress;     // the object that got the down (or the click handler)
    Ref<Entity> pointerClick;     // the object that may get the click
    Ref<Entity> pointerDrag;      // the object that gets the drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<Entity>> hovered;  // objects entered, the hit first

    bool IsTouch() const { return pointerId >= 0; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
// Goes to the object that got the down, wherever the pointer is now.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// Up over the object that got the down (its first click handler up the chain).
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// At the down, on the object that would get the drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
// Selection: a down selects the first object up the chain that handles selection
// (controls do) and deselects the one before; a down on nothing deselects.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace tw
