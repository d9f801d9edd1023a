#include "notifications/TextNotification.h"

#include "app/EntryPointBase.h"
#include "childlock/UIButtonLockableBase.h"
#include "navigation/NavigationControl.h"
#include "navigation/PopUpButtons.h"
#include "platform/scene/Engine.h"
#include "platform/system/AppServices.h"
#include "ui/TextPopUpBase.h"
#include "ui/UIButtonSimpleBase.h"

namespace tw {

TextNotification::TextNotification(std::string id, std::string type, std::string title,
                                   std::string text, std::string okText, std::string okAction,
                                   std::string cancelText)
    : NotificationBase(std::move(id), std::move(type)),
      _title(std::move(title)),
      _text(std::move(text)),
      _okText(std::move(okText)),
      _okAction(std::move(okAction)),
      _cancelText(std::move(cancelText)) {}

bool TextNotification::Show(NavigationControl* page) {
    TextPopUpBase* popup = page ? page->CreatePopUp() : nullptr;
    if (!popup) return false;
    // The handlers hold a weak reference, so the popup does not keep the notification alive; once
    // it is gone, closing and OK do nothing here.
    const std::weak_ptr<NotificationBase> weak = weak_from_this();
    popup->ClosedEvent.Add([weak] {
        if (auto self = weak.lock()) self->OnPopUpClosed();
    });
    popup->SetTitle(Title());
    popup->SetMessage(Text());
    popup->SetButtonsCount(2, false);
    popup->SetCancelButtonLable(CancelText());
    popup->SetOkButtonLable(OkText());

    if (auto* cancel = PopUpButtons::Simple(popup, popup->CancelButton.Get())) {
        // Leaves the mark untouched, so the same item can be offered again in a later run.
        cancel->Click.Add([](Object*) { PopUpButtons::GoBack(); });
    }
    // Passing true sets the child lock and the banner even on a button the designer left unlocked,
    // because OK leads out of the app.
    if (auto* ok = PopUpButtons::Lockable(popup, popup->OkButton.Get(), true)) {
        ok->Click.Add([weak](Object*) {
            // The static cast is valid because weak was taken from this very TextNotification; an
            // expired one gives null. The strong reference then keeps the object alive through
            // GoBack.
            auto self = std::static_pointer_cast<TextNotification>(weak.lock());
            if (!self) return;
            // Stored before the address opens: leaving the app may end the process.
            self->DoNotShowLater();
            const std::string action = self->OkAction();
            PopUpButtons::GoBack();
            Engine::Current().App().OpenURL(action);
        });
    }
    return true;
}

}  // namespace tw
