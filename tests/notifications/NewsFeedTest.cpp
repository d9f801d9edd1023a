// The feed reader and its checks: well-formed feeds in both shapes, and a table of bad
// feeds that each give a warning and no notification.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "notifications/FeedChecks.h"
#include "notifications/ImageNotification.h"
#include "notifications/NewsFeed.h"
#include "notifications/TextNotification.h"

namespace tw::test {
namespace {

// The delimiter j is needed in these raw strings because feed text can itself contain a bracket
// followed by a quote, as in alert(1)" further down, which would end a plain raw string early.
const char* kText = R"j({"id": "42", "type": "text", "data": {"title": "New letters",
    "text": "Try them", "ok_button": {"text": "Open", "action": "https://vantrel.example/n"},
    "cancel_button": {"text": "Later"}}})j";
const char* kImage = R"j({"id": "7", "type": "image", "data": {"free_package": "com.vantrel.zoo",
    "paid_package": "com.vantrel.zoo_full", "background_x": "http://127.0.0.1:1/zoo.png"}})j";

TEST(NewsFeedTest, ReadsBothKindsInFeedOrderFromAListOrASingleObject) {
    std::vector<std::string> warnings;
    // The image entry comes first although its id 7 is lower than 42 only as a number: as text
    // "42" sorts before "7", and the text kind is second, so the checks below pin the order of the
    // feed itself.
    auto list = NewsFeed::Read(
        std::string(R"j({"notifications": [)j") + kImage + "," + kText + "]}", warnings);
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(list.size(), 2u);
    // The "type" field decides the class, so the cast fails if the reader picks the wrong one.
    auto image = std::dynamic_pointer_cast<ImageNotification>(list[0]);
    ASSERT_TRUE(image);
    // The id "7" gets the prefix "notification_" here, while Id() returns it bare, as the single
    // feed shows below.
    EXPECT_EQ(image->NotificationId(), "notification_7");
    EXPECT_EQ(image->Prefix(), "7");  // no prefix: the id
    EXPECT_EQ(image->FreePackage(), "com.vantrel.zoo");
    EXPECT_EQ(image->PaidPackage(), "com.vantrel.zoo_full");
    EXPECT_EQ(image->BackgroundUrl(), "http://127.0.0.1:1/zoo.png");
    auto text = std::dynamic_pointer_cast<TextNotification>(list[1]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Title(), "New letters");
    EXPECT_EQ(text->Text(), "Try them");
    EXPECT_EQ(text->OkText(), "Open");
    EXPECT_EQ(text->OkAction(), "https://vantrel.example/n");
    EXPECT_EQ(text->CancelText(), "Later");
    EXPECT_EQ(text->Type(), "text");

    // This feed has no "notifications" list: the outermost object is itself the notification.
    auto single = NewsFeed::Read(kText, warnings);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0]->Id(), "42");
}

TEST(NewsFeedTest, BadFeedsAndEntriesGiveAWarningEachAndNoNotification) {
    const std::string text = R"j("type": "text", "data": {"ok_button": {"action": )j";
    // The rows go from text that is not JSON, through a wrong shape or id, to bad fields of each
    // type. Some hold two faults, such as an empty id together with empty data, and must still
    // give a single warning. Ids may not contain spaces or path parts like "../", and a number is
    // not accepted in place of a string.
    const char* cases[] = {
        "",
        "{not json",
        "[1, 2",
        R"j({"notifications": {"id": "1"}})j",
        R"j({"notifications": [17]})j",
        R"j({"type": "text", "data": {"ok_button": {"action": "https://a.example"}}})j",
        R"j({"id": "", "type": "text", "data": {}})j",
        R"j({"id": "a b", "type": "text", "data": {"ok_button": {"action": "https://a.example"}}})j",
        R"j({"id": "../../x", "type": "text", "data": {}})j",
        R"j({"id": 5, "type": "text", "data": {}})j",
        R"j({"id": "1", "type": "video", "data": {}})j",
        R"j({"id": "1", "type": "text"})j",
        R"j({"id": "1", "type": "text", "data": []})j",
        R"j({"id": "1", "type": "text", "data": {}})j",
        R"j({"id": "1", "type": "text", "data": {"ok_button": {"action": "javascript:alert(1)"}}})j",
        R"j({"id": "1", "type": "text", "data": {"ok_button": {"action": "file:///etc/passwd"}}})j",
        R"j({"id": "1", "type": "text", "data": {"ok_button": {"action": "https://"}}})j",
        R"j({"id": "1", "type": "text", "data": {"ok_button": {"action": "https://a b.example"}}})j",
        R"j({"id": "1", "type": "text", "data": {"ok_button": "https://a.example"}})j",
        R"j({"id": "1", "type": "text", "data": {"title": 3, "ok_button": {"action": "https://a.example"}}})j",
        R"j({"id": "1", "type": "image", "data": {"free_package": "com.a.b", "background_x": "ftp://a/b.png"}})j",
        R"j({"id": "1", "type": "image", "data": {"free_package": "com.a.b"}})j",
        R"j({"id": "1", "type": "image", "data": {"background_x": "https://a.example/b.png"}})j",
        R"j({"id": "1", "type": "image", "data": {"free_package": "com.a.b&x=1", "background_x": "https://a.example/b.png"}})j",
        R"j({"id": "1", "type": "image", "data": {"free_package": "zoo", "background_x": "https://a.example/b.png"}})j",
        R"j({"id": "1", "type": "image", "data": {"free_package": "com..b", "background_x": "https://a.example/b.png"}})j",
        R"j({"id": "1", "type": "image", "data": {"free_package": "com.a.b", "paid_package": "x;y", "background_x": "https://a.example/b.png"}})j",
    };
    for (const char* feed : cases) {
        SCOPED_TRACE(feed);
        std::vector<std::string> warnings;
        EXPECT_TRUE(NewsFeed::Read(feed, warnings).empty());
        // Exactly one: none would hide the bad feed, and two would mean one fault was reported
        // twice.
        EXPECT_EQ(warnings.size(), 1u);
    }
    // One bad entry does not spoil the good one beside it.
    std::vector<std::string> warnings;
    // 100000 opening brackets must end in a warning, not in exhausted stack. The 257th bracket is
    // the first beyond 256 levels, which is why the message names column 257.
    EXPECT_TRUE(NewsFeed::Read(std::string(100000, '['), warnings).empty());
    EXPECT_EQ(warnings,
              std::vector<std::string>{
                  "the feed is not JSON: line 1, column 257: nested deeper than 256 levels"});
    // Drops the nesting warning, so the count below belongs to the next feed alone.
    warnings.clear();
    // The first entry has a usable id but no type, so it costs one warning; kText after it is
    // still read, giving one notification and one warning.
    auto kept = NewsFeed::Read(std::string(R"j({"notifications": [{"id": "x"}, )j") + kText + "]}",
                               warnings);
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(FeedChecksTest, WebAddressesAndPackageNames) {
    // The scheme may be in capitals, and a port, query, fragment or user name is allowed.
    for (const char* ok : {"https://a.example", "HTTP://a.example:8080/p?q=1#f",
                           "http://127.0.0.1:9/x", "https://user@a.example/"}) {
        EXPECT_TRUE(IsWebAddress(ok)) << ok;
    }
    for (const char* bad : {"", "https://", "http:///x", "https://:80/", "market://details?id=a.b",
                            "https://a.example/\npath", "https://a.example\\x", "//a.example",
                            "data:text/html,hi", " https://a.example"}) {
        EXPECT_FALSE(IsWebAddress(bad)) << bad;
    }
    // Where the news may come from: https, or plain http to this machine only.
    for (const char* ok : {"https://a.example/feed", "HTTPS://a.example", "http://127.0.0.1:9/x",
                           "http://127.1.2.3/x", "http://localhost:8000/f", "http://[::1]:80/",
                           "http://user@127.0.0.1/", "http://LOCALHOST"}) {
        EXPECT_TRUE(IsFetchAddress(ok)) << ok;
    }
    for (const char* bad :
         {"http://a.example/feed", "http://127.0.0.1.example/", "http://128.0.0.1/",
          "http://127.0.0/", "http://127.0.0.256/", "http://localhost.example/",
          "http://127.0.0.1@a.example/", "http://[::2]/", "ftp://127.0.0.1/", "https://"}) {
        EXPECT_FALSE(IsFetchAddress(bad)) << bad;
    }
    // A name needs at least two parts joined by dots, each starting with a letter; digits,
    // capitals and underscores may follow.
    for (const char* ok : {"com.vantrel.zoo", "a.b", "org.Example_1.App2"}) {
        EXPECT_TRUE(IsPackageName(ok)) << ok;
    }
    // "zoo" has one part, ".a.b" and "a.b." have an empty one, and "1a.b" and "a._b" have a part
    // that starts with something other than a letter.
    for (const char* bad : {"", "zoo", ".a.b", "a.b.", "1a.b", "a._b", "a.b c", "a.b/c", "a.b-c"}) {
        EXPECT_FALSE(IsPackageName(bad)) << bad;
    }
}

}  // namespace
}  // namespace tw::test
