#pragma once
// A segment of the canvas progress bar: Unmarked is the whole piece, Marked the coloured
// part growing from its left end (pivot at its left edge). A fill runs 0.5 s (linear),
// or lands on the next frame when not animated; a change of at most 0.001 units is no
// change (no callback). The coloured part never goes below 0 or beyond the piece.

#include "platform/core/Ref.h"
#include "ui/ProgressSegmentBase.h"

namespace tw {

class Storyboard;
class UIImage;

class ProgressSegment : public ProgressSegmentBase {
    TW_OBJECT(ProgressSegment, ProgressSegmentBase)
public:
    static constexpr float FillSeconds = 0.5f;

    ProgressSegment() = default;

    // Designer-set.
    Ref<UIImage> Marked;
    Ref<UIImage> Unmarked;

    void SetEmpty() override;
    void FillProgress(float progress, std::function<void()> callback, bool animate) override;
    void SetWidth(int width) override;

    float MarkedWidth() const;
    float UnmarkedWidth() const;

private:
    Ref<Storyboard> _fill;
};

}  // namespace tw
