#pragma once
// Animates a float from From to To; Tick handlers take a float.

#include "animation/DeltaAnimation.h"

namespace tw {

class DoubleAnimation : public DeltaAnimation<float> {};

}  // namespace tw
