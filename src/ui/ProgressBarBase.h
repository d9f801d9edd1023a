#pragma once
// A horizontal progress bar of N steps (ItemsCount): N + 1 stars with N segments
// between them, made from the two templates under Root. Filling it to a progress in
// [0, 1] marks floor(N x progress) + 1 stars (the first is always marked) and grows the
// segments' coloured parts; stars reached by this fill get their zoom and sound
// (AnimateFill) once, when the segments have grown, and only when asked to animate.
//
// DrawProgressItems builds (and rebuilds) the bar; with ItemsCount <= 0 it logs
// "ProgressBar: incorrect ItemsCount" and the bar stays empty. FillProgress before a
// build, on an empty bar, or while the bar or Root is inactive is ignored.

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Entity.h"
#include "ui/ProgressBarLayout.h"

namespace tw {

class ProgressItemBase;
class ProgressSegmentBase;
class Transform;

class ProgressBarBase : public Component {
    TW_OBJECT(ProgressBarBase, Component)
public:
    // Designer-set.
    int ItemsCount = 0;
    float XItemOffset = 0.4f;     // gap between stars, in star widths
    float XItemPadding = 0.32f;   // half a segment's width, in star widths
    float YScreenOffset = 0.02f;  // distance from the screen edge, in screen heights
    ProgressBarLayout Layout = ProgressBarLayout::TopOfScreen;
    Ref<Entity> ProgressItemTemplate;     // carries a ProgressItemBase
    Ref<Entity> ProgressSegmentTemplate;  // carries a ProgressSegmentBase

    virtual void LayoutItems() = 0;
    virtual void LayoutProgressBar() = 0;
    virtual void InitProgressSegment(ProgressSegmentBase* segment) { (void)segment; }
    virtual void InitProgressItem(ProgressItemBase* item) { (void)item; }
    virtual void DrawProgressItems();
    virtual void InitItems();
    // Removes every child of Root.
    virtual void DestroyProgress();
    virtual void FillProgress(float progress, bool animateNewItems);
    // markedItems / ItemsCount.
    virtual void FillProgress(int markedItems, bool animateNewItems);

    const std::vector<Ref<ProgressItemBase>>& Stars() const { return ProgressItems; }
    const std::vector<Ref<ProgressSegmentBase>>& Segments() const { return ProgressSegments; }
    // The last star marked by the previous fill.
    uint16_t MarkedStar() const { return ItemsAlreadyMarked; }

protected:
    ProgressBarBase() = default;

    std::vector<Ref<ProgressItemBase>> ProgressItems;
    std::vector<Ref<ProgressSegmentBase>> ProgressSegments;
    uint16_t ItemsAlreadyMarked = 0;
    Ref<Transform> Root;

private:
    bool _built = false;
    // Counts fills, so that only the first segment to finish of the latest fill
    // animates the newly reached stars.
    uint64_t _fillNumber = 0;
};

}  // namespace tw
