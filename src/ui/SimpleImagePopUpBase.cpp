/*
 * Connects the fixed buttons of an image popup to its results, and its animation progress to
 * OnTick. A derived class calls BindSimpleImagePopUp from its OnCreate; a second call would add
 * the handlers again.
 */
#include "ui/SimpleImagePopUpBase.h"

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"

namespace tw {

TW_REGISTER_TYPE(SimpleImagePopUpBase) {
    type.Field("YesButton", &SimpleImagePopUpBase::YesButton)
        .Field("LaterButton", &SimpleImagePopUpBase::LaterButton)
        .Field("CancelButton", &SimpleImagePopUpBase::CancelButton)
        .Field("CancelCrossButton", &SimpleImagePopUpBase::CancelCrossButton);
}

// The default is the popup's own transform; a derived class overrides this to animate just a part
// of it.
Transform* SimpleImagePopUpBase::ObjectForOpenCloseAnimation() const {
    return GetTransform();
}

void SimpleImagePopUpBase::BindSimpleImagePopUp() {
    EnableDisableAnimationTick.Add(this, &SimpleImagePopUpBase::OnTick);
    BindButton(YesButton.Get(), PopUpResult::Ok);
    BindButton(LaterButton.Get(), PopUpResult::Later);
    BindButton(CancelButton.Get(), PopUpResult::Cancel);
    BindButton(CancelCrossButton.Get(), PopUpResult::Close);
}

}  // namespace tw
