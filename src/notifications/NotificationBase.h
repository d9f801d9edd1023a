#pragma once
// One news item from the feed, shown once as a popup on a page. Its mark in the options
// store, "NotificationLater" + NotificationId() (Boolean, default true), turns false
// when the user accepts it (OK or Yes); cancelling or closing leaves it.
//
// Kinds: TextNotification (feed type "text") and ImageNotification ("image"); the feed
// reader (NewsFeed.h) builds them from checked JSON objects.

#include <memory>
#include <string>

#include "platform/core/Multicast.h"

namespace tw {

class NavigationControl;
class OptionsProviderBase;

class NotificationBase : public std::enable_shared_from_this<NotificationBase> {
public:
    static constexpr const char* NotificationPrefix = "notification_";
    // The options store; the entry component assigns it on creation. Without one,
    // every notification may still be shown and accepting stores nothing.
    inline static std::shared_ptr<OptionsProviderBase> Options;

    virtual ~NotificationBase() = default;
    NotificationBase(const NotificationBase&) = delete;
    NotificationBase& operator=(const NotificationBase&) = delete;

    const std::string& Id() const { return _id; }
    const std::string& Type() const { return _type; }
    // Raised when the popup's scene object has been destroyed.
    Event<> PopUpClosed;

    virtual void OnPopUpClosed() { PopUpClosed.Invoke(); }
    // Builds and shows the popup on `page`; false when none could be shown (no page,
    // template refused, no picture), then PopUpClosed never follows.
    virtual bool Show(NavigationControl* page) = 0;

    // "notification_" + Id.
    std::string NotificationId() const { return NotificationPrefix + _id; }
    // The mark: true while the notification may still be shown.
    bool NeedShowLater() const;
    void DoNotShowLater();

protected:
    NotificationBase(std::string id, std::string type)
        : _id(std::move(id)), _type(std::move(type)) {}

private:
    std::string _id;
    std::string _type;
};

}  // namespace tw
