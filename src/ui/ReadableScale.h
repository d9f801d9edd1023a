#pragma once
// Scales its rect up (never down) on screens where the canvas draws it too small to
// read: a phone held sideways shrinks a fixed layout to its short height. The smallest
// font under it (SmallestFontSize units) is drawn at least MinTextPixels high, as far
// as the rect, so scaled, keeps within MaxScreenFraction of the screen's width and
// height. Other screens keep the designed scale of 1. Checked each frame (a few
// multiplies), so a resized window is followed.

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

class ReadableScale : public Component {
    TW_OBJECT(ReadableScale, Component)
public:
    ReadableScale() = default;

    // Designer-set.
    float MinTextPixels = 12;
    float SmallestFontSize = 30;
    float MaxScreenFraction = 0.9f;

    // The local scale wanted for a parent drawing `parentScale` pixels per unit, a rect
    // of `size` units and a screen of `screen` pixels; at least 1.
    float WantedScale(float parentScale, Vector2 size, Vector2 screen) const;

protected:
    void Update() override;
};

}  // namespace tw
