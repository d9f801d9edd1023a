// The desktop plugin: country and language from the locale environment as the engine
// reads it (set per case, no generated locales needed), free space of the data folder,
// store operations that only log.

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/core/Log.h"
#include "platform/system/AppServices.h"
#include "promotion/DesktopNativePlugin.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

// Sets the locale variables for one case and puts the old values back.
class LocaleEnvironment {
public:
    // Clears all four variables, so a case starts with no locale and the LANG it sets is not
    // outranked by an LC_ALL or LC_MESSAGES from the developer's shell.
    LocaleEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate the pointer from getenv.
            // The nullopt keeps "unset" apart from "set but empty", so that the destructor can
            // restore either one.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    // Runs at the end of each loop pass, and also when an exception leaves the case early, so one
    // case's locale does not leak into the next.
    ~LocaleEnvironment() {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i]) {
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(kNames[i]);
            }
        }
    }
    // A copy would put the old values back a second time, possibly over a newer setting.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    // saved_[i] belongs to kNames[i]; the constructor pushes one entry per name in the same order.
    std::vector<std::optional<std::string>> saved_;
};

class DesktopNativePluginTest : public EngineTest {};

TEST_F(DesktopNativePluginTest, CountryAndLanguageFollowTheLocale) {
    // "zh_TW.UTF-8" splits into language zh and country TW, with the encoding dropped. "C" and an
    // unset LANG carry neither part and give US and en.
    const struct {
        const char* lang;  // nullptr: unset
        const char* country;
        const char* language;
    } cases[] = {
        {"en_US.UTF-8", "US", "en"}, {"en_GB.UTF-8", "GB", "en"}, {"de_DE.UTF-8", "DE", "de"},
        {"C", "US", "en"},           {nullptr, "US", "en"},       {"zh_TW.UTF-8", "TW", "zh"},
    };
    for (const auto& c : cases) {
        // Must come before the setenv below, since its constructor would wipe the LANG just set.
        LocaleEnvironment env;
        if (c.lang) ::setenv("LANG", c.lang, 1);
        Restart();  // the engine's services read the locale when they start
        // Built after the restart, so that its context comes from the engine that has read this
        // case's locale.
        DesktopNativePlugin plugin(NativePluginContext::FromEngine());
        // A null char pointer must not be streamed into the failure message.
        const char* name = c.lang ? c.lang : "(unset)";
        EXPECT_EQ(plugin.Country(), c.country) << name;
        EXPECT_EQ(plugin.Language(), c.language) << name;
    }
}

TEST_F(DesktopNativePluginTest, FreeSpaceIsWhatTheDataFoldersFileSystemHasFree) {
    E().App().SetPersistentDataPath(dir_.Path());
    DesktopNativePlugin plugin(NativePluginContext::FromEngine());
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(dir_.Path().c_str(), &fs), 0);
    // Widened to unsigned 64 bits before the product, then cut to whole MiB: 1,000,000 free blocks
    // of 4096 bytes are 4,096,000,000 bytes, which gives 3906.
    const long long expected =
        static_cast<long long>((static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize) >> 20);
    // Other programs write to the same disk meanwhile.
    EXPECT_NEAR(plugin.FreeSpace(), expected, 64);

    // The plugin is the same object as above, so this passes only if FreeSpace looks the path up
    // on each call instead of keeping the one from its construction.
    E().App().SetPersistentDataPath(dir_.Path() + "/missing/folder");
    LogCapture log;
    EXPECT_EQ(plugin.FreeSpace(), 0);
    EXPECT_TRUE(log.ContainsFragment("cannot measure the free space of \"" + dir_.Path() +
                                     "/missing/folder\""));
}

TEST_F(DesktopNativePluginTest, StoreOperationsLogWhatTheyWouldOpenAndOpenNothing) {
    NativePluginContext context = NativePluginContext::FromEngine();
    // Fixed answers for the id and the build name, so the expected lines do not depend on the
    // engine's own settings. They are set before the context goes to the plugin.
    context.AppId = [] { return std::string("com.vantrel.tracewild"); };
    context.BuildName = [] { return std::string("googlePlayFull"); };
    DesktopNativePlugin p(context);
    const std::string store = "\" in the store of the build \"googlePlayFull\"";
    const struct {
        std::function<void()> call;
        std::string line;
    } cases[] = {
        {[&] { p.RateThisApp(); },
         "DesktopNativePlugin.RateThisApp: the desktop has no store; would open the page of "
         "\"com.vantrel.tracewild" +
             store},
        {[&] { p.OpenAppPage(); },
         "DesktopNativePlugin.OpenAppPage: the desktop has no store; would open the page of "
         "\"com.vantrel.tracewild" +
             store},
        {[&] { p.ShowOtherApp("com.a \"b\""); },
         "DesktopNativePlugin.ShowOtherApp: the desktop has no store; would open the page of "
         "\"com.a \"b\"" +
             store},
        {[&] { p.RunOtherApp("com.a"); },
         "DesktopNativePlugin.RunOtherApp: the desktop starts no other apps; would start "
         "\"com.a\" and finish this one"},
        {[&] { p.ShowPublisherApps(); },
         "DesktopNativePlugin.ShowPublisherApps: the desktop has no store; would show the apps "
         "of \"Vantrel Educational Games for Kids\""},
    };
    for (const auto& c : cases) {
        // A new capture for each call, so that the count of one line belongs to that call alone.
        // The assertion on the count also guards the access to the first line.
        LogCapture log;
        c.call();
        ASSERT_EQ(log.Lines().size(), 1u) << c.line;
        EXPECT_EQ(log.Lines()[0].text, c.line);
    }
    LogCapture log;
    p.Vibrate(100);
    EXPECT_EQ(p.CountInstalledApps({"com.a", "com.b"}), 0u);
    EXPECT_FALSE(p.IsAppInstalled("com.a"));
    EXPECT_TRUE(log.Lines().empty());
    // This asks the engine and not the capture, so it covers the store calls of the table as well.
    EXPECT_TRUE(E().App().OpenedUrls().empty());
}

}  // namespace
}  // namespace tw::test
