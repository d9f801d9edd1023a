#pragma once
// The base of image popups: one picture with a row of buttons (Yes, Cancel, Later)
// under it and an optional close button. Buttons are scene objects with a Button
// control; their taps end the popup with Ok, Cancel, Later or Close.
//
// Callers set MarginPercent before Init and ShowCloseButton before the first frame.

#include "platform/core/Ref.h"
#include "ui/PopUpBase.h"

namespace tw {

class Entity;
class Texture;

class ImagePopUpBase : public PopUpBase {
    TW_OBJECT(ImagePopUpBase, PopUpBase)
public:
    // Designer-set.
    int ButtonsHeightInPercents = 20;  // of the picture's height
    Ref<Entity> CancelButton;
    Ref<Entity> LaterButton;
    Ref<Entity> YesButton;
    Ref<Entity> CloseButton;
    bool ShowCloseButton = false;
    int MarginPercent = 5;  // of the screen width, on every side of the picture

    // Init(texture, 3).
    void Init(Texture* texture) { Init(texture, 3); }
    // Nothing in the base.
    virtual void Init(Texture* texture, int buttonCount) {
        (void)texture;
        (void)buttonCount;
    }

protected:
    ImagePopUpBase() = default;
    Transform* ObjectForOpenCloseAnimation() const override;
    virtual void OnTick(float value) = 0;
    // Switches off the box colliders of the Yes, Later and Cancel buttons, where they
    // have one.
    void DisableTouches() override;
    // Joins OnTick to the progress and the buttons to the results. For OnCreate.
    void BindImagePopUp();
};

}  // namespace tw
