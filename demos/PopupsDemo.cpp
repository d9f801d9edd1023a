/*
 * Opens each kind of popup from a button and reports how it was closed. An Open method calls its
 * Show method, which creates the popup through PopUpFactory under this object, attaches a result
 * handler and fills in the content. The handler writes the result to ResultLabel, which holds only
 * the latest message. Escape is polled in Update and goes to whichever popup is on top.
 */
#include "demos/PopupsDemo.h"

#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/gui/UIText.h"
#include "platform/render/Texture.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Operations.h"
#include "ui/ImagePopUp.h"
#include "ui/InputPopUp.h"
#include "ui/PopUpFactory.h"
#include "ui/SimpleImagePopUp.h"
#include "ui/TextPopUp.h"

namespace tw {

TW_REGISTER_TYPE(PopupsDemo) {
    type.Field("TextPopUpTemplate", &PopupsDemo::TextPopUpTemplate)
        .Field("ImagePopUpTemplate", &PopupsDemo::ImagePopUpTemplate)
        .Field("InputPopUpTemplate", &PopupsDemo::InputPopUpTemplate)
        .Field("SimpleImagePopUpTemplate", &PopupsDemo::SimpleImagePopUpTemplate)
        .Field("Picture", &PopupsDemo::Picture)
        .Field("ResultLabel", &PopupsDemo::ResultLabel);
}
TW_REGISTER_OPERATION(PopupsDemo, OpenTextPopUp)
TW_REGISTER_OPERATION(PopupsDemo, OpenTwoPopUps)
TW_REGISTER_OPERATION(PopupsDemo, OpenImagePopUp)
TW_REGISTER_OPERATION(PopupsDemo, OpenInputPopUp)
TW_REGISTER_OPERATION(PopupsDemo, OpenSimpleImagePopUp)

namespace {

// Dismissed reads "Back" to tell it apart from the Close button; a value without a case of its own
// reads "None".
const char* Name(PopUpResult r) {
    switch (r) {
        case PopUpResult::Ok:
            return "OK";
        case PopUpResult::Cancel:
            return "Cancel";
        case PopUpResult::Later:
            return "Later";
        case PopUpResult::Close:
            return "Close";
        case PopUpResult::Dismissed:
            return "Back";
        default:
            return "None";
    }
}

}  // namespace

void PopupsDemo::Report(const std::string& text) {
    // The label is optional; without it reports are dropped.
    if (UIText* label = ResultLabel.Get()) label->text = text;
}

void PopupsDemo::Watch(PopUpBase* popup, const std::string& kind) {
    // Accepts null so that callers can pass the factory's result straight in and have a failure
    // reported here.
    if (!popup) {
        Report(kind + ": not shown (see the log)");
        return;
    }
    // The kind is captured by value because the handler runs after this call has returned. A text
    // popup closed with OK reports "Text popup: OK".
    popup->ResultEvent.Add(this, [this, kind](PopUpResult r) { Report(kind + ": " + Name(r)); });
}

TextPopUp* PopupsDemo::ShowTextPopUp(const std::string& title, const std::string& message) {
    auto* popup =
        PopUpFactory::Create<TextPopUp>(GetEntity(), TextPopUpTemplate.Get(), "TextPopUp");
    Watch(popup, "Text popup");
    // Watch has already reported the failure, so this only keeps the setters below from using a
    // null popup.
    if (!popup) return nullptr;
    popup->SetTitle(title);
    popup->SetMessage(message);
    popup->SetButtonsCount(2, false);
    popup->SetCancelButtonLable("Cancel");
    popup->SetOkButtonLable("OK");
    popup->SetCrossCancelVisible(true);
    return popup;
}

ImagePopUp* PopupsDemo::ShowImagePopUp() {
    auto* popup =
        PopUpFactory::Create<ImagePopUp>(GetEntity(), ImagePopUpTemplate.Get(), "ImagePopUp");
    Watch(popup, "Image popup");
    if (!popup) return nullptr;
    popup->ShowCloseButton = true;
    popup->Init(Picture.Get(), 2);
    return popup;
}

InputPopUp* PopupsDemo::ShowInputPopUp() {
    auto* popup =
        PopUpFactory::Create<InputPopUp>(GetEntity(), InputPopUpTemplate.Get(), "InputPopUp");
    // Does not use Watch, whose handler would report the plain result as well as the greeting set
    // up below.
    if (!popup) {
        Report("Input popup: not shown (see the log)");
        return nullptr;
    }
    popup->SetMessage("What is your name?");
    popup->SetPlaceholder("Type here");
    // The handler reads the popup later, so it holds a reference it can check instead of a bare
    // pointer.
    Ref<InputPopUp> ref = popup;
    popup->ResultEvent.Add(this, [this, ref](PopUpResult r) {
        const InputPopUp* p = ref.Get();
        // Only OK uses the typed text: "Ada" gives "Hello, Ada!", while Cancel gives "Input popup:
        // Cancel".
        if (r == PopUpResult::Ok && p)
            Report("Hello, " + p->InputText() + "!");
        else
            Report(std::string("Input popup: ") + Name(r));
    });
    return popup;
}

SimpleImagePopUp* PopupsDemo::ShowSimpleImagePopUp() {
    auto* popup = PopUpFactory::Create<SimpleImagePopUp>(
        GetEntity(), SimpleImagePopUpTemplate.Get(), "SimpleImagePopUp");
    Watch(popup, "Simple image popup");
    return popup;
}

void PopupsDemo::OpenTextPopUp() {
    ShowTextPopUp("Hello!",
                  "Popups slide in from above and out downwards. Escape closes the top one.");
}

void PopupsDemo::OpenTwoPopUps() {
    // The order of these calls sets the stacking: the second popup lies on top and takes the first
    // Escape.
    ShowTextPopUp("First", "This one opened first, so it closes last.");
    ShowTextPopUp("Second", "Press Escape twice: this one goes first, then the one below.");
}

void PopupsDemo::OpenImagePopUp() {
    ShowImagePopUp();
}
void PopupsDemo::OpenInputPopUp() {
    ShowInputPopUp();
}
void PopupsDemo::OpenSimpleImagePopUp() {
    ShowSimpleImagePopUp();
}

void PopupsDemo::Update() {
    // CloseTopmost is called only on the frame Escape goes down, so one key press closes at most
    // one popup here. Its false result means that there was none to close.
    if (Input::GetKeyDown(KeyCode::Escape) && !PopUpBase::CloseTopmost())
        Report("No popup to close");
}

}  // namespace tw
