/*
 * Keeps the mark in the shared options store, not in the object, so notifications with equal ids
 * share it.
 */
#include "notifications/NotificationBase.h"

#include "storage/OptionsProviderBase.h"

namespace tw {

bool NotificationBase::NeedShowLater() const {
    return !Options || Options->IsShowNotificationLater(NotificationId());
}

void NotificationBase::DoNotShowLater() {
    if (Options) Options->ShowNotificationLater(NotificationId(), false);
}

}  // namespace tw
