/*
 * Sends left-button clicks and calls from code through PerformClick, so one active and
 * interactable test covers both.
 */
#include "platform/gui/Button.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(Button) {
    type.Field("onClick", &Button::onClick);
}
TW_REGISTER_OPERATION(Button, PerformClick)

void Button::PerformClick() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    NotifyScope scope;
    Click.Raise();
    InvokeCalls(onClick);
}

void Button::OnPointerClick(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    PerformClick();
}

}  // namespace tw
