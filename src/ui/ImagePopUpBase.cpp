/*
 * Common wiring for popups that show a picture with buttons: the popup's own transform is what
 * slides, and button taps and open progress are routed to PopUpBase and to the derived class's
 * OnTick. A derived class has to call BindImagePopUp before PopUpBase::OnCreate, because that call
 * already sends the first progress value.
 */
#include "ui/ImagePopUpBase.h"

#include "platform/core/TypeBuilder.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/Entity.h"

namespace tw {

TW_REGISTER_TYPE(ImagePopUpBase) {
    type.Field("ButtonsHeightInPercents", &ImagePopUpBase::ButtonsHeightInPercents)
        .Field("CancelButton", &ImagePopUpBase::CancelButton)
        .Field("LaterButton", &ImagePopUpBase::LaterButton)
        .Field("YesButton", &ImagePopUpBase::YesButton)
        .Field("CloseButton", &ImagePopUpBase::CloseButton)
        .Field("ShowCloseButton", &ImagePopUpBase::ShowCloseButton)
        .Field("MarginPercent", &ImagePopUpBase::MarginPercent);
}

Transform* ImagePopUpBase::ObjectForOpenCloseAnimation() const {
    return GetTransform();
}

void ImagePopUpBase::DisableTouches() {
    // CloseButton keeps its collider. Closing has set a result by now, so Finish ignores a tap on
    // it.
    for (const Ref<Entity>& button : {YesButton, LaterButton, CancelButton}) {
        if (Entity* b = button.Get()) {
            if (BoxCollider2D* c = b->GetComponent<BoxCollider2D>()) c->SetEnabled(false);
        }
    }
}

void ImagePopUpBase::BindImagePopUp() {
    EnableDisableAnimationTick.Add(this, &ImagePopUpBase::OnTick);
    BindButton(YesButton.Get(), PopUpResult::Ok);
    BindButton(CancelButton.Get(), PopUpResult::Cancel);
    BindButton(LaterButton.Get(), PopUpResult::Later);
    BindButton(CloseButton.Get(), PopUpResult::Close);
}

}  // namespace tw
