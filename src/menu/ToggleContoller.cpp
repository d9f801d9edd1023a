/*
 * Switches a button between two pairs of pictures and reports each press. The state and handler
 * come from InitStates, the button from OnCreate; each redraws through UpdateView, which skips
 * what is not there yet, so either may come first.
 */
#include "menu/ToggleContoller.h"

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/Button.h"
#include "platform/gui/UIImage.h"
#include "platform/render/Sprite.h"

namespace tw {

TW_REGISTER_TYPE(ToggleContoller) {
    type.Field("Sprite1_normal", &ToggleContoller::Sprite1_normal)
        .Field("Sprite1_pressed", &ToggleContoller::Sprite1_pressed)
        .Field("Sprite2_normal", &ToggleContoller::Sprite2_normal)
        .Field("Sprite2_pressed", &ToggleContoller::Sprite2_pressed);
}

void ToggleContoller::OnCreate() {
    _toggleButton = GetComponent<Button>();
    if (!_toggleButton) {
        Log::Warning(GetEntity()->GetName() + ": ToggleContoller needs a Button beside it", this);
        return;
    }
    _toggleButtonImage = _toggleButton->GetImage();
    UpdateView();
    _toggleButton->Click.Add(this, [this] { ChangeState(); });
}

// Does not call the handler; only ChangeState does, so setting the starting state has no side
// effects.
void ToggleContoller::InitStates(bool isFirstState, std::function<void(bool)> onChange) {
    _isFirstState = isFirstState;
    _onChange = std::move(onChange);
    UpdateView();
}

void ToggleContoller::ChangeState() {
    // The handler runs before the flip, so its argument and IsFirstState() agree during the call.
    // From the first state it gets true, and then the second pair of pictures is shown.
    if (_onChange) _onChange(_isFirstState);
    _isFirstState = !_isFirstState;
    UpdateView();
}

void ToggleContoller::UpdateView() {
    if (UIImage* image = _toggleButtonImage.Get())
        image->SetSprite(_isFirstState ? Sprite1_normal.Get() : Sprite2_normal.Get());
    if (Button* button = _toggleButton.Get())
        button->spriteState.pressedSprite = _isFirstState ? Sprite1_pressed : Sprite2_pressed;
}

}  // namespace tw
