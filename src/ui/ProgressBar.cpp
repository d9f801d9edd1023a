/*
 * Places the stars and segments of a bar inside Container and pins Container near a screen edge.
 * The base's build calls LayoutItems and then LayoutProgressBar once both lists are complete. Root
 * has to be set before that build starts, because the base creates the copies under it.
 */
#include "ui/ProgressBar.h"

#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/scene/RectTransform.h"
#include "ui/ProgressItemBase.h"
#include "ui/ProgressSegmentBase.h"

namespace tw {

TW_REGISTER_TYPE(ProgressBar) {
    type.Field("Container", &ProgressBar::Container);
}

void ProgressBar::DrawProgressItems() {
    Root = Container.Get();
    ProgressBarBase::DrawProgressItems();
}

void ProgressBar::LayoutItems() {
    if (ProgressItems.empty() || !ProgressItems[0]) return;
    const int n = static_cast<int>(ProgressSegments.size());
    const float w0 = static_cast<float>(ProgressItems[0]->GetWidth());
    const float h0 = static_cast<float>(ProgressItems[0]->GetHeight());
    const float y = h0 * (Layout == ProgressBarLayout::TopOfScreen ? -0.5f : 0.5f);
    // With n = 4, w0 = 100 and XItemOffset = 0.4, x starts at -280 and grows by 140 a star, so
    // five equal stars stand at -280, -140, 0, 140 and 280.
    float x = (XItemOffset + 1) * w0 * -0.5f * static_cast<float>(n);
    std::vector<float> xs;
    for (const Ref<ProgressItemBase>& star : ProgressItems) {
        // An empty star reference still gets an entry, since the segment loop reads xs[i + 1] up
        // to index n.
        xs.push_back(x);
        if (!star) continue;
        star->GetTransform()->SetLocalPosition({x, y, 0});
        x += (XItemOffset + 1) * static_cast<float>(star->GetWidth());
    }
    const int width = static_cast<int>(XItemPadding * 2 * w0);
    for (int i = 0; i < n; ++i) {
        ProgressSegmentBase* segment = ProgressSegments[i].Get();
        if (!segment) continue;
        const Vector3 p = ProgressItems[i] ? ProgressItems[i]->GetTransform()->GetLocalPosition()
                                           : Vector3{xs[i], y, 0};
        segment->GetTransform()->SetLocalPosition({(xs[i] + xs[i + 1]) / 2, p.y, 0});
        segment->SetWidth(width);
    }
}

void ProgressBar::LayoutProgressBar() {
    if (!Container) return;
    const float y = Layout == ProgressBarLayout::TopOfScreen ? 1 - YScreenOffset : YScreenOffset;
    const float x = Container->GetAnchorMin().x;
    // Equal minimum and maximum anchors pin Container to a point instead of stretching it; an
    // offset of 0.02 gives y = 0.98 at the top.
    Container->SetAnchorMin({x, y});
    Container->SetAnchorMax({x, y});
}

}  // namespace tw
