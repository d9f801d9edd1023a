#pragma once
// The simple image popup: a designer-made widget (PopUpWidget, which slides) with a
// coloured background, a foreground picture and fixed buttons, over a gray dimming
// layer (GrayBackground). Its canvas may carry a scaler: nothing here measures the
// screen.
//
// Essential parts, without which the template is refused (PopUpBase): PopUpWidget (it
// slides) and YesButton (the answer). Without GrayBackground the fade is skipped.

#include "ui/SimpleImagePopUpBase.h"

namespace tw {

class CanvasGroup;
class UIImage;

class SimpleImagePopUp final : public SimpleImagePopUpBase {
    TW_OBJECT(SimpleImagePopUp, SimpleImagePopUpBase)
public:
    SimpleImagePopUp() = default;

    // Designer-set.
    Ref<CanvasGroup> Container;
    Ref<Entity> ColoredBackground;
    Ref<Entity> Foreground;
    Ref<Entity> PopUpWidget;
    Ref<UIImage> GrayBackground;

protected:
    void OnCreate() override;
    Transform* ObjectForOpenCloseAnimation() const override;
    void OnTick(float value) override;
    void DisableTouches() override;
};

}  // namespace tw
