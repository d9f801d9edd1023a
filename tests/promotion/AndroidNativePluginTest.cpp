// The Android plugin over the recording fake of the Java side: the shared cases, then
// what only the fake can stage (a missing player class) and the factory's Android choice.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "promotion/AndroidCases.h"
#include "promotion/AndroidNativePlugin.h"
#include "promotion/DefaultNativePlugin.h"
#include "promotion/JavaException.h"
#include "promotion/NativePluginFactory.h"
#include "promotion/RecordingJavaBridge.h"

namespace tw::test {
namespace {

class AndroidPluginOnFake : public ::testing::TestWithParam<AndroidCase> {};

TEST_P(AndroidPluginOnFake, Case) {
    // A new world for each case, so no calls or handles carry over from the one before.
    FakeJavaWorld world;
    GetParam().run(world);
}

INSTANTIATE_TEST_SUITE_P(Cases, AndroidPluginOnFake, ::testing::ValuesIn(AndroidCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AndroidNativePluginTest, AFailureReadingTheActivityReachesTheCallerWithNothingHeld) {
    FakeJavaWorld world;
    world.Reset(true);
    // Set before construction, because the constructor looks the class up. When a constructor
    // throws, the object's destructor does not run, so the zero handles below show that unwinding
    // alone releases what was acquired.
    world.Fake().missingClass = AndroidNativePlugin::PlayerActivityClass;
    try {
        AndroidNativePlugin plugin(world.Bridge(), NativePluginContext::FromEngine());
        ADD_FAILURE() << "constructed without the player class";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.JavaClass(), "java.lang.NoClassDefFoundError");
        EXPECT_EQ(e.Message(), AndroidNativePlugin::PlayerActivityClass);
    }
    EXPECT_EQ(world.LiveHandles(), 0u);
}

class AndroidFactoryTest : public ::testing::Test {
protected:
    // The choice and the bridge source are static state shared by the factories, and one test's
    // source captures its local world by reference. The reset also runs after a failed assertion
    // and keeps later tests from calling into a destroyed world.
    void TearDown() override { NativePluginFactory::ResetForTests(); }
};

TEST_F(AndroidFactoryTest, AndroidChoiceMakesAFreshPluginPerFactoryOverTheAppsJavaSide) {
    FakeJavaWorld world;
    world.Reset(true);
    NativePluginFactory::SetPlatformChoice(NativePluginKind::Android);
    NativePluginFactory::SetJavaBridgeSource([&] { return world.Bridge(); });
    NativePluginFactory factory;
    const std::shared_ptr<INativePlugin> plugin = factory.GetNativePlugin();
    auto* android = dynamic_cast<AndroidNativePlugin*>(plugin.get());
    ASSERT_NE(android, nullptr);
    EXPECT_TRUE(android->HasActivity());
    EXPECT_EQ(factory.GetNativePlugin(), plugin);
    // The temporary factory is gone after this statement, and the shared_ptr keeps its plugin
    // alive. Each of the two plugins holds the activity, hence two handles below; asking the first
    // factory again added none.
    const std::shared_ptr<INativePlugin> other = NativePluginFactory().GetNativePlugin();
    EXPECT_NE(other, plugin);
    EXPECT_EQ(world.LiveHandles(), 2u);
}

TEST_F(AndroidFactoryTest, AndroidChoiceWithoutAJavaSideFallsBackToTheDefaultPlugin) {
    NativePluginFactory::SetPlatformChoice(NativePluginKind::Android);
    LogCapture log;
    // No bridge source is set, so this relies on the reset after earlier tests. The caller still
    // gets a usable plugin, and the problem is reported as a single error.
    const std::shared_ptr<INativePlugin> plugin = NativePluginFactory().GetNativePlugin();
    EXPECT_NE(dynamic_cast<DefaultNativePlugin*>(plugin.get()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsFragment("needs the app's Java side"));
}

}  // namespace
}  // namespace tw::test
