#include "notifications/NewsFeed.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonParse.h"

#include "notifications/FeedChecks.h"
#include "notifications/ImageNotification.h"
#include "notifications/TextNotification.h"

namespace tw {

namespace {

using nlohmann::json;

// Reads an optional text; false when the key holds something else than a string.
bool TextAt(const json& object, const char* key, std::string& out) {
    // Cleared first, so a refused or absent key never leaves an old value behind. An absent key
    // and a JSON null both read as empty text and count as success.
    out.clear();
    if (!object.is_object()) return true;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// The buttons are optional objects: an absent one is read as an empty object, so its texts come
// out empty. The OK address is still checked afterwards.
std::shared_ptr<NotificationBase> BuildText(const std::string& id, const std::string& type,
                                            const json& data, std::string& why) {
    std::string title, text, okText, okAction, cancelText;
    // Must outlive ok and cancel, which are references bound either to the feed's own object or to
    // this one; nothing is copied.
    const json empty = json::object();
    const auto okIt = data.find("ok_button");
    const auto cancelIt = data.find("cancel_button");
    const json& ok = okIt != data.end() ? *okIt : empty;
    const json& cancel = cancelIt != data.end() ? *cancelIt : empty;
    // A button given as null is present but not an object, so it is refused here, whereas a null
    // title or text is accepted as empty.
    if (!ok.is_object() || !cancel.is_object()) {
        why = "its buttons are not objects";
        return nullptr;
    }
    if (!TextAt(data, "title", title) || !TextAt(data, "text", text) ||
        !TextAt(ok, "text", okText) || !TextAt(ok, "action", okAction) ||
        !TextAt(cancel, "text", cancelText)) {
        why = "a text is not a string";
        return nullptr;
    }
    if (!IsWebAddress(okAction)) {
        why = "its OK action is not an http(s) address";
        return nullptr;
    }
    return std::make_shared<TextNotification>(id, type, title, text, okText, okAction, cancelText);
}

std::shared_ptr<NotificationBase> BuildImage(const std::string& id, const std::string& type,
                                             const json& data, std::string& why) {
    std::string prefix, freePackage, paidPackage, background;
    if (!TextAt(data, "prefix", prefix) || !TextAt(data, "free_package", freePackage) ||
        !TextAt(data, "paid_package", paidPackage) || !TextAt(data, "background_x", background)) {
        why = "a text is not a string";
        return nullptr;
    }
    // Tests for the key, not for empty text: {"prefix": ""} and {"prefix": null} keep an empty
    // prefix, and only an absent key takes the id.
    if (!data.contains("prefix")) prefix = id;
    if (!IsPackageName(freePackage)) {
        why = "its free_package is not a plain package name";
        return nullptr;
    }
    // The paid package may be left out, so empty text passes; text that is given must meet the
    // same rule as the free one.
    if (!paidPackage.empty() && !IsPackageName(paidPackage)) {
        why = "its paid_package is not a plain package name";
        return nullptr;
    }
    if (!IsWebAddress(background)) {
        why = "its background_x is not an http(s) address";
        return nullptr;
    }
    return std::make_shared<ImageNotification>(id, type, prefix, freePackage, paidPackage,
                                               background);
}

// The id is checked before the data so that later warnings can name the notification. On failure
// the result is null and why holds the reason.
std::shared_ptr<NotificationBase> Build(const json& entry, std::string& why) {
    if (!entry.is_object()) {
        why = "it is not an object";
        return nullptr;
    }
    std::string id, type;
    // A numeric id is refused as well: {"id": 42} fails in TextAt, while {"id": "42"} goes on to
    // the plain-id check.
    if (!TextAt(entry, "id", id) || !IsNotificationIdText(id)) {
        why = "its id is missing or not a plain id";
        return nullptr;
    }
    const auto data = entry.find("data");
    if (data == entry.end() || !data->is_object()) {
        why = "notification " + id + " has no data object";
        return nullptr;
    }
    // The result can be ignored: a type that is not a string leaves the text empty, which matches
    // neither kind and ends in the last branch.
    TextAt(entry, "type", type);
    std::shared_ptr<NotificationBase> built;
    if (type == "text") {
        built = BuildText(id, type, *data, why);
    } else if (type == "image") {
        built = BuildImage(id, type, *data, why);
    } else {
        why = "its type is neither text nor image";
    }
    // Puts the id before the builder's reason, and Read adds its own start, giving for example
    // "dropped a notification: notification 7: a text is not a string".
    if (!built) why = "notification " + id + ": " + why;
    return built;
}

}  // namespace

std::vector<std::shared_ptr<NotificationBase>> NewsFeed::Read(std::string_view text,
                                                              std::vector<std::string>& warnings) {
    std::vector<std::shared_ptr<NotificationBase>> found;
    try {
        json feed;
        std::string why;
        if (!ParseJson(text, feed, why)) {
            warnings.emplace_back("the feed is not JSON: " + why);
            return found;
        }
        const json* entries = &feed;
        json single = json::array();
        if (feed.is_object() && feed.contains("notifications")) {
            entries = &feed["notifications"];
            if (!entries->is_array()) {
                warnings.emplace_back("the feed's notifications are not a list");
                return found;
            }
        } else {
            single.push_back(feed);
            entries = &single;
        }
        for (const json& entry : *entries) {
            std::string why;
            if (auto n = Build(entry, why)) {
                found.push_back(std::move(n));
            } else {
                warnings.push_back("dropped a notification: " + why);
            }
        }
    } catch (const std::exception& e) {
        // Allocation failures and the like: the feed counts as unreadable.
        found.clear();
        warnings.push_back(std::string("the feed could not be read: ") + e.what());
    }
    return found;
}

}  // namespace tw
