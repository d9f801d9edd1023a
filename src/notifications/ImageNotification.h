#pragma once
// A news item promoting another app: its picture (fetched from BackgroundUrl) in the
// entry component's image popup (ImagePopUpTemplate) with one Yes button and a close
// button. Yes is a hold-to-unlock button (child lock and banner on): its click goes
// back, marks the notification accepted and opens FreePackage's store page through the
// native bridge. Close is a simple button that goes back.

#include <string>

#include "notifications/NotificationBase.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace tw {

class ImageNotification : public NotificationBase {
public:
    ImageNotification(std::string id, std::string type, std::string prefix, std::string freePackage,
                      std::string paidPackage, std::string backgroundUrl);

    const std::string& Prefix() const { return _prefix; }
    const std::string& FreePackage() const { return _freePackage; }
    const std::string& PaidPackage() const { return _paidPackage; }
    const std::string& BackgroundUrl() const { return _backgroundUrl; }
    // None until the picture has been fetched.
    Ref<Texture> Background;

    bool Show(NavigationControl* page) override;

private:
    std::string _prefix;
    std::string _freePackage;
    std::string _paidPackage;
    std::string _backgroundUrl;
};

}  // namespace tw
