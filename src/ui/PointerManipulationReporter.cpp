/*
 * Gathers the pointer samples that fall inside a panel and passes them on once per frame.
 * RaiseEvent tries the touches first and the mouse second, then decides whether the list is worth
 * sending; both fillers ask the derived class's IsPointInner. Touches bring their own phase, while
 * mouse actions are derived from _wasLMBDown, which carries the press from one frame to the next.
 */
#include "ui/PointerManipulationReporter.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/gui/Canvas.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"

namespace tw {

TW_REGISTER_ENUM(PointerActionEnum, {"Down", 0}, {"Up", 1}, {"Move", 2})
TW_REGISTER_TYPE(PointerManipulationReporterBase) {}
TW_REGISTER_TYPE(PointerManipulationReporter) {}

void PointerManipulationReporterBase::OnEnable() {
    // A reporter that is enabled again starts as idle, so it does not send an empty list for
    // activity from before.
    _pointsCountEqualZero = true;
}

void PointerManipulationReporterBase::Update() {
    RaiseEvent();
}

void PointerManipulationReporterBase::OnManipulated(const PointerList& args) {
    Manipulated.Invoke(this, args);
}

void PointerManipulationReporterBase::RaiseEvent() {
    PointerList& list = _pointers;
    FillTouchList(list);
    if (list.empty()) FillMouseList(list);
    if (!list.empty()) {
        _pointsCountEqualZero = false;
        OnManipulated(list);
    } else if (!_pointsCountEqualZero) {
        // The empty list tells subscribers that the activity is over, and the flag then silences
        // idle frames. Down, Move, Up and two idle frames give four events, the last one empty.
        OnManipulated(list);
        _pointsCountEqualZero = true;
    }
}

PointerList PointerManipulationReporterBase::GetTouchList() {
    PointerList list;
    FillTouchList(list);
    return list;
}

PointerList PointerManipulationReporterBase::GetMouseList() {
    PointerList list;
    FillMouseList(list);
    return list;
}

void PointerManipulationReporterBase::FillTouchList(PointerList& list) {
    list.clear();
    for (const Touch& t : Input::Touches()) {
        Vector3 position{t.position.x, t.position.y, 0};
        // A touch outside is skipped whatever its phase, so no Up is made for it, unlike the mouse
        // below.
        if (!IsPointInner(position)) continue;
        PointerActionEnum action = PointerActionEnum::Move;
        switch (t.phase) {
            case TouchPhase::Began:
                action = PointerActionEnum::Down;
                break;
            case TouchPhase::Moved:
                action = PointerActionEnum::Move;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                action = PointerActionEnum::Up;
                break;
            default:
                action = PointerActionEnum::Move;
        }
        list.emplace_back(t.fingerId, action, position, t.deltaPosition);
    }
}

void PointerManipulationReporterBase::FillMouseList(PointerList& list) {
    list.clear();
    const bool held = Input::GetMouseButton(0);
    if (!held && !_wasLMBDown) return;
    Vector3 position = Input::MousePosition();
    position.z = 0;
    const bool inside = IsPointInner(position);
    // A press that began inside has its release reported here wherever the cursor is.
    if (!held && _wasLMBDown) {
        list.emplace_back(-1, PointerActionEnum::Up, position, Vector2{});
        _wasLMBDown = false;
        return;
    }
    if (held && _wasLMBDown && !inside) {
        // Dragging out of the panel ends the press.
        list.emplace_back(-1, PointerActionEnum::Up, position, Vector2{});
        // With the flag cleared and the point outside, neither branch below runs, so the frame
        // holds just this Up.
        _wasLMBDown = false;
    }
    // The button need not have gone down in this frame: a cursor dragged in with the button held
    // also starts with Down.
    if (held && !_wasLMBDown && inside) {
        list.emplace_back(-1, PointerActionEnum::Down, position, Vector2{});
        _lastMousePosition = position;
        _wasLMBDown = true;
    } else if (held && _wasLMBDown && inside) {
        // Going from (100, 50) to (103, 48) gives (3, -2). The Down branch stored the starting
        // point, so the first Move has something to measure from.
        Vector2 delta{position.x - _lastMousePosition.x, position.y - _lastMousePosition.y};
        list.emplace_back(-1, PointerActionEnum::Move, position, delta);
        _lastMousePosition = position;
    }
}

void PointerManipulationReporter::Start() {
    // Until this has run _rect is empty and IsPointInner rejects every point.
    _rect = GetEntity()->GetRectTransform();
    if (!_rect) Log::Error("Can not find drag and drop panel.", this);
}

bool PointerManipulationReporter::IsPointInner(Vector3 point) {
    return _rect && RectContainsScreenPoint(*_rect, {point.x, point.y}, nullptr);
}

}  // namespace tw
