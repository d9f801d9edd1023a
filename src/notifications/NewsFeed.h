#pragma once
// Reads the news feed: JSON text, either one notification object or an object whose
// "notifications" key is an array of them (in the order they are to be offered).
//
//   {"id": "42", "type": "text",
//    "data": {"title": "...", "text": "...",
//             "ok_button": {"text": "Open", "action": "https://..."},
//             "cancel_button": {"text": "Not now"}}}
//   {"id": "7", "type": "image",
//    "data": {"prefix": "...", "free_package": "com.vantrel.zoo", "paid_package": "...",
//             "background_x": "https://.../zoo.png"}}
//
// Every entry is checked before it is built: "id" a plain id (FeedChecks.h), "type"
// "text" or "image", "data" an object, the action and the picture http(s) addresses,
// free_package a plain package name (paid_package too when given), every text a string.
// An entry that fails is dropped and a warning says why; a missing "prefix" is the id,
// other missing texts are empty. Text that is not JSON gives no notification and one
// warning. Never throws.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "notifications/NotificationBase.h"

namespace tw {

class NewsFeed {
public:
    // The feed's valid notifications in feed order; `warnings` gets one line per
    // problem.
    static std::vector<std::shared_ptr<NotificationBase>> Read(std::string_view text,
                                                               std::vector<std::string>& warnings);
};

}  // namespace tw
