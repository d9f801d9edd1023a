/*
 * Carries a notification from the feed address to the popup. FetchNotification downloads and reads
 * the feed and picks one item; a picture is then loaded by FetchBackgroundImage, whose callback
 * finishes the fetch. The outcome is held in Notification, IsFetched and IsFetchOver, which decide
 * whether the helper asks to be shown. ShowNotification then shows the item and passes its closing
 * on to the helper's own event.
 */
#include "notifications/NewsHelper.h"

#include <sstream>

#include "app/EntryPointBase.h"
#include "navigation/NavigationControllerBase.h"
#include "navigation/PageBase.h"
#include "notifications/HttpFetch.h"
#include "notifications/ImageNotification.h"
#include "notifications/NewsFeed.h"
#include "platform/core/Log.h"

namespace tw {

namespace {

std::shared_ptr<NewsHelper>& Slot() {
    static std::shared_ptr<NewsHelper> instance;
    return instance;
}

std::string TextForm(const Asset* asset) {
    if (!asset) return "null";
    std::ostringstream out;
    out << asset->GetName() << " (" << asset->GetType().Name() << ")";
    return out.str();
}

}  // namespace

const std::shared_ptr<NewsHelper>& NewsHelper::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<NewsHelper>();
    return slot;
}

void NewsHelper::ResetForTests() {
    Slot().reset();
}

// Both parameters are taken by value because the routine is suspended during the download and may
// outlive the caller's arguments.
Routine NewsHelper::FetchNotification(std::string url, Ref<EntryPointBase> applicationBase) {
    auto fetch = std::make_shared<HttpFetch>(url, HttpFetch::MaxFeedBytes);
    co_await RunHttpFetch(fetch);
    if (!fetch->Succeeded()) {
        Log::Warning("News: the feed " + url + " could not be fetched: " + fetch->Error());
        IsFetchOver = true;
        co_return;
    }
    std::vector<std::string> warnings;
    auto notifications = NewsFeed::Read(fetch->Body(), warnings);
    for (const std::string& warning : warnings)
        Log::Warning("News: " + warning + " (" + url + ")");
    // Stops at the first item whose mark is still true. With 41 already accepted and 42 a text, 42
    // is offered and 43 is not looked at.
    for (auto& notification : notifications) {
        if (!notification->NeedShowLater()) continue;
        Notification = notification;
        if (auto image = std::dynamic_pointer_cast<ImageNotification>(notification)) {
            if (applicationBase) {
                FetchBackgroundImage(image, applicationBase.Get());
                // IsFetchOver stays false here: the picture is still loading, and the load's
                // callback sets it.
                co_return;
            }
            // An image cannot be fetched without the entry component, so it is withdrawn.
            // IsFetched stays false and the items after it are not tried.
            Notification.reset();
        } else {
            IsFetched = true;
        }
        break;
    }
    IsFetchOver = true;
}

// The callback holds only weak references, so a slow load keeps neither the helper nor the
// notification alive. If the helper is gone by then, the result is ignored.
void NewsHelper::FetchBackgroundImage(std::shared_ptr<ImageNotification> notification,
                                      EntryPointBase* applicationBase) {
    Log::Info("News: Starting fetching background image...");
    std::weak_ptr<ImageNotification> weak = notification;
    std::weak_ptr<NewsHelper> helper = weak_from_this();
    applicationBase->BackgroundLoadImage(
        notification->BackgroundUrl(), [helper, weak](Ref<Asset> t) {
            Log::Info("News: Background is fetched. Image = " + TextForm(t.Get()));
            auto self = helper.lock();
            if (!self) return;
            auto& Notification = self->Notification;
            auto image = weak.lock();
            // Null both for a failed load and for an asset of another kind, so the two end in the
            // same branch.
            auto* texture = dynamic_cast<Texture*>(t.Get());
            if (image && texture) {
                image->Background = texture;
            } else if (image && Notification == image) {
                // Offered without its picture, it would count as shown and show nothing.
                Log::Warning("News: the picture " + image->BackgroundUrl() +
                             " could not be loaded; notification " + image->Id() + " is dropped");
                Notification.reset();
            }
            // Set after a failed load too; NeedShowPopUp also tests Notification, so a dropped
            // item is still not offered.
            self->IsFetched = true;
            self->IsFetchOver = true;
        });
}

bool NewsHelper::ShowNotification(NavigationControl* page) {
    if (!Notification) return false;
    // Set before the attempt, so a popup that could not be built is not offered again by
    // NeedShowPopUp.
    IsShowed = true;
    if (!Notification->Show(page)) return false;
    // Added only after a successful Show, since a failed one raises no closing. It forwards the
    // closing to the event a NotifyManager waits on.
    Notification->PopUpClosed.Add([this] { OnPopUpClosedEvent(); });
    return true;
}

bool NewsHelper::ShowPopUp() {
    auto& nav = EntryPointBase::NavigationController;
    return ShowNotification(nav ? nav->ActivPage() : nullptr);
}

}  // namespace tw
