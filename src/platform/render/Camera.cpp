/*
 * Converts between world units and screen pixels and picks the main camera. Both point conversions
 * go through WorldToScreenMatrix, one of them by its inverse, so they stay consistent with what
 * the renderer draws. Enabled cameras are listed in the display module, where Main searches.
 */
#include "platform/render/Camera.h"

#include "platform/core/TypeBuilder.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Screen.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(Camera) {
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("backgroundColor", &Camera::backgroundColor);
    type.Field("depth", &Camera::depth);
}

Camera* Camera::Main() {
    DisplayModule* d = DisplayModule::Current();
    if (!d) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : d->Cameras()) {
        if (!best || c->depth > best->depth ||
            (c->depth == best->depth && c->CreationOrder() < best->CreationOrder())) {
            best = c;
        }
    }
    return best;
}

float Camera::GetAspect() const {
    if (aspect_ > 0) return aspect_;
    const int h = Screen::Height();
    // A screen without height counts as square, which avoids a division by zero.
    return h > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(h) : 1.0f;
}

void Camera::SetAspect(float aspect) {
    aspect_ = aspect > 0 ? aspect : 0;
}
void Camera::ResetAspect() {
    aspect_ = 0;
}

Matrix4x4 Camera::WorldToScreenMatrix() const {
    const Transform* t = GetTransform();
    // The inverse of the camera's pose, built with unit scale so that the transform's scale has no
    // effect.
    Matrix4x4 view =
        t ? Matrix4x4::TRS(t->GetPosition(), t->GetRotation(), Vector3::One()).Inverse()
          : Matrix4x4::Identity();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // A size of 0 would divide by zero below.
    const float halfHeight = orthographicSize != 0 ? orthographicSize : 1e-6f;
    Matrix4x4 toPixels;
    // On a 1920 x 1080 screen with size 5, both axes get 108 pixels per unit. The camera's centre
    // lands at (960, 540), and a point one unit above it at y = 648.
    toPixels.m[0][0] = w / (2.0f * halfHeight * GetAspect());
    toPixels.m[1][1] = h / (2.0f * halfHeight);
    toPixels.m[3][0] = w * 0.5f;
    toPixels.m[3][1] = h * 0.5f;
    return toPixels * view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToScreenMatrix().MultiplyPoint(world);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return WorldToScreenMatrix().Inverse().MultiplyPoint(screen);
}

void Camera::OnEnable() {
    if (DisplayModule* d = DisplayModule::Current()) d->AddCamera(this);
}

void Camera::OnDisable() {
    if (DisplayModule* d = DisplayModule::Current()) d->RemoveCamera(this);
}

}  // namespace tw
