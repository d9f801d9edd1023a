// The native bridge scene (tracewild --scene NativeBridgeDemo) at 1280 x 800, headless: it
// draws, shows the chosen plugin's answers and what a pressed button made the plugin do,
// for the desktop, editor and default plugins; the buttons leading out want the hold.

#include <gtest/gtest.h>

#include <algorithm>

#include "demos/DemoSceneTest.h"
#include "demos/NativeBridgeDemo.h"
#include "platform/system/AppServices.h"
#include "promotion/NativePluginFactory.h"

namespace tw::test {
namespace {

class NativeBridgeDemoTest : public DemoSceneTest {
protected:
    void TearDown() override {
        NativePluginFactory::ResetForTests();
        DemoSceneTest::TearDown();
    }
    void Open() { OpenScene("NativeBridgeDemo"); }
    // The buttons that lead out act only after the child lock's two-second hold.
    void Hold(float x, float yFromTop) {
        Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, {x, yFromTop}));
        Steps(2 * 60 + 10);
        Input::Post(InputEvent::Touch(InputEventType::TouchUp, 0, {x, yFromTop}));
        Step();
    }
};

// Button centres, from the top.
constexpr float kButtonX = 250;
// The rows are 72 pixels apart; 294 and 366 hold no button used here, hence the jump from 222 to
// 438.
constexpr float kVibrate = 150, kRate = 222, kRun = 438, kPublisher = 510, kInstalled = 582;

TEST_F(NativeBridgeDemoTest, DesktopPluginAnswersAndLogsWhatTheStoreWouldShow) {
    Open();
    const tw::Image frame = Render();
    EXPECT_TRUE(Near(frame.At(250, 125), {64, 140, 242, 255}, 12));   // a button
    EXPECT_TRUE(Near(frame.At(900, 700), {227, 213, 190, 255}, 12));  // the last-call panel
    EXPECT_TRUE(Near(frame.At(1000, 600), {244, 239, 228, 255}, 12));
    int ink = 0;  // the title is drawn
    for (int x = 480; x < 800; ++x)
        ink += frame.At(x, 55).r < 100;
    EXPECT_GT(ink, 20);

    EXPECT_EQ(TextOf("Plugin"), "Plugin: DesktopNativePlugin");
    const std::string freeSpace = TextOf("FreeSpace");  // "Free space: <digits> MiB"
    ASSERT_GT(freeSpace.size(), 16u) << freeSpace;
    const std::string number = freeSpace.substr(12, freeSpace.size() - 16);
    EXPECT_TRUE(freeSpace.starts_with("Free space: ") && freeSpace.ends_with(" MiB") &&
                std::all_of(number.begin(), number.end(), ::isdigit))
        << freeSpace;
    EXPECT_EQ(TextOf("LastCallPanel/LastCall"), "Press a button");
    for (float y : {kRate, kRun, kPublisher}) {
        Tap(kButtonX, y);  // a child's tap leads nowhere
        EXPECT_EQ(TextOf("LastCallPanel/LastCall"), "Press a button") << y;
    }
    Hold(kButtonX, kPublisher);
    EXPECT_EQ(TextOf("LastCallPanel/LastCall"),
              "DesktopNativePlugin.ShowPublisherApps: the desktop has no store; would show the "
              "apps of \"Vantrel Educational Games for Kids\"");
    Hold(kButtonX, kRun);
    EXPECT_EQ(TextOf("LastCallPanel/LastCall"),
              "DesktopNativePlugin.RunOtherApp: the desktop starts no other apps; would start "
              "\"com.vantrel.sister\" and finish this one");
    Tap(kButtonX, kVibrate);
    EXPECT_EQ(TextOf("LastCallPanel/LastCall"), "Vibrate: done, nothing logged");
    Tap(kButtonX, kInstalled);
    EXPECT_EQ(TextOf("Installed"), "Installed: 0 of 2");
    EXPECT_TRUE(E().App().OpenedUrls().empty());
}

TEST_F(NativeBridgeDemoTest, EditorPluginShowsItsLogLines) {
    NativePluginFactory::SetPlatformChoice(NativePluginKind::Editor);
    Open();
    EXPECT_EQ(TextOf("Plugin"), "Plugin: EditorNativePlugin");
    EXPECT_EQ(TextOf("FreeSpace"), "Free space: 1000 MiB");
    Tap(kButtonX, kVibrate);
    EXPECT_EQ(TextOf("LastCallPanel/LastCall"), "EditorNativePlugin.Vibrate(200)");
    Hold(kButtonX, kRate);
    EXPECT_EQ(TextOf("LastCallPanel/LastCall"), "EditorNativePlugin.RateThisApp");
}

TEST_F(NativeBridgeDemoTest, DefaultPluginShowsItsFreeSpaceError) {
    NativePluginFactory::SetPlatformChoice(NativePluginKind::Default);
    Open();
    EXPECT_EQ(TextOf("Plugin"), "Plugin: DefaultNativePlugin");
    EXPECT_EQ(TextOf("FreeSpace"),
              "Free space: failed: DefaultNativePlugin.FreeSpace is not implemented");
    EXPECT_EQ(TextOf("Country"), "Country: US");
}

}  // namespace
}  // namespace tw::test
