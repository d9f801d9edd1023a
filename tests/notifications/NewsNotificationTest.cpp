// News from a feed served on 127.0.0.1 into the shipped game: a text and an image
// notification fetched, shown once per run at the level map, accepted only through the
// child lock, marked, and not offered again after a restart; feeds and pictures that
// are slow, too large, malformed or point elsewhere give a warning and nothing else.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "notifications/GameFixture.h"
#include "notifications/ImageNotification.h"
#include "notifications/TextNotification.h"
#include "platform/core/Log.h"
#include "platform/gui/Button.h"
#include "platform/system/Preferences.h"
#include "support/LoopbackServer.h"
#include "ui/ImagePopUpBase.h"
#include "ui/TextPopUpBase.h"

namespace tw::test {
namespace {

// Follows news all the way through the running game: a loopback server offers a feed, the start of
// the game fetches it into NewsHelper, opening the level map shows it, and a finger on the popup
// decides what happens next. What a player decided lives in the preferences, which outlast
// RestartGame, so the tests restart to see whether an item is offered again. The server must exist
// before the game starts, and app_ and the popup pointers must be taken anew after a restart.
const std::string kFeedPath = "/desktop/tracewild/notification.json";

// A file that cannot be opened gives an empty string rather than an error, so callers have to
// check for that.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The action is pasted into the JSON as it is, so it must not contain quotes or backslashes that
// would need escaping.
std::string TextFeed(const std::string& action = "https://vantrel.example/letters") {
    return R"j({"notifications": [{"id": "42", "type": "text", "data": {
        "title": "New letters!", "text": "Five new animals to trace.",
        "ok_button": {"text": "Open", "action": ")j" +
           action + R"j("}, "cancel_button": {"text": "Not now"}}}]})j";
}

std::string ImageFeed(const std::string& picture) {
    return R"j({"id": "zoo1", "type": "image", "data": {"free_package": "com.vantrel.zoo",
        "paid_package": "com.vantrel.zoo_full", "background_x": ")j" +
           picture + R"j("}})j";
}

LoopbackReply Ok(std::string body) {
    return {"200 OK", "", std::move(body), -1, 0};
}

class NewsNotificationTest : public GameFixture {
protected:
    // Asks whether the key exists at all, which tells a notification nobody has decided on from
    // one with a stored answer. For id 42 the key is NotificationLaternotification_42Value.
    bool Marked(const std::string& id) {
        return E().Prefs().HasKey("NotificationLaternotification_" + id + "Value");
    }
    // Reads the stored answer through the options of the current run. False after a hold is the
    // state in which the next start offers the item no more.
    bool MarkValue(const std::string& id) {
        return app_->AppOptions->IsShowNotificationLater("notification_" + id);
    }
};

TEST_F(NewsNotificationTest, ATextNotificationShowsOnceAndHoldingOkOpensItsAddressForGood) {
    LoopbackServer server({{kFeedPath, Ok(TextFeed())}});
    ASSERT_NE(StartGame(server.Url()), nullptr);
    // The notification is ready as soon as the game is up; opening the map only shows it.
    EXPECT_TRUE(std::dynamic_pointer_cast<TextNotification>(NewsHelper::Instance()->Notification));
    OpenLevelMap();
    auto* popup = dynamic_cast<TextPopUpBase*>(Top());
    ASSERT_NE(popup, nullptr);
    Keep(Render(), "news_text");

    // Cancel closes it and stores nothing; the run does not offer it again.
    Tap(popup->CancelButton.Get());
    EXPECT_EQ(Top(), nullptr);
    EXPECT_FALSE(Marked("42"));
    // Together with the opening above these are numbers 2 to 6, so the rate prompt arrives at the
    // 5th and is still up at the 6th. That is why the next check looks at the kind of popup
    // instead of expecting none.
    for (int i = 0; i < 5; ++i)
        OpenLevelMap();
    EXPECT_FALSE(dynamic_cast<TextPopUpBase*>(Top()));
    if (Top()) Top()->CloseAndDestroy();  // the rate prompt at the 5th opening
    Steps(60);

    // The next run offers it again; a tap on OK is not enough, a hold is.
    ASSERT_NE(RestartGame(server.Url()), nullptr);
    OpenLevelMap();
    popup = dynamic_cast<TextPopUpBase*>(Top());
    ASSERT_NE(popup, nullptr);
    Tap(popup->OkButton.Get());
    // Clicks the control from code, past the finger handling: the child lock has to stop this path
    // as well as the short tap.
    popup->OkButton->GetComponentInChildren<Button>()->PerformClick();
    Steps(30);
    EXPECT_EQ(Top(), popup);
    EXPECT_TRUE(E().App().OpenedUrls().empty());
    Hold(popup->OkButton.Get());
    EXPECT_EQ(Top(), nullptr);
    ASSERT_EQ(E().App().OpenedUrls().size(), 1u);
    EXPECT_EQ(E().App().OpenedUrls()[0], "https://vantrel.example/letters");
    EXPECT_FALSE(MarkValue("42"));

    // Accepted: the feed still lists it, but no later run offers it.
    ASSERT_NE(RestartGame(server.Url()), nullptr);
    EXPECT_EQ(NewsHelper::Instance()->Notification, nullptr);
    // The 8th opening on these preferences (1, then 5, then 1, then this one), so no rate prompt
    // is due and an empty screen really means no news.
    OpenLevelMap();
    EXPECT_EQ(Top(), nullptr);
    // One request per start, the last included: the feed has to be read before the game can tell
    // that its entry was already accepted.
    EXPECT_EQ(server.Requests(), 3);
}

TEST_F(NewsNotificationTest, AnImageNotificationShowsItsPictureAndHoldingYesOpensTheStorePage) {
    const std::string png =
        ReadFile(std::string(TW_ASSETS_DIR) + "/Resources/Animals/Stills/BEAVER.png");
    ASSERT_FALSE(png.empty());
    // The picture gets a server of its own, so its requests can be counted apart from the feed's.
    // It has to come first because its address goes into the feed.
    LoopbackServer site({{"/zoo.png", Ok(png)}});
    LoopbackServer news({{kFeedPath, Ok(ImageFeed(site.Url("/zoo.png")))}});
    // Listening starts before the game does, since the picture is fetched and logged during
    // start-up.
    LogCapture log;
    ASSERT_NE(StartGame(news.Url()), nullptr);
    auto image = std::dynamic_pointer_cast<ImageNotification>(NewsHelper::Instance()->Notification);
    ASSERT_TRUE(image);
    // The picture is already loaded when StartGame returns, so the popup does not have to wait for
    // it.
    ASSERT_TRUE(image->Background);
    EXPECT_TRUE(log.Contains("News: Starting fetching background image..."));
    EXPECT_TRUE(log.ContainsFragment("News: Background is fetched. Image = "));

    OpenLevelMap();
    auto* popup = dynamic_cast<ImagePopUpBase*>(Top());
    ASSERT_NE(popup, nullptr);
    Keep(Render(), "news_image");
    Tap(popup->CloseButton.Get());
    EXPECT_EQ(Top(), nullptr);
    EXPECT_TRUE(log.Contains(" click on CloseButton"));
    EXPECT_FALSE(Marked("zoo1"));

    ASSERT_NE(RestartGame(news.Url()), nullptr);
    OpenLevelMap();
    popup = dynamic_cast<ImagePopUpBase*>(Top());
    ASSERT_NE(popup, nullptr);
    Tap(popup->YesButton.Get());
    EXPECT_EQ(Top(), popup);
    Hold(popup->YesButton.Get());
    EXPECT_EQ(Top(), nullptr);
    // The editor bridge logs the call instead of opening a store. The feed names a free and a paid
    // package, and the free one is opened.
    EXPECT_TRUE(log.Contains("EditorNativePlugin.ShowOtherApp(com.vantrel.zoo)"));
    EXPECT_FALSE(MarkValue("zoo1"));

    ASSERT_NE(RestartGame(news.Url()), nullptr);
    EXPECT_EQ(NewsHelper::Instance()->Notification, nullptr);
    // The first two starts fetched the picture; the third read the feed, found zoo1 accepted and
    // stopped there.
    EXPECT_EQ(site.Requests(), 2);  // no picture for a notification no longer offered
}

TEST_F(NewsNotificationTest, BadFeedsAndPicturesGiveAWarningAndNoNotification) {
    // Replaces the fixture's 60 s, so the feed held back for 3000 ms runs into the limit.
    // RestartGame leaves the value alone, so it holds for every case below.
    HttpFetch::TimeoutMilliseconds = 300;
    // Trailing spaces are legal JSON, so this feed is valid in everything but its size.
    const std::string bigFeed = TextFeed() + std::string(300 * 1024, ' ');
    // The second picture declares 5000 bytes but sends four, so it ends in the middle of the
    // transfer.
    LoopbackServer site({{"/notapicture.png", Ok("this is text, not a PNG")},
                         {"/cut.png", {"200 OK", "", "\x89PNG", 5000, 0}}});
    // Each fault sits under its own base path. The game appends the feed path to the base it is
    // given, so the base /big is requested as /big followed by kFeedPath.
    LoopbackServer server({
        {"/slow" + kFeedPath, {"200 OK", "", TextFeed(), -1, 3000}},
        {"/big" + kFeedPath, Ok(bigFeed)},
        {"/json" + kFeedPath, Ok("{\"notifications\": [")},
        {"/keys" + kFeedPath, Ok(R"({"notifications": [{"id": "42", "type": "text"}]})")},
        {"/js" + kFeedPath, Ok(TextFeed("javascript:alert(1)"))},
        {"/file" + kFeedPath, Ok(TextFeed("file:///etc/passwd"))},
        {"/package" + kFeedPath,
         Ok(R"({"id": "p", "type": "image", "data": {"free_package": "com.a;rm -rf",
            "background_x": "https://127.0.0.1:1/x.png"}})")},
        {"/redirect" + kFeedPath, {"302 Found", "Location: file:///etc/passwd\r\n", "", -1, 0}},
        {"/cut" + kFeedPath, {"200 OK", "", TextFeed().substr(0, 40), 4000, 0}},
        {"/picture" + kFeedPath, Ok(ImageFeed(site.Url("/notapicture.png")))},
        {"/cutpicture" + kFeedPath, Ok(ImageFeed(site.Url("/cut.png")))},
    });
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort());
    // The stalled one last: the server answers one connection at a time.
    const std::string bases[] = {server.Url("/big"),
                                 server.Url("/json"),
                                 server.Url("/keys"),
                                 server.Url("/js"),
                                 server.Url("/file"),
                                 server.Url("/package"),
                                 server.Url("/redirect"),
                                 server.Url("/cut"),
                                 server.Url("/picture"),
                                 server.Url("/cutpicture"),
                                 refused,
                                 server.Url("/slow")};
    // A start without a feed, only to reach the options. The twelve cases below open the map once
    // each, so the rate prompt would otherwise come up at the 5th and the 10th; the setting stays
    // in the preferences across the restarts.
    ASSERT_NE(StartGame(), nullptr);
    app_->AppOptions->SetMbRateWasShowed(true);  // no rate prompt in the way
    for (const std::string& base : bases) {
        SCOPED_TRACE(base);
        // Made anew for each case, so a warning from an earlier feed cannot satisfy the counts.
        LogCapture log;
        ASSERT_NE(RestartGame(base), nullptr);
        // A failed fetch must be reported as over too. StartGame also gives up after 90 s, and
        // this tells the two endings apart.
        EXPECT_TRUE(NewsHelper::Instance()->IsFetchOver);
        EXPECT_TRUE(log.ContainsFragment("News: ")) << "no warning";
        EXPECT_GE(log.Count(LogLevel::Warning), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_EQ(NewsHelper::Instance()->Notification, nullptr);
        OpenLevelMap();
        EXPECT_EQ(Top(), nullptr);
        EXPECT_FALSE(Marked("42"));
        EXPECT_FALSE(Marked("zoo1"));
    }
}

}  // namespace
}  // namespace tw::test
