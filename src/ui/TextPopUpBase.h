#pragma once
// The base of text popups: a panel (PopUpLayout, which slides) with a title, a message,
// up to three buttons (OK, Cancel, Later) and a close cross. Buttons are scene objects
// with a Button control; their taps end the popup with Ok, Cancel, Later or Close.
//
// Usual use: create it (PopUpFactory or the page), subscribe to ResultEvent (or
// ClosedEvent), SetTitle, SetMessage, SetButtonsCount(2, false), SetCancelButtonLable,
// SetOkButtonLable. In this base the text and button setters do nothing and Depth only
// stores.

#include <string>

#include "platform/core/Ref.h"
#include "ui/PopUpBase.h"

namespace tw {

class Entity;

class TextPopUpBase : public PopUpBase {
    TW_OBJECT(TextPopUpBase, PopUpBase)
public:
    // Designer-set.
    Ref<Entity> CancelButton;
    Ref<Entity> LaterButton;
    Ref<Entity> OkButton;
    Ref<Entity> CrossCancel;
    Ref<Entity> PopUpLayout;  // the panel that slides

    virtual int GetDepth() const { return _depth; }
    virtual void SetDepth(int value) { _depth = value; }
    // 3: OK, Cancel and Later; 2: OK and Cancel; 1: OK alone. okButtonLeft is ignored.
    virtual void SetButtonsCount(int count, bool okButtonLeft) {
        (void)count;
        (void)okButtonLeft;
    }
    virtual void SetTitle(const std::string& text) { (void)text; }
    virtual void SetMessage(const std::string& text) { (void)text; }
    virtual void SetOkButtonLable(const std::string& text) { (void)text; }
    virtual void SetCancelButtonLable(const std::string& text) { (void)text; }

protected:
    TextPopUpBase() = default;
    Transform* ObjectForOpenCloseAnimation() const override;
    virtual void OnTick(float value) = 0;
    // Joins OnTick to the progress and the buttons to the results. For OnCreate.
    void BindTextPopUp();

private:
    int _depth = 0;
};

}  // namespace tw
