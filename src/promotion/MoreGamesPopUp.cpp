/*
 * Wires the popup frame into PopUpBase: creation subscribes the dimming handler and binds the
 * close button, and each animation tick then sets the gray layer's alpha.
 */
#include "promotion/MoreGamesPopUp.h"

#include "platform/core/TypeBuilder.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/UIImage.h"
#include "platform/scene/RectTransform.h"

namespace tw {

TW_REGISTER_TYPE(MoreGamesPopUp) {
    type.Field("Panel", &MoreGamesPopUp::Panel)
        .Field("GrayBackground", &MoreGamesPopUp::GrayBackground)
        .Field("CloseButton", &MoreGamesPopUp::CloseButton)
        .Field("Container", &MoreGamesPopUp::Container);
}

void MoreGamesPopUp::OnCreate() {
    // Checked first, so a refused popup has no handlers bound and does not reach the base
    // creation.
    if (!Panel.Get()) return Refuse("panel (Panel)");
    EnableDisableAnimationTick.Add(this, &MoreGamesPopUp::OnTick);
    BindButton(CloseButton.Get(), PopUpResult::Close);
    PopUpBase::OnCreate();
}

Transform* MoreGamesPopUp::ObjectForOpenCloseAnimation() const {
    return Panel.Get();
}

void MoreGamesPopUp::DisableTouches() {
    if (CanvasGroup* c = Container.Get()) c->blocksRaycasts = false;
}

// A value of 0.5 gives half of MaxAlphaForGrayBackground; the layer's other colour channels stay
// as they were.
void MoreGamesPopUp::OnTick(float value) {
    if (UIImage* gray = GrayBackground.Get()) gray->color.a = MaxAlphaForGrayBackground * value;
}

}  // namespace tw
