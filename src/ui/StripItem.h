#pragma once
// The strip's item in the world: its width is its box collider's size x, and the
// pointer that goes down inside the collider (a finger, or the primary mouse button) is
// followed until it goes up: every frame it moves, OnDrag with its movement in pixels
// (and "OnDrag" in the engine log); down and up, OnPress(true) and OnPress(false).
// Positions are turned into world points with the main camera. A second pointer on the
// same item is ignored while one is followed; a touch that is cancelled counts as up.

#include "platform/core/Ref.h"
#include "ui/StripItemBase.h"

namespace tw {

class BoxCollider2D;

class StripItem : public StripItemBase {
    TW_OBJECT(StripItem, StripItemBase)
public:
    StripItem() = default;

    // Designer-set.
    Ref<tw::BoxCollider2D> BoxCollider2D;

    float Width() const override;

    // Whether a pointer is being followed.
    bool IsPressed() const { return _pointer != kNone; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    static constexpr int kNone = -100;
    static constexpr int kMouse = -1;
    bool Hits(Vector2 screen) const;

    int _pointer = kNone;
    Vector2 _lastMouse;
};

}  // namespace tw
