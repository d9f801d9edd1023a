// The news scene (tracewild --scene NewsDemo) with the development feed of
// tools/news-feed served on 127.0.0.1: nothing is fetched until "Fetch the news"; then
// "Open the level map" shows its first notification, the text one.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "app/EntryPointBase.h"
#include "demos/DemoSceneTest.h"
#include "demos/NewsDemo.h"
#include "notifications/HttpFetch.h"
#include "notifications/NewsHelper.h"
#include "platform/gui/UIText.h"
#include "platform/scene/RectTransform.h"
#include "platform/system/AppServices.h"
#include "promotion/NativePluginFactory.h"
#include "support/LoopbackServer.h"
#include "ui/ImagePopUpBase.h"
#include "ui/TextPopUpBase.h"
#include "ui/UIButtonSimple.h"

namespace tw::test {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NewsDemoTest : public DemoSceneTest {
protected:
    void TearDown() override {
        DemoSceneTest::TearDown();
        EntryPointBase::ResetRegistryForTests();
        NativePluginFactory::ResetForTests();
    }
    NewsDemo* Open() {
        NativePluginFactory::SetPlatformChoice(NativePluginKind::Editor);
        E().App().SetRecordOpenedUrls(true);
        OpenScene("NewsDemo");
        Steps(5 * 60);
        return canvas_->GetComponent<NewsDemo>();
    }
    // A tap at the centre of the object's rectangle.
    void Tap(const Entity* target) {
        Vector3 c[4];
        target->GetRectTransform()->GetWorldCorners(c);
        DemoSceneTest::Tap((c[0].x + c[2].x) / 2, float(kHeight) - (c[0].y + c[2].y) / 2);
    }
    // Steps with short pauses until the fetch is over (the download runs in real time).
    void AwaitNews() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!NewsHelper::Instance()->IsFetchOver && std::chrono::steady_clock::now() < until) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

TEST_F(NewsDemoTest, TheDevelopmentFeedShowsItsTextNotificationAtTheLevelMap) {
    const std::string feedDir = std::string(TW_ASSETS_DIR) + "/../tools/news-feed";
    LoopbackServer server(
        {{"/desktop/tracewild/notification.json",
          {"200 OK", "", ReadFile(feedDir + "/desktop/tracewild/notification.json"), -1, 0}}});
    const int started = HttpFetch::StartedCount();
    NewsDemo* demo = Open();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(HttpFetch::StartedCount(), started);  // nothing before the button
    demo->FeedUrl = server.Url();
    Tap(demo->FetchButton->GetEntity());
    AwaitNews();
    ASSERT_TRUE(NewsHelper::Instance()->IsFetched);
    Tap(demo->LevelMapButton->GetEntity());
    Steps(60);
    auto* popup = dynamic_cast<TextPopUpBase*>(PopUpBase::Topmost());
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(demo->StatusLabel->text.find("News: shown"), std::string::npos)
        << demo->StatusLabel->text;
    EXPECT_EQ(server.Requests(), 1);
}

}  // namespace
}  // namespace tw::test
