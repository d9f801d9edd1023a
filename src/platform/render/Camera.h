#pragma once
// An orthographic camera: it looks down the z axis from its transform's position and
// shows `orthographicSize` world units above and below its centre; the width follows
// from the aspect (the screen's width / height unless set). Its z rotation turns the
// view; scale is ignored.
//
// The main camera draws the world: the enabled camera with the highest `depth`, the
// earliest made among equals. Other cameras only answer conversions.
// Screen points are pixels with the origin at the bottom-left corner.

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

class Camera final : public Component {
    TW_OBJECT(Camera, Component)
public:
    Camera() = default;

    // Designer-set.
    float orthographicSize = 5.0f;  // half the visible height, world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;

    static Camera* Main();

    float GetAspect() const;
    void SetAspect(float aspect);  // fixed until ResetAspect
    void ResetAspect();

    // z: the world point's distance in front of the camera (world z - camera z).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // z: the distance in front of the camera to place the point at.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // World to screen pixels (bottom-left origin), for the renderer.
    Matrix4x4 WorldToScreenMatrix() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float aspect_ = 0;  // 0: the screen's
};

}  // namespace tw
