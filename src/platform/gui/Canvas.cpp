/*
 * Keeps a root canvas fitted to the screen and tests screen points against rects. FitToScreen does
 * the placing; enabling, a resize and a new scale factor call it directly, while LateUpdate calls
 * it only when the rect has drifted. Nested canvases are left to their parent's layout.
 */
#include "platform/gui/Canvas.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/RectTransform.h"

namespace tw {

TW_REGISTER_TYPE(Canvas) {
    type.Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::SetScaleFactor(float factor) {
    // The factor is a divisor in FitToScreen, so it must stay above zero.
    scaleFactor_ = factor > 0 ? factor : 1.0f;
    FitToScreen();
}

// The search starts at the parent, so the canvas's own state does not matter. Disabled canvases
// above are passed over, which makes a canvas under only disabled ones a root.
bool Canvas::IsRootCanvas() const {
    for (Entity* e = GetEntity() ? GetEntity()->GetParent() : nullptr; e; e = e->GetParent()) {
        for (Canvas* c : e->GetComponents<Canvas>()) {
            if (c->IsActiveAndEnabled()) return false;
        }
    }
    return true;
}

void Canvas::FitToScreen() {
    Entity* e = GetEntity();
    // Remembered so that LateUpdate need not climb the ancestors each frame; it is only brought up
    // to date by the next fitting.
    root_ = e && IsRootCanvas();
    if (!root_) return;
    RectTransform* rect = e->GetRectTransform();
    if (!rect) {
        // Fitting can be repeated many times, so the error is logged once per canvas.
        if (!warned_)
            Log::Error("Canvas on '" + GetName() +
                           "' needs a rect transform; make its object with rect: true",
                       this);
        warned_ = true;
        return;
    }
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // The world position is the screen centre; set it through the parent chain so a
    // canvas under a plain object still lands on the screen.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    // Size times scale gives the screen again: at 1920 x 1080 with factor 1.5 the rect is 1280 x
    // 720 units, scaled by 1.5, centred on (960, 540).
    rect->SetSizeDelta({w / scaleFactor_, h / scaleFactor_});
    rect->SetLocalScale({scaleFactor_, scaleFactor_, 1});
    rect->SetLocalRotation(Quaternion::Identity());
    rect->SetPosition({w * 0.5f, h * 0.5f, 0});
}

void Canvas::OnEnable() {
    if (DisplayModule* d = DisplayModule::Current()) d->AddScreenSizeListener(this);
    FitToScreen();
}

void Canvas::LateUpdate() {
    if (!root_) return;
    const RectTransform* rect = GetEntity()->GetRectTransform();
    if (!rect) return;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const Vector3 scale = rect->GetLocalScale();
    const Vector3 at = rect->GetPosition();
    // The scale is compared exactly because it is stored as it was set; the position is computed
    // through the parents, so rounding up to 0.01 pixel is allowed. Size and rotation are not
    // compared.
    const bool fitted = scale.x == scaleFactor_ && scale.y == scaleFactor_ &&
                        std::abs(at.x - w * 0.5f) < 0.01f && std::abs(at.y - h * 0.5f) < 0.01f;
    if (!fitted) FitToScreen();
}

void Canvas::OnDisable() {
    if (DisplayModule* d = DisplayModule::Current()) d->RemoveScreenSizeListener(this);
}

bool RectContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    Vector3 world = camera ? camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0})
                           : Vector3{screenPoint.x, screenPoint.y, 0};
    // Through the rect's plane: drop the depth, keep x and y.
    Matrix4x4 toLocal = rect.WorldToLocalMatrix();
    // The depth comes from the rect itself, so the camera's depth for the point has no influence
    // on the result.
    Vector3 local = toLocal.MultiplyPoint({world.x, world.y, rect.GetPosition().z});
    return rect.GetRect().Contains({local.x, local.y});
}

}  // namespace tw
