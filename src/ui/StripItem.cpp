/*
 * Follows one pointer from press to release on an item's collider and reports it through OnPress
 * and OnDrag. While _pointer is kNone, Update looks for a new press that hits the collider. Once a
 * finger or the mouse is taken, only that one is followed, even outside the collider, until it
 * lifts. OnDisable ends a press that is still held, so a pressed item does not stay pressed.
 */
#include "ui/StripItem.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"

namespace tw {

TW_REGISTER_TYPE(StripItem) {
    type.Field("BoxCollider2D", &StripItem::BoxCollider2D);
}

float StripItem::Width() const {
    return BoxCollider2D ? BoxCollider2D->size.x : 0.0f;
}

bool StripItem::Hits(Vector2 screen) const {
    const Camera* camera = Camera::Main();
    if (!camera || !BoxCollider2D || !BoxCollider2D->IsActiveAndEnabled()) return false;
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return BoxCollider2D->OverlapPoint({world.x, world.y});
}

void StripItem::Update() {
    if (_pointer == kNone) {
        for (const Touch& t : Input::Touches()) {
            if (t.phase == TouchPhase::Began && Hits(t.position)) {
                _pointer = t.fingerId;
                OnPress(true);
                return;
            }
        }
        // The mouse counts only while there are no touches, so a touch that is also reported as a
        // mouse press is not taken as the mouse.
        if (Input::TouchCount() == 0 && Input::GetMouseButtonDown(0)) {
            const Vector3 m = Input::MousePosition();
            if (Hits({m.x, m.y})) {
                _pointer = kMouse;
                // The start point for the first delta; without it the first drag would jump from
                // an old position.
                _lastMouse = {m.x, m.y};
                OnPress(true);
            }
        }
        return;
    }
    if (_pointer == kMouse) {
        const Vector3 m = Input::MousePosition();
        // Movement since the last frame: from (100, 50) to (104, 47) gives (4, -3).
        const Vector2 delta{m.x - _lastMouse.x, m.y - _lastMouse.y};
        _lastMouse = {m.x, m.y};
        if (delta.x != 0 || delta.y != 0) {
            Log::Info("OnDrag", this);
            OnDrag(delta);
        }
        if (!Input::GetMouseButton(0)) {
            // Cleared before the call, so if OnPress(false) leads to the item being disabled,
            // OnDisable finds nothing held and sends no second release.
            _pointer = kNone;
            OnPress(false);
        }
        return;
    }
    for (const Touch& t : Input::Touches()) {
        if (t.fingerId != _pointer) continue;
        if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) {
            Log::Info("OnDrag", this);
            OnDrag(t.deltaPosition);
        }
        // Checked after the drag, so movement in the finger's last frame is still reported before
        // the release.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            _pointer = kNone;
            OnPress(false);
        }
        return;
    }
    // The finger is gone without an end we saw (a lost frame): it is up.
    _pointer = kNone;
    OnPress(false);
}

void StripItem::OnDisable() {
    if (_pointer == kNone) return;
    _pointer = kNone;
    OnPress(false);
}

}  // namespace tw
