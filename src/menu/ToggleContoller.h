#pragma once
// A two-state picture switch on an engine button (the menu's music and sound switches).
// The button's image shows Sprite1_normal in the first state and Sprite2_normal in the
// second, its pressed picture follows the state. A press calls the change handler with
// the state before the press (true while in the first state), then flips.
#include <functional>
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class Button;
class Sprite;
class UIImage;

class ToggleContoller : public Component {
    TW_OBJECT(ToggleContoller, Component)
public:
    ToggleContoller() = default;
    // Designer-set.
    Ref<Sprite> Sprite1_normal;
    Ref<Sprite> Sprite1_pressed;
    Ref<Sprite> Sprite2_normal;
    Ref<Sprite> Sprite2_pressed;

    // Sets the state and the handler and redraws.
    void InitStates(bool isFirstState, std::function<void(bool)> onChange);
    bool IsFirstState() const { return _isFirstState; }
    void ChangeState();

protected:
    void OnCreate() override;

private:
    void UpdateView();
    Ref<Button> _toggleButton;
    Ref<UIImage> _toggleButtonImage;
    std::function<void(bool)> _onChange;
    bool _isFirstState = true;
};

}  // namespace tw
