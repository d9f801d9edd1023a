#pragma once
// Settings for a whole subtree of UI: its opacity, whether its controls react, and
// whether it catches pointer events. Groups multiply down the tree: an object's alpha
// is the product of every group on it and above it, it is interactable only when every
// group allows it, and raycasts pass through it when any group does not block them.
// A group with ignoreParentGroups stops the walk: the groups above it do not count.

#include "platform/scene/Component.h"

namespace tw {

class Entity;

class CanvasGroup final : public Component {
    TW_OBJECT(CanvasGroup, Component)
public:
    CanvasGroup() = default;

    // Designer-set.
    float alpha = 1;             // 0..1, multiplies the drawn colour's alpha
    bool interactable = true;    // controls below react to the pointer
    bool blocksRaycasts = true;  // false: pointer events go through to what lies below
    bool ignoreParentGroups = false;

    // The combined values for an object (the enabled groups on it and its ancestors).
    static float GroupAlpha(const Entity* entity);
    static bool AllowsInteraction(const Entity* entity);
    static bool BlocksRaycasts(const Entity* entity);
};

}  // namespace tw
