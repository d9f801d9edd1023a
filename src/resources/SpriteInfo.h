#pragma once
// One sprite of a sheet as its meta text describes it (YAMLParser).

#include <string>

#include "platform/math/Rect.h"

namespace tw {

class SpriteInfo {
public:
    std::string Name;
    // Pixels of the picture, origin at its bottom-left corner.
    tw::Rect Rect;
    // Pixels per unit; 0 unless the sprite's own entry gives one.
    float Size = 0;
};

}  // namespace tw
