// The editor and default plugins' answers and log lines, the factory's choice, the
// command-line names and the entry component's plugin.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "app/Application.h"
#include "platform/core/Log.h"
#include "promotion/DefaultNativePlugin.h"
#include "promotion/DesktopNativePlugin.h"
#include "promotion/EditorNativePlugin.h"
#include "promotion/NativePluginFactory.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

// No engine fixture is needed. The calls that return something check the answer inside their
// lambda, so one pass of the loop covers both the answer and the log line.
TEST(EditorNativePluginTest, EachCallLogsItsLineAndAnswersLikeAnEmptyUsDevice) {
    EditorNativePlugin p;
    const struct {
        std::function<void()> call;
        const char* line;
    } cases[] = {
        {[&] { p.Vibrate(250); }, "EditorNativePlugin.Vibrate(250)"},
        {[&] { p.RateThisApp(); }, "EditorNativePlugin.RateThisApp"},
        {[&] { p.OpenAppPage(); }, "EditorNativePlugin.OpenAppPage"},
        {[&] { p.RunOtherApp("com.a b"); }, "EditorNativePlugin.RunOtherApp(com.a b)"},
        {[&] { p.ShowOtherApp("com.\"x\""); }, "EditorNativePlugin.ShowOtherApp(com.\"x\")"},
        {[&] { p.ShowPublisherApps(); }, "EditorNativePlugin.ShowPublisherApps(Vantrel)"},
        {[&] { p.ShowPublisherApps("Ünï"); }, "EditorNativePlugin.ShowPublisherApps(Ünï)"},
        {[&] {
             // The logged name is GetCountInstalledApps, not the C++ method's name, and the
             // FreeSpace line has no class prefix. The lines are compared whole, so a tidied-up
             // name in the plugin fails here.
             EXPECT_EQ(p.CountInstalledApps({"a", "b"}), 0u);
         },
         "EditorNativePlugin.GetCountInstalledApps"},
        {[&] { EXPECT_FALSE(p.IsAppInstalled("a")); }, "EditorNativePlugin.IsAppInstalled"},
        {[&] { EXPECT_EQ(p.Country(), "US"); }, "EditorNativePlugin.Country"},
        {[&] { EXPECT_EQ(p.Language(), "en"); }, "EditorNativePlugin.Language"},
        {[&] { EXPECT_EQ(p.FreeSpace(), 1000); }, "FreeSpace"},
    };
    for (const auto& c : cases) {
        // A fresh capture per call shows that each call logs exactly one line, and the assertion
        // on the size keeps the index 0 below valid.
        LogCapture log;
        c.call();
        ASSERT_EQ(log.Lines().size(), 1u) << c.line;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
        EXPECT_EQ(log.Lines()[0].text, c.line);
    }
}

// One capture spans all the calls, since none of them may log.
TEST(DefaultNativePluginTest, AnswersNeutrallySilentlyAndFreeSpaceIsNotImplemented) {
    DefaultNativePlugin p;
    LogCapture log;
    p.Vibrate(250);
    p.RateThisApp();
    p.OpenAppPage();
    p.RunOtherApp("a");
    p.ShowOtherApp("a");
    p.ShowPublisherApps();
    p.ShowPublisherApps("x");
    EXPECT_EQ(p.CountInstalledApps({"a"}), 0u);
    EXPECT_FALSE(p.IsAppInstalled("a"));
    EXPECT_EQ(p.Country(), "US");
    EXPECT_EQ(p.Language(), "en");
    // The one query without a neutral answer: a plugin derived from this class, such as
    // FakeStorePlugin, throws here too unless it overrides FreeSpace.
    EXPECT_THROW(p.FreeSpace(), std::logic_error);
    EXPECT_TRUE(log.Lines().empty());
}

class NativePluginFactoryTest : public EngineTest {
protected:
    // The platform choice and the entry registry are static and outlive a test. Without these
    // resets an Editor choice made in one test would still hold in the next, which may expect
    // Desktop.
    void TearDown() override {
        NativePluginFactory::ResetForTests();
        EntryPointBase::ResetRegistryForTests();
        EngineTest::TearDown();
    }
};

TEST_F(NativePluginFactoryTest, ChoosesOncePerFactoryFromTheProcessChoice) {
    // Holds only while nothing has set a choice in this process since the last reset.
    EXPECT_EQ(NativePluginFactory::PlatformChoice(), NativePluginKind::Desktop);
    NativePluginFactory desktop;
    const std::shared_ptr<INativePlugin> first = desktop.GetNativePlugin();
    EXPECT_NE(dynamic_cast<DesktopNativePlugin*>(first.get()), nullptr);

    // A new choice reaches only factories that have not made their plugin yet; the pointer
    // comparison below shows that the first factory still hands out the same object.
    NativePluginFactory::SetPlatformChoice(NativePluginKind::Editor);
    EXPECT_EQ(desktop.GetNativePlugin(), first) << "a factory keeps its first choice";
    NativePluginFactory editor;
    EXPECT_NE(dynamic_cast<EditorNativePlugin*>(editor.GetNativePlugin().get()), nullptr);
    // Two factories under the same choice make separate plugins. The temporary's shared pointer
    // lives until the end of the statement, so both objects exist while their addresses are
    // compared.
    EXPECT_NE(NativePluginFactory().GetNativePlugin(), editor.GetNativePlugin());

    NativePluginFactory::SetPlatformChoice(NativePluginKind::Default);
    EXPECT_NE(dynamic_cast<DefaultNativePlugin*>(NativePluginFactory().GetNativePlugin().get()),
              nullptr);
}

TEST_F(NativePluginFactoryTest, CommandLineNames) {
    EXPECT_EQ(NativePluginKindFromOption("editor"), NativePluginKind::Editor);
    EXPECT_EQ(NativePluginKindFromOption("desktop"), NativePluginKind::Desktop);
    EXPECT_EQ(NativePluginKindFromOption("default"), NativePluginKind::Default);
    // Names match exactly: a capital letter or a trailing space is enough to be refused, and
    // refusal is an empty optional, not a fallback kind.
    for (const char* bad : {"android", "Editor", "", "editor "}) {
        EXPECT_EQ(NativePluginKindFromOption(bad), std::nullopt) << bad;
    }
}

TEST_F(NativePluginFactoryTest, TheEntryComponentTakesItsPluginFromTheFactoryOnce) {
    // Set before the component exists, so the test holds whether the plugin is taken at creation
    // or at the first GetNativePlugin.
    NativePluginFactory::SetPlatformChoice(NativePluginKind::Editor);
    auto* app = Entity::Create("App")->AddComponent<Application>();
    const std::shared_ptr<INativePlugin> plugin = app->GetNativePlugin();
    EXPECT_NE(dynamic_cast<EditorNativePlugin*>(plugin.get()), nullptr);
    EXPECT_EQ(app->NativePlugin, plugin);
    // The component keeps the plugin it has; a later change of the choice does not replace it.
    NativePluginFactory::SetPlatformChoice(NativePluginKind::Default);
    EXPECT_EQ(app->GetNativePlugin(), plugin);
}

}  // namespace
}  // namespace tw::test
