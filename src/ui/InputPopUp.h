#pragma once
// The input popup: a message, a text input field, OK / Cancel (/ Later) buttons and a
// close cross on a panel, over Background, whose alpha follows the open progress itself
// (cap it with a canvas group on Background for a half-dark layer). The field has the
// focus once the popup is open, so typing goes there at once (the real keyboard on a
// desktop, the on-screen one on touch devices).
//
// Every frame the field's text takes the font size of Message; with
// BlockOkButtonIfEmpty the OK button is interactable (and takes touches) exactly while
// InputText() is not empty. Return in the field is the OK button. ResultEvent reports
// Ok with the text in InputText().
//
// Essential parts, without which the template is refused (PopUpBase): PopUpLayout (it
// slides), Input and OkButton. Without Background nothing dims and the fade is skipped.

#include "ui/InputPopUpBase.h"

namespace tw {

class InputField;
class UIImage;
class UIText;

class InputPopUp final : public InputPopUpBase {
    TW_OBJECT(InputPopUp, InputPopUpBase)
public:
    InputPopUp() = default;

    // Designer-set.
    Ref<UIImage> Background;
    Ref<InputField> Input;
    Ref<UIText> Message;

    std::string InputText() const override;
    void SetPlaceholder(const std::string& text) override;
    void SetMessage(const std::string& text) override;
    void SetTitle(const std::string& text) override { SetMessage(text); }
    void SetOkButtonLable(const std::string& text) override;
    void SetCancelButtonLable(const std::string& text) override;
    void SetButtonsCount(int count, bool okButtonLeft) override;

protected:
    void OnCreate() override;
    void Update() override;
    void OnTick(float value) override;

private:
    void OnEndEdit();

    bool _focused = false;
};

}  // namespace tw
