#include "notifications/ImageNotification.h"

#include "childlock/UIButtonLockableBase.h"
#include "navigation/NavigationControl.h"
#include "navigation/PopUpButtons.h"
#include "platform/core/Log.h"
#include "promotion/INativePlugin.h"
#include "promotion/NativePluginFactory.h"
#include "ui/ImagePopUpBase.h"
#include "ui/UIButtonSimpleBase.h"

namespace tw {

ImageNotification::ImageNotification(std::string id, std::string type, std::string prefix,
                                     std::string freePackage, std::string paidPackage,
                                     std::string backgroundUrl)
    : NotificationBase(std::move(id), std::move(type)),
      _prefix(std::move(prefix)),
      _freePackage(std::move(freePackage)),
      _paidPackage(std::move(paidPackage)),
      _backgroundUrl(std::move(backgroundUrl)) {}

bool ImageNotification::Show(NavigationControl* page) {
    Log::Info("News: Is showing");
    if (!Background) return false;
    ImagePopUpBase* popup = page ? page->CreateImagePopUp() : nullptr;
    if (!popup) return false;
    // The notification must be owned by a shared_ptr; otherwise this is empty, and the closing and
    // Yes handlers do nothing.
    const std::weak_ptr<NotificationBase> weak = weak_from_this();
    popup->ClosedEvent.Add([weak] {
        if (auto self = weak.lock()) self->OnPopUpClosed();
    });
    popup->MarginPercent = 5;
    popup->Init(Background.Get(), 1);
    popup->ShowCloseButton = true;

    if (auto* close = PopUpButtons::Simple(popup, popup->CloseButton.Get())) {
        // Unlike Yes, closing does not call DoNotShowLater.
        close->Click.Add([](Object*) {
            Log::Info(" click on CloseButton");
            PopUpButtons::GoBack();
        });
    }
    if (auto* yes = PopUpButtons::Lockable(popup, popup->YesButton.Get(), true)) {
        yes->Click.Add([weak](Object*) {
            // The lock lasts until the handler returns, so the notification stays alive through
            // GoBack. The cast holds because the weak pointer came from this very object.
            auto self = std::static_pointer_cast<ImageNotification>(weak.lock());
            if (!self) return;
            const std::string package = self->FreePackage();
            PopUpButtons::GoBack();
            self->DoNotShowLater();
            // Without a plugin no app is opened, but GoBack and DoNotShowLater have already run.
            if (auto plugin = NativePluginFactory().GetNativePlugin())
                plugin->ShowOtherApp(package);
        });
    }
    return true;
}

}  // namespace tw
