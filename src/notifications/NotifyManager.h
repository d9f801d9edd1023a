#pragma once
// A queue of notification helpers that shows their popups one at a time, most
// important first. The entry component owns two: the start-up manager and the
// promotion manager.
//
// This is the part the service registry needs; the notification manager fills in
// Init(), the selection and ration of ShowPopUps, ResetShowsCounter and the shared
// PopUpIsShowing flag.

#include <memory>
#include <vector>

#include "notifications/NotifyHelperBase.h"

namespace tw {

class NotifyManager {
public:
    NotifyManager() = default;
    virtual ~NotifyManager() = default;
    NotifyManager(const NotifyManager&) = delete;
    NotifyManager& operator=(const NotifyManager&) = delete;

    // Helpers in registration order.
    std::vector<std::shared_ptr<NotifyHelperBase>> Notifies;

    void ShowPopUps() { ShowPopUps(true); }
    // Shows the next popup if one is due; with `runOnlyOnce`, only on the first call.
    virtual void ShowPopUps(bool runOnlyOnce) { (void)runOnlyOnce; }
};

}  // namespace tw
