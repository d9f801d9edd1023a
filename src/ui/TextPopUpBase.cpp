/*
 * Registers the designer-set references by name, hands the open and close animation the transform
 * it moves, and joins progress ticks and button taps to the popup.
 */
#include "ui/TextPopUpBase.h"

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"

namespace tw {

TW_REGISTER_TYPE(TextPopUpBase) {
    type.Field("CancelButton", &TextPopUpBase::CancelButton)
        .Field("LaterButton", &TextPopUpBase::LaterButton)
        .Field("OkButton", &TextPopUpBase::OkButton)
        .Field("CrossCancel", &TextPopUpBase::CrossCancel)
        .Field("PopUpLayout", &TextPopUpBase::PopUpLayout);
}

Transform* TextPopUpBase::ObjectForOpenCloseAnimation() const {
    Entity* layout = PopUpLayout.Get();
    return layout ? layout->GetTransform() : nullptr;
}

// Cancel and the cross give different results, so a subscriber can tell a refusal from a plain
// close.
void TextPopUpBase::BindTextPopUp() {
    EnableDisableAnimationTick.Add(this, &TextPopUpBase::OnTick);
    BindButton(OkButton.Get(), PopUpResult::Ok);
    BindButton(CancelButton.Get(), PopUpResult::Cancel);
    BindButton(LaterButton.Get(), PopUpResult::Later);
    BindButton(CrossCancel.Get(), PopUpResult::Close);
}

}  // namespace tw
