#pragma once
// The news helper: fetches the feed once per run, keeps the first notification the user
// has not accepted yet, and shows it once as the promotion manager's popup.
//
// The entry component starts FetchNotification on its first frame (NewsNotify set and
// NewsUrl given; the address is NewsUrl/BuildName/ShortName/NewsJsonFile). The routine
// polls the download once per frame (HttpFetch: http(s) only, 256 KiB, 10 s), reads it
// (NewsFeed), skips notifications whose mark is false, and offers the first one left:
// a text notification at once, an image notification once its picture has come in
// through the entry's BackgroundLoadImage (4 MiB). Every failure is a warning starting
// "News: " and leaves no notification.

#include <memory>
#include <string>

#include "notifications/NotificationBase.h"
#include "notifications/NotifyHelperBase.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"

namespace tw {

class EntryPointBase;
class ImageNotification;
class NavigationControl;

class NewsHelper : public NotifyHelperBase, public std::enable_shared_from_this<NewsHelper> {
public:
    // The single instance, made on first use.
    static const std::shared_ptr<NewsHelper>& Instance();
    // Test hook: a fresh instance for the next run.
    static void ResetForTests();

    bool IsShowed = false;
    bool IsFetched = false;
    // Set when the fetch has ended, whatever came of it (the picture's load included).
    bool IsFetchOver = false;
    std::shared_ptr<NotificationBase> Notification;

    // The stepped routine that fetches and reads the feed at `url`; run it on
    // `applicationBase` (whose BackgroundLoadImage fetches a picture).
    Routine FetchNotification(std::string url, Ref<EntryPointBase> applicationBase);
    void FetchBackgroundImage(std::shared_ptr<ImageNotification> notification,
                              EntryPointBase* applicationBase);
    // Shows the notification on `page` once per run; false when there is none or it
    // could not be shown.
    bool ShowNotification(NavigationControl* page);

    void Init() override {}
    // ShowNotification on the navigation controller's active page.
    bool ShowPopUp() override;
    // Fetched, not shown yet, and a notification is there.
    bool NeedShowPopUp() const override { return IsFetched && !IsShowed && Notification; }
    void UnloadResoursesIfNotShowed() override {}

    NewsHelper() = default;
};

}  // namespace tw
