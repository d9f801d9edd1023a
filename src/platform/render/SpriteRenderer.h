#pragma once
// Draws a sprite at its scene object's transform, in the world seen by the main camera.
// Colour = `color` x the material's colour. World renderers draw in order of
// `sortingOrder`, then in hierarchy order (scenes in load order, each depth first,
// parent before children); screen-space canvases draw over all of them.

#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace tw {

class SpriteRenderer final : public Component {
    TW_OBJECT(SpriteRenderer, Component)
public:
    SpriteRenderer() = default;

    // Designer-set.
    Ref<Sprite> sprite;
    Color color = Color::White();
    // Shared: every renderer given this material follows its changes.
    Ref<Material> material;
    int sortingOrder = 0;

    // The colour the sprite is drawn with.
    Color DrawColor() const;
    // World-space box around the transformed sprite (z size 0); an empty box at the
    // object's position without a sprite.
    Bounds GetBounds() const;
};

}  // namespace tw
