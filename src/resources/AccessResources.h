#pragma once
// A fixed accessor pair through which a resource binding fills one component kind
// (sprite renderers, UI images) without the named-field path.

#include <functional>

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/Component.h"

namespace tw {

struct AccessResources {
    // Stores `value` (none clears the slot).
    std::function<void(Component*, Object*)> SetResources;
    std::function<Object*(Component*)> GetResources;
    // The resource type the accessor handles: Texture or Sprite.
    const TypeInfo* Type = nullptr;
};

}  // namespace tw
