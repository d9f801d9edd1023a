#pragma once
// Animates a 3-vector from From to To; Tick handlers take a Vector3.

#include "animation/DeltaAnimation.h"
#include "platform/math/Vector.h"

namespace tw {

class Vector3Animation : public DeltaAnimation<Vector3> {};

}  // namespace tw
