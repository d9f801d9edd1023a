/*
 * Builds a row of stars and segments from two templates and fills it to a given progress.
 * DrawProgressItems clears the old children, has InitItems make new ones, checks their number and
 * leaves the placing to the derived class; only a complete pass sets _built, without which
 * FillProgress does nothing. A fill empties the stars beyond its target and passes the target to
 * the segments, whose completion callback marks the newly reached stars. ItemsAlreadyMarked
 * carries the last marked index from one fill to the next.
 */
#include "ui/ProgressBarBase.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Transform.h"
#include "ui/ProgressItemBase.h"
#include "ui/ProgressSegmentBase.h"
#include "util/EntityExtendetMethods.h"

namespace tw {

TW_REGISTER_TYPE(ProgressBarBase) {
    type.Field("ItemsCount", &ProgressBarBase::ItemsCount);
    type.Field("XItemOffset", &ProgressBarBase::XItemOffset);
    type.Field("XItemPadding", &ProgressBarBase::XItemPadding);
    type.Field("YScreenOffset", &ProgressBarBase::YScreenOffset);
    type.Field("Layout", &ProgressBarBase::Layout);
    type.Field("ProgressItemTemplate", &ProgressBarBase::ProgressItemTemplate);
    type.Field("ProgressSegmentTemplate", &ProgressBarBase::ProgressSegmentTemplate);
}

void ProgressBarBase::DrawProgressItems() {
    // The old bar goes before the settings are checked, so a failed rebuild leaves an empty bar
    // and not a stale one.
    DestroyProgress();
    _built = false;
    if (ItemsCount <= 0) {
        Log::Error("ProgressBar: incorrect ItemsCount", this);
        return;
    }
    if (!Root || !ProgressItemTemplate || !ProgressSegmentTemplate) {
        Log::Error(
            "ProgressBar: set the star and segment templates and the root; the bar stays empty.",
            this);
        return;
    }
    InitItems();
    // InitItems skips a copy that lacks its component, so a short list reveals a bad template.
    // Layout and fill index both lists by position and rely on these sizes; DestroyProgress also
    // removes the copies that were skipped.
    if (ProgressItems.size() != static_cast<size_t>(ItemsCount) + 1 ||
        ProgressSegments.size() != static_cast<size_t>(ItemsCount)) {
        Log::Error(
            "ProgressBar: the templates lack a ProgressItemBase or ProgressSegmentBase; "
            "the bar stays empty.",
            this);
        DestroyProgress();
        return;
    }
    LayoutItems();
    LayoutProgressBar();
    ItemsAlreadyMarked = 0;
    _built = true;
}

void ProgressBarBase::InitItems() {
    ProgressItems.clear();
    ProgressSegments.clear();
    Entity* root = Root->GetEntity();
    for (int i = 0; i < ItemsCount; ++i) {
        Entity* e = EntityExtendetMethods::AddChild(root, ProgressSegmentTemplate.Get());
        auto* segment = e ? e->GetComponent<ProgressSegmentBase>() : nullptr;
        if (!segment) continue;
        e->GetTransform()->SetLocalScale({1, 1, 1});
        InitProgressSegment(segment);
        // The segment subtracts this index from the bar's progress to find its own share.
        segment->CountMarketStarsBefore = static_cast<float>(i);
        segment->SetEmpty();
        ProgressSegments.push_back(segment);
    }
    for (int i = 0; i <= ItemsCount; ++i) {
        Entity* e = EntityExtendetMethods::AddChild(root, ProgressItemTemplate.Get());
        auto* star = e ? e->GetComponent<ProgressItemBase>() : nullptr;
        if (!star) continue;
        e->GetTransform()->SetLocalScale({1, 1, 1});
        // Both flags must be set before SetEmpty, because ProgressStar chooses its empty look by
        // them.
        star->SetIsFirst(i == 0);
        star->SetIsLast(i == ItemsCount);
        InitProgressItem(star);
        star->SetEmpty();
        ProgressItems.push_back(star);
    }
}

void ProgressBarBase::DestroyProgress() {
    if (Root) EntityExtendetMethods::RemoveAllChild(Root->GetEntity());
    ProgressItems.clear();
    ProgressSegments.clear();
    _built = false;
}

void ProgressBarBase::FillProgress(int markedItems, bool animateNewItems) {
    if (ItemsCount <= 0) return;
    FillProgress(static_cast<float>(markedItems) / static_cast<float>(ItemsCount), animateNewItems);
}

void ProgressBarBase::FillProgress(float progress, bool animateNewItems) {
    // An ignored call is not remembered: ItemsAlreadyMarked stays as it was, and the caller has to
    // fill again once the bar is active.
    if (!_built || !Root || !GetEntity()->ActiveInHierarchy() ||
        !Root->GetEntity()->ActiveInHierarchy())
        return;
    if (!(progress >= 0)) progress = 0;  // NaN too
    if (progress > 1) progress = 1;
    const int n = static_cast<int>(ProgressItems.size()) - 1;
    // With n = 4 and progress 0.6 this is floor(2.4) = 2: stars 0 to 2 count as marked and segment
    // 2 is filled to 0.4.
    const int toMark = static_cast<int>(std::floor(static_cast<float>(n) * progress));
    // Also marks stars that the previous fill was still waiting to show, since its callback is
    // void once _fillNumber changes below. If the progress fell, the next loop empties those past
    // toMark again.
    for (int i = 0; i <= ItemsAlreadyMarked && i <= n; ++i)
        if (ProgressItems[i]) ProgressItems[i]->SetFill();
    const int prev = ItemsAlreadyMarked;
    for (int i = toMark + 1; i <= n; ++i)
        if (ProgressItems[i]) ProgressItems[i]->SetEmpty();

    const uint64_t fill = ++_fillNumber;
    // Segments can finish long after this function has returned, so the callback holds the bar by
    // Ref and checks it before use.
    Ref<ProgressBarBase> self = this;
    auto markReached = [self, fill, prev, toMark, animateNewItems] {
        ProgressBarBase* bar = self.Get();
        if (!bar || bar->_fillNumber != fill) return;
        // Moving the number on makes the calls of the other segments fail the test above. If this
        // fill is 5, the first call sets 6 and the next fill takes 7, so no number is used twice.
        bar->_fillNumber = fill + 1;  // once per fill
        for (int i = prev + 1; i <= toMark && i < static_cast<int>(bar->ProgressItems.size());
             ++i) {
            ProgressItemBase* star = bar->ProgressItems[i].Get();
            if (!star) continue;
            if (animateNewItems)
                star->AnimateFill();
            else
                star->SetFill();
        }
    };
    for (const Ref<ProgressSegmentBase>& segment : ProgressSegments)
        if (segment)
            segment->FillProgress(static_cast<float>(n) * progress, markReached, animateNewItems);
    // Stored at once, while the new stars may still wait for their segments; MarkedStar therefore
    // gives the target and not what is shown at that moment.
    ItemsAlreadyMarked = static_cast<uint16_t>(toMark);
}

}  // namespace tw
