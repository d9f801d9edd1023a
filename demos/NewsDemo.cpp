/*
 * Two buttons drive the application's own news and promotion objects, and a status line reports
 * what they hold. The handlers change state and return; Update rereads that state on each frame,
 * so no result has to be passed back to the label.
 */
#include "demos/NewsDemo.h"

#include "app/Application.h"
#include "menu/OptionsProvider.h"
#include "notifications/NewsHelper.h"
#include "notifications/NotifyManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIText.h"
#include "ui/UIButtonSimple.h"

namespace tw {

TW_REGISTER_TYPE(NewsDemo) {
    type.Field("FetchButton", &NewsDemo::FetchButton)
        .Field("LevelMapButton", &NewsDemo::LevelMapButton)
        .Field("StatusLabel", &NewsDemo::StatusLabel)
        .Field("FeedUrl", &NewsDemo::FeedUrl);
}

void NewsDemo::Start() {
    // Either button may be unset; the other still works.
    if (UIButtonSimple* b = FetchButton.Get()) b->Click.Add(this, [this](Object*) { FetchNews(); });
    if (UIButtonSimple* b = LevelMapButton.Get())
        b->Click.Add(this, [this](Object*) { OpenLevelMap(); });
}

void NewsDemo::FetchNews() {
    auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
    // Once a notification is held, further presses are ignored.
    if (!app || NewsHelper::Instance()->Notification) return;
    // The address has to be in place before the fetch starts.
    app->NewsUrl = FeedUrl;
    app->StartNewsFetch();
}

void NewsDemo::OpenLevelMap() {
    auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
    if (!app || !app->AppOptions || !app->PromoNotifyManager) return;
    // The opening is counted first, so the manager runs with this one included.
    app->AppOptions->SetLevelMapLaunches(app->AppOptions->LevelMapLaunches() + 1);
    app->PromoNotifyManager->ShowPopUps(false);
}

void NewsDemo::Update() {
    UIText* label = StatusLabel.Get();
    auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
    if (!label || !app || !app->AppOptions) return;
    const auto& news = NewsHelper::Instance();
    // The order of the tests matters: "shown" wins over the rest, and IsFetchOver counts only
    // while there is no notification. A notification whose IsFetched is still false reads
    // "fetching picture".
    const std::string state = news->IsShowed ? "shown"
                              : news->Notification
                                  ? (news->IsFetched ? "ready" : "fetching picture")
                              : news->IsFetchOver ? "none (see the log)"
                                                  : "not fetched";
    label->text = "Level map opened " + std::to_string(app->AppOptions->LevelMapLaunches()) +
                  " times. News: " + state + ". Rate prompt: every 5th opening" +
                  (app->AppOptions->MbRateWasShowed() ? " (rated)" : "");
}

}  // namespace tw
