#pragma once
// A component that draws itself into the world seen by the main camera, sorted together
// with the sprite renderers: by `sortingOrder`, then hierarchy order. Skeletal figures
// draw this way. A world graphic always draws in the world, even under a canvas.

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

class DrawList;
class Sprite;

class WorldGraphic : public Component {
    TW_OBJECT(WorldGraphic, Component)
public:
    int sortingOrder = 0;  // designer-set

    // Adds this graphic's quads to `list`. `worldToScreen` maps world units to screen
    // pixels (bottom-left origin); `screen` is the screen size in pixels, for culling.
    // Returns the number of quads added. Called in the render phase only.
    virtual int DrawWorld(DrawList& list, const Matrix4x4& worldToScreen, Vector2 screen) = 0;
};

// Adds `sprite` as one quad of `size` local units around the sprite's pivot, placed by
// `toScreen` (local units to screen pixels, bottom-left origin). Quads wholly off the
// `screen` rectangle, fully transparent ones and sprites without a texture are
// skipped; returns whether a quad was added.
bool AddSpriteQuad(DrawList& list, const Sprite& sprite, const Matrix4x4& toScreen, Vector2 size,
                   Color color, Vector2 screen);

}  // namespace tw
