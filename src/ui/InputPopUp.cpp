/*
 * Connects a text field to the popup's answer and keeps the field and the OK button in step with
 * each other. Creation joins the field's end-of-edit event, the per-frame update polls the text
 * and the popup's state, and Return goes to the same Finish call that ends a popup with a button's
 * result. The rule that empty text may block OK is applied in two places, once for the button and
 * once for Return, and both must agree.
 */
#include "ui/InputPopUp.h"

#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/gui/Button.h"
#include "platform/gui/InputField.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/scene/Entity.h"

namespace tw {

TW_REGISTER_TYPE(InputPopUp) {
    type.Field("Background", &InputPopUp::Background)
        .Field("Input", &InputPopUp::Input)
        .Field("Message", &InputPopUp::Message);
}

namespace {

// The label of a button: the first text on it or below it.
void SetLabel(Entity* button, const std::string& text) {
    if (UIText* t = button ? button->GetComponentInChildren<UIText>(true) : nullptr) t->text = text;
}

}  // namespace

void InputPopUp::OnCreate() {
    // Each refusal returns before the bindings, so the Input dereference below is reached only
    // with a field present.
    if (!PopUpLayout.Get()) return Refuse("panel (PopUpLayout)");
    if (!Input.Get()) return Refuse("input field (Input)");
    if (!OkButton.Get()) return Refuse("OK button (OkButton)");
    BindTextPopUp();
    Input->EndEdit.Add(this, [this](const std::string&) { OnEndEdit(); });
    Show(CrossCancel.Get(), true);
    InputPopUpBase::OnCreate();
}

std::string InputPopUp::InputText() const {
    const InputField* f = Input.Get();
    return f ? f->GetText() : std::string();
}

void InputPopUp::SetPlaceholder(const std::string& text) {
    InputField* f = Input.Get();
    // The placeholder is held as a more general type; when it is not a text, the cast gives null
    // and the call changes nothing.
    if (auto* placeholder = f ? dynamic_cast<UIText*>(f->placeholder.Get()) : nullptr)
        placeholder->text = text;
}

void InputPopUp::SetMessage(const std::string& text) {
    if (UIText* m = Message.Get()) m->text = text;
}

void InputPopUp::SetOkButtonLable(const std::string& text) {
    SetLabel(OkButton.Get(), text);
}
void InputPopUp::SetCancelButtonLable(const std::string& text) {
    SetLabel(CancelButton.Get(), text);
}

// Counts outside 1 to 3 change nothing. Later is visible only for 3, and a count of 1 leaves OK
// without Cancel.
void InputPopUp::SetButtonsCount(int count, bool okButtonLeft) {
    (void)okButtonLeft;
    if (count < 1 || count > 3) return;
    Show(LaterButton.Get(), count == 3);
    if (count == 1) Show(CancelButton.Get(), false);
}

void InputPopUp::Update() {
    InputField* field = Input.Get();
    if (!field) return;
    if (UIText* shown = field->textComponent.Get(); shown && Message.Get())
        shown->fontSize = Message->fontSize;
    // Polling each frame also catches text set by code. With the option off, neither flag is
    // touched and the button keeps its own settings.
    if (BlockOkButtonIfEmpty) {
        const bool filled = !InputText().empty();
        if (Entity* ok = OkButton.Get()) {
            if (UIImage* image = ok->GetComponent<UIImage>()) image->raycastTarget = filled;
            if (Button* b = ok->GetComponent<Button>()) b->interactable = filled;
        }
    }
    // Focus once the panel is on screen, so typing lands in the field from the start.
    if (!_focused && State() == PopUpState::Open) {
        // Set once and never cleared, so a user who leaves the field is not pulled back into it on
        // the next frame.
        _focused = true;
        field->ActivateInputField();
    }
}

void InputPopUp::OnEndEdit() {
    // Return ends the editing too, as does a press elsewhere; only Return means OK.
    const std::string& typed = tw::Input::InputString();
    // Either line-end character counts as Return. The input class is written with its namespace
    // above because the member Input hides it inside this class.
    const bool returned =
        typed.find('\n') != std::string::npos || typed.find('\r') != std::string::npos;
    // Return does not pass through the OK button, so its blocked state has to be checked again
    // here.
    if (returned && !(BlockOkButtonIfEmpty && InputText().empty())) Finish(PopUpResult::Ok);
}

void InputPopUp::OnTick(float value) {
    if (UIImage* b = Background.Get()) b->color.a = value;
}

}  // namespace tw
