#pragma once
// A bar piece between two stars of a progress bar (ProgressBarBase): its coloured part
// grows with the progress.

#include <functional>

#include "platform/scene/Component.h"

namespace tw {

class ProgressSegmentBase : public Component {
    TW_OBJECT(ProgressSegmentBase, Component)
public:
    // The stars before this segment: its index in the bar.
    float CountMarketStarsBefore = 0;

    virtual void SetEmpty() = 0;
    // `progress` counts in stars (N x the bar's progress); `callback` runs when the
    // coloured part has reached its new width (not at all when it does not change).
    virtual void FillProgress(float progress, std::function<void()> callback, bool animate) = 0;
    // Canvas units.
    virtual void SetWidth(int width) = 0;

protected:
    ProgressSegmentBase() = default;
};

}  // namespace tw
