#pragma once
// The base of simple image popups: the content is designer-made, with fixed buttons.
// YesButton is meant for a hold-to-unlock button (the grown-ups' choice), the others
// for simple buttons; callers may attach their own handlers to them. Buttons are scene
// objects (the button components live above this toolkit); a Button control on them
// ends the popup with Ok (Yes), Later, Cancel or Close (the cross).

#include "platform/core/Ref.h"
#include "ui/PopUpBase.h"

namespace tw {

class Entity;

class SimpleImagePopUpBase : public PopUpBase {
    TW_OBJECT(SimpleImagePopUpBase, PopUpBase)
public:
    // Designer-set.
    Ref<Entity> YesButton;
    Ref<Entity> LaterButton;
    Ref<Entity> CancelButton;
    Ref<Entity> CancelCrossButton;

protected:
    SimpleImagePopUpBase() = default;
    Transform* ObjectForOpenCloseAnimation() const override;
    virtual void OnTick(float value) = 0;
    // Joins OnTick to the progress and the buttons to the results. For OnCreate.
    void BindSimpleImagePopUp();
};

}  // namespace tw
