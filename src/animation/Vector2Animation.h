#pragma once
// Animates a 2-vector from From to To; Tick handlers take a Vector2.

#include "animation/DeltaAnimation.h"
#include "platform/math/Vector.h"

namespace tw {

class Vector2Animation : public DeltaAnimation<Vector2> {};

}  // namespace tw
