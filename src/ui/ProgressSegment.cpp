/*
 * Shows one piece of the bar as a coloured image over a plain one. The width of Unmarked is the
 * full length; FillProgress turns the bar's progress into this segment's share of it and runs a
 * storyboard that takes Marked from its present width to the target. SetWidth has to come before a
 * fill, because the target is measured on Unmarked.
 */
#include "ui/ProgressSegment.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "animation/DoubleAnimation.h"
#include "animation/Storyboard.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIImage.h"
#include "platform/scene/RectTransform.h"

namespace tw {

TW_REGISTER_TYPE(ProgressSegment) {
    type.Field("Marked", &ProgressSegment::Marked);
    type.Field("Unmarked", &ProgressSegment::Unmarked);
}

namespace {

RectTransform* RectOf(const Ref<UIImage>& image) {
    return image ? image->GetEntity()->GetRectTransform() : nullptr;
}

void SetImageWidth(const Ref<UIImage>& image, float width) {
    if (RectTransform* r = RectOf(image))
        r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
}

}  // namespace

float ProgressSegment::MarkedWidth() const {
    const RectTransform* r = RectOf(Marked);
    return r ? r->GetRect().width : 0.0f;
}

float ProgressSegment::UnmarkedWidth() const {
    const RectTransform* r = RectOf(Unmarked);
    return r ? r->GetRect().width : 0.0f;
}

void ProgressSegment::SetEmpty() {
    SetImageWidth(Marked, 0);
}

void ProgressSegment::SetWidth(int width) {
    SetImageWidth(Unmarked, static_cast<float>(width));
    if (RectTransform* r = RectOf(Marked)) {
        const Vector3 p = r->GetLocalPosition();
        // For a width of 100 the coloured part starts at x = -50, the left end of a piece centred
        // on the segment. Its own width is left alone here.
        r->SetLocalPosition({-static_cast<float>(width) / 2, p.y, 0});
    }
}

void ProgressSegment::FillProgress(float progress, std::function<void()> callback, bool animate) {
    // Segments wholly beyond the progress stay empty instead of taking a negative width.
    const float share = std::clamp(progress - CountMarketStarsBefore, 0.0f, 1.0f);
    // At progress 2.4, segment 1 has share 1, segment 2 has 0.4 and segment 3 has 0; a piece 60
    // units wide at index 2 thus gets a target of 24.
    const float target = UnmarkedWidth() * share;
    const float current = MarkedWidth();
    if (std::fabs(current - target) <= 0.001f) return;
    // Stopping destroys it (IsDestroyOnStop), so its completion never runs.
    if (Storyboard* old = _fill.Get()) old->Stop();
    auto* board = GetEntity()->AddComponent<Storyboard>();
    _fill = board;
    auto grow = std::make_shared<DoubleAnimation>();
    // Starting from the present width lets a fill that interrupts another go on from where that
    // one stopped, without a jump. The target may also be smaller, and the part then shrinks.
    grow->From = current;
    grow->To = target;
    grow->Duration = TimeSpan::FromSeconds(animate ? FillSeconds : 0.0);
    Ref<UIImage> marked = Marked;
    grow->Tick.Add(this, [marked](float w) { SetImageWidth(marked, w); });
    board->Children.push_back(grow);
    board->Completed.Add(this, [callback = std::move(callback)](Storyboard*) {
        if (callback) callback();
    });
    // Begin comes last, when the animation and the completion handler are both in place.
    board->Begin();
}

}  // namespace tw
