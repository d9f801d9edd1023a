#pragma once
// Turns the frame's touches and mouse into one list of pointer samples restricted to a
// screen panel, and hands it to subscribers through Manipulated, once per frame while
// there is activity and once more, empty, when it ends. Touch wins: the mouse is read
// only in a frame with no touch inside the panel.

#include "platform/core/Multicast.h"
#include "platform/scene/Component.h"
#include "ui/Pointer.h"

namespace tw {

class PointerManipulationReporterBase : public Component {
    TW_OBJECT(PointerManipulationReporterBase, Component)
public:
    // (sender: the reporter, the samples of this frame in order).
    Event<Object*, const PointerList&> Manipulated;

protected:
    PointerManipulationReporterBase() = default;

    // True when a screen point (pixels, z ignored) lies inside the panel.
    virtual bool IsPointInner(Vector3 point) = 0;
    // Raises Manipulated with this reporter as sender.
    virtual void OnManipulated(const PointerList& args);

    PointerList GetTouchList();
    PointerList GetMouseList();
    // The same into `out` (cleared first), so a frame reuses one list.
    void FillTouchList(PointerList& out);
    void FillMouseList(PointerList& out);

    void OnEnable() override;
    void Update() override;

    bool _wasLMBDown = false;
    bool _pointsCountEqualZero = true;
    Vector3 _lastMousePosition;

private:
    void RaiseEvent();

    PointerList _pointers;  // this frame's samples, kept for its capacity
};

}  // namespace tw
