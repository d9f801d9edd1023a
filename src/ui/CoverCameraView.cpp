/*
 * Keeps a sprite scaled so that it covers the main camera's orthographic view, never going below
 * MinScale. Update recomputes the scale each time, so changes of camera size, aspect or sprite are
 * followed.
 */
#include "ui/CoverCameraView.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "ui/Stretch.h"

namespace tw {

TW_REGISTER_TYPE(CoverCameraView) {
    type.Field("MinScale", &CoverCameraView::MinScale);
}

void CoverCameraView::OnCreate() {
    // Zero or less means the x scale set in the scene is the minimum; it has to be read before
    // Update overwrites it.
    if (MinScale <= 0) MinScale = GetTransform()->GetLocalScale().x;
}

float CoverCameraView::CoverScale() const {
    const Camera* camera = Camera::Main();
    const auto* renderer = GetEntity()->GetComponent<SpriteRenderer>();
    const Sprite* sprite = renderer ? renderer->sprite.Get() : nullptr;
    if (!camera || !sprite) return MinScale;
    // orthographicSize is half the view height: 5 with an aspect of 1.5 gives a view of 15 by 10.
    const float height = 2 * camera->orthographicSize;
    const Vector2 view{height * camera->GetAspect(), height};
    return std::max(MinScale, Stretch::FindScaleCoefficientUniformToFill(view, sprite->GetSize()));
}

void CoverCameraView::Update() {
    const auto* renderer = GetEntity()->GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->sprite || !Camera::Main()) return;
    const float scale = CoverScale();
    Transform* transform = GetTransform();
    const Vector3 now = transform->GetLocalScale();
    if (now.x != scale || now.y != scale) transform->SetLocalScale({scale, scale, now.z});
}

}  // namespace tw
