#pragma once
// Animates a 4-vector from From to To; Tick handlers take a Vector4.

#include "animation/DeltaAnimation.h"
#include "platform/math/Vector.h"

namespace tw {

class Vector4Animation : public DeltaAnimation<Vector4> {};

}  // namespace tw
