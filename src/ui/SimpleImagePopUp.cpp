/*
 * Drives a designer-made picture popup: creation checks the essential parts and binds the buttons,
 * then the open and close progress fades the gray layer while the panel slides.
 */
#include "ui/SimpleImagePopUp.h"

#include "platform/core/TypeBuilder.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/UIImage.h"
#include "platform/scene/Entity.h"

namespace tw {

TW_REGISTER_TYPE(SimpleImagePopUp) {
    type.Field("Container", &SimpleImagePopUp::Container)
        .Field("ColoredBackground", &SimpleImagePopUp::ColoredBackground)
        .Field("Foreground", &SimpleImagePopUp::Foreground)
        .Field("PopUpWidget", &SimpleImagePopUp::PopUpWidget)
        .Field("GrayBackground", &SimpleImagePopUp::GrayBackground);
}

void SimpleImagePopUp::OnCreate() {
    // Both checks return before anything is bound, so a refused template never reaches the base
    // OnCreate.
    if (!PopUpWidget.Get()) return Refuse("panel (PopUpWidget)");
    if (!YesButton.Get()) return Refuse("Yes button (YesButton)");
    BindSimpleImagePopUp();
    PopUpBase::OnCreate();
}

Transform* SimpleImagePopUp::ObjectForOpenCloseAnimation() const {
    const Entity* w = PopUpWidget.Get();
    return w ? w->GetTransform() : nullptr;
}

void SimpleImagePopUp::OnTick(float value) {
    // The alpha follows the progress linearly: 0.5 gives half of MaxAlphaForGrayBackground.
    if (UIImage* gray = GrayBackground.Get()) gray->color.a = MaxAlphaForGrayBackground * value;
}

void SimpleImagePopUp::DisableTouches() {
    if (CanvasGroup* c = Container.Get()) c->blocksRaycasts = false;
}

}  // namespace tw
