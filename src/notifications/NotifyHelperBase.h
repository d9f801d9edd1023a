#pragma once
// One kind of notification (news, the rate-this-app prompt): whether it wants to show
// now and how to show its popup. A NotifyManager shows one helper at a time.

#include "platform/core/Multicast.h"

namespace tw {

enum class NotifyStatus {
    Optional = 0,  // rationed: one optional popup per manager and run
    Required = 1,
};

class NotifyHelperBase {
public:
    virtual ~NotifyHelperBase() = default;

    // Larger is more important.
    int Priority = 0;
    NotifyStatus Status = NotifyStatus::Optional;
    // Raised when the helper's popup has closed, so the manager goes on.
    Event<> PopUpClosedEvent;

    // Called once by the manager's Init().
    virtual void Init() = 0;
    // True when a popup is now showing.
    virtual bool ShowPopUp() = 0;
    // Whether the helper wants to show now; asked anew at every selection.
    virtual bool NeedShowPopUp() const = 0;
    // Releases what was prepared for a popup that will not be shown.
    virtual void UnloadResoursesIfNotShowed() = 0;
    virtual void OnPopUpClosedEvent() { PopUpClosedEvent.Invoke(); }

protected:
    NotifyHelperBase() = default;
};

}  // namespace tw
