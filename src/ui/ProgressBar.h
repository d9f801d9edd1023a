#pragma once
// The canvas progress bar: the stars and segments are laid out in Container (centred on
// it, stars (1 + XItemOffset) star widths apart, each segment midway between its two
// stars and 2 x XItemPadding star widths wide), and Container is anchored YScreenOffset
// screen heights from the top or the bottom of the screen (Layout).

#include "platform/core/Ref.h"
#include "ui/ProgressBarBase.h"

namespace tw {

class RectTransform;

class ProgressBar : public ProgressBarBase {
    TW_OBJECT(ProgressBar, ProgressBarBase)
public:
    ProgressBar() = default;

    // Designer-set.
    Ref<RectTransform> Container;

    // Root = Container, then the base's build.
    void DrawProgressItems() override;
    void LayoutItems() override;
    void LayoutProgressBar() override;
};

}  // namespace tw
