/*
 * Makes the static keyboard setting before PopUpBase starts the opening, so it is in place before
 * the field takes focus.
 */
#include "ui/InputPopUpBase.h"

#include "platform/core/TypeBuilder.h"
#include "platform/display/ScreenKeyboard.h"

namespace tw {

TW_REGISTER_TYPE(InputPopUpBase) {
    type.Field("BlockOkButtonIfEmpty", &InputPopUpBase::BlockOkButtonIfEmpty);
}

void InputPopUpBase::OnCreate() {
    ScreenKeyboard::SetHideInput(true);
    PopUpBase::OnCreate();
}

}  // namespace tw
