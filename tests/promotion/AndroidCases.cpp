/*
 * Exercises the Android plugin through a JavaWorld that the runner hands in, so the same checks
 * hold for whatever stands behind it. A case resets the world, builds an App and a plugin on the
 * world's bridge and the App's context, and calls the plugin. It then compares the Java calls the
 * world logged, the addresses the App opened, or both, while LiveHandles() tells how many Java
 * references are still held. Reset has to come before construction, because the plugin takes up
 * the activity in its constructor and keeps it until destroyed.
 */
#include "promotion/AndroidCases.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>

#include "platform/core/Log.h"
#include "promotion/AndroidNativePlugin.h"
#include "promotion/JavaException.h"

namespace tw::test {
namespace {

constexpr const char* kAppId = "com.vantrel.tracewild";
constexpr const char* kDataPath = "/data/user/0/com.vantrel.tracewild/files";

// The app as the plugin sees it: a build name the case sets and the addresses opened.
struct App {
    // Cases that set no build run as a Google Play build. The value is read when the plugin asks
    // for it, not when the context is made.
    std::string build = "googlePlayFull";
    std::vector<std::string> opened;

    // The callbacks keep a pointer to this App, so it must stay in place and outlive any plugin
    // that uses the context. The cases get that by declaring the App before the plugin, since
    // locals are destroyed in reverse order.
    NativePluginContext Context() {
        NativePluginContext c;
        c.BuildName = [this] { return build; };
        c.AppId = [] { return std::string(kAppId); };
        c.OpenAddress = [this](const std::string& address) { opened.push_back(address); };
        c.PersistentDataPath = [] { return std::string(kDataPath); };
        return c;
    }
};

using Calls = std::vector<std::string>;

void PublisherAppsOnAmazonOpenThisAppsAmazonAddress(JavaWorld& world) {
    // Reset once for both builds, so the closing check on Calls() covers the whole loop: the
    // publisher page is opened as an address and makes no Java call.
    world.Reset(true);
    for (const char* build : {"amazonFree", "amazonFull"}) {
        App app;
        app.build = build;
        AndroidNativePlugin plugin(world.Bridge(), app.Context());
        LogCapture log;
        plugin.ShowPublisherApps();
        // The given name has no effect on Amazon builds. The address is made from this app's id,
        // so both calls open the same one.
        plugin.ShowPublisherApps("Another Publisher");
        // Written out rather than built from kAppId, so a change of that id has to be made here
        // too.
        const std::string address = "amzn://apps/android?p=com.vantrel.tracewild&showAll=1";
        EXPECT_EQ(app.opened, Calls({address, address})) << build;
        EXPECT_TRUE(log.Contains("Showing MoreGames. URL=" + address, LogLevel::Info)) << build;
    }
    EXPECT_EQ(world.Calls(), Calls{});
}

void GooglePlayOpensStorePagesAndThePublisherSearch(JavaWorld& world) {
    world.Reset(true);
    App app;
    AndroidNativePlugin plugin(world.Bridge(), app.Context());
    LogCapture log;
    // Two routes in one case: another app's page goes through a Java call, the publisher search
    // through OpenAddress.
    plugin.ShowOtherApp("com.vantrel.sister");
    plugin.ShowPublisherApps();
    EXPECT_EQ(world.Calls(), Calls{"openAppInGooglePlay(com.vantrel.sister)"});
    const std::string address = "market://search?q=pub:Vantrel Educational Games for Kids";
    EXPECT_EQ(app.opened, Calls{address});
    EXPECT_TRUE(log.Contains("Showing MoreGames. URL=" + address, LogLevel::Info));
}

void EveryBuildOpensThisAppInItsStore(JavaWorld& world) {
    const struct {
        const char* build;
        const char* method;
    } stores[] = {
        {"googlePlayFull", "openAppInGooglePlay"},
        {"googlePlayFree", "openAppInGooglePlay"},
        {"nookFull", "openAppInNookStore"},
        {"nookFree", "openAppInNookStore"},
        {"amazonFull", "openAppInAmazonStore"},
        {"amazonFree", "openAppInAmazonStore"},
        {"amazonUnderground", "openAppInAmazonStore"},
        {"samsungFull", "openAppInSamsungStore"},
        {"fuhuFull", "openAppInFuhuStore"},
        {"fuhuFree", "openAppInFuhuStore"},
    };
    for (const auto& store : stores) {
        world.Reset(true);
        App app;
        app.build = store.build;
        AndroidNativePlugin plugin(world.Bridge(), app.Context());
        // Both methods end in the same store call with this app's own id, so the log holds that
        // call twice.
        plugin.RateThisApp();
        plugin.OpenAppPage();
        const std::string call = std::string(store.method) + "(" + kAppId + ")";
        EXPECT_EQ(world.Calls(), Calls({call, call})) << store.build;
    }
}

void StorePagesOfABuildMissingFromTheMapFail(JavaWorld& world) {
    // The lookup is exact and case-sensitive: samsungFree fails although samsungFull is known, and
    // GooglePlayFull differs from googlePlayFull in one letter only.
    for (const char* build : {"samsungFree", "", "GooglePlayFull"}) {
        world.Reset(true);
        App app;
        app.build = build;
        AndroidNativePlugin plugin(world.Bridge(), app.Context());
        EXPECT_THROW(plugin.RateThisApp(), std::out_of_range) << build;
        EXPECT_THROW(plugin.OpenAppPage(), std::out_of_range) << build;
        EXPECT_THROW(plugin.ShowOtherApp("com.vantrel.sister"), std::out_of_range) << build;
        // The build lookup fails before any Java call is made, so nothing is half done when
        // out_of_range leaves the plugin.
        EXPECT_EQ(world.Calls(), Calls{}) << build;
        // A store named outright needs no build name.
        plugin.ShowAppForCurrentStore("com.vantrel.sister", "nookFree");
        EXPECT_EQ(world.Calls(), Calls{"openAppInNookStore(com.vantrel.sister)"}) << build;
    }
}

void FreeSpaceFromStatFsByTheSdkLevel(JavaWorld& world) {
    // Calls are compared in order: the constructor, the block count, then the block size. The rows
    // for 17 and 18 sit on both sides of the switch, since Android has the Long getters from level
    // 18 on.
    const Calls longs = {std::string("StatFs(") + kDataPath + ")", "getAvailableBlocksLong()",
                         "getBlockSizeLong()"};
    const Calls ints = {std::string("StatFs(") + kDataPath + ")", "getAvailableBlocks()",
                        "getBlockSize()"};
    const struct {
        int32_t sdk;
        int64_t blocks;
        int64_t blockSize;
        // Whole MiB, rounded down: 1000000 * 4096 is 4096000000 bytes, which over 1048576 is
        // 3906.25, so 3906. With 1000 blocks of 512 bytes the 512000 bytes stay below one MiB and
        // give 0. In the capped rows 2^40 * 2^12 is 2^52 bytes, or 2^32 MiB, which is past
        // INT_MAX, and 2^62 * 2^12 is 2^74 bytes, which does not fit in 64 bits.
        int mib;
        const Calls& calls;
    } cases[] = {
        {30, 1000000, 4096, 3906, longs},
        {18, 1000000, 4096, 3906, longs},
        {17, 1000000, 4096, 3906, ints},
        // Products past 32 bits: multiplied as 64-bit integers on both paths.
        {17, 2000000, 4096, 7812, ints},
        {30, 3000000000LL, 4096, 11718750, longs},
        {30, 0, 4096, 0, longs},
        {30, 1000, 512, 0, longs},
        // Past the int range of MiB, and past the 64-bit range of bytes: capped, not wrapped.
        {30, 1LL << 40, 4096, INT_MAX, longs},
        {30, 1LL << 62, 4096, INT_MAX, longs},
    };
    for (const auto& c : cases) {
        world.Reset(true);
        world.SetSdkInt(c.sdk);
        world.SetStatFs(c.blocks, c.blockSize);
        App app;
        AndroidNativePlugin plugin(world.Bridge(), app.Context());
        EXPECT_EQ(plugin.FreeSpace(), c.mib) << c.sdk << " " << c.blocks;
        EXPECT_EQ(world.Calls(), c.calls) << c.sdk;
        EXPECT_EQ(world.LiveHandles(), 1u) << "only the activity is kept";
    }
}

void WithoutAnActivityOnlyTheStoreSearchAndFreeSpaceWork(JavaWorld& world) {
    world.Reset(false);
    App app;
    app.build = "samsungFree";  // not even a missing build fails without an activity
    {
        AndroidNativePlugin plugin(world.Bridge(), app.Context());
        EXPECT_FALSE(plugin.HasActivity());
        plugin.Vibrate(250);
        plugin.RateThisApp();
        plugin.OpenAppPage();
        plugin.RunOtherApp("com.vantrel.sister");
        plugin.ShowOtherApp("com.vantrel.sister");
        // Queries answer with zero, false or an empty string, and none of them reaches Java, as
        // the empty call log below confirms.
        EXPECT_EQ(plugin.CountInstalledApps({"a", "b"}), 0u);
        EXPECT_FALSE(plugin.IsAppInstalled("a"));
        EXPECT_EQ(plugin.Country(), "");
        EXPECT_EQ(plugin.Language(), "");
        EXPECT_EQ(world.Calls(), Calls{});
        // This method does not fail on a build that the store map lacks, and it opens an address
        // through the context, so it needs no activity either.
        plugin.ShowPublisherApps("Vantrel");
        EXPECT_EQ(app.opened, Calls{"market://search?q=pub:Vantrel"});
        // The case sets no StatFs figures, so 3 comes from the world's state after Reset. StatFs
        // takes just a path, and the three calls are its constructor and two getters.
        EXPECT_EQ(plugin.FreeSpace(), 3);
        EXPECT_EQ(world.Calls().size(), 3u);
    }
    // The inner scope has destroyed the plugin by now. Without an activity there was nothing to
    // keep, and the StatFs references must be gone as well.
    EXPECT_EQ(world.LiveHandles(), 0u);
}

void ActivityMethodsGetTypedArgumentsAndAnswer(JavaWorld& world) {
    world.Reset(true);
    world.SetInstalled(2, true);
    world.SetLocale("DE", "de");
    App app;
    AndroidNativePlugin plugin(world.Bridge(), app.Context());
    EXPECT_TRUE(plugin.HasActivity());
    plugin.Vibrate(250);
    plugin.RunOtherApp("com.vantrel.sister");
    EXPECT_EQ(plugin.CountInstalledApps({"com.a", "com.b", "com.c"}), 2u);
    // An empty list still goes to Java as an empty array. The count is the one given to
    // SetInstalled and does not depend on the list, so 2 shows that the plugin passes on Java's
    // answer and takes no shortcut.
    EXPECT_EQ(plugin.CountInstalledApps({}), 2u);
    EXPECT_TRUE(plugin.IsAppInstalled("com.a"));
    EXPECT_EQ(plugin.Country(), "DE");
    EXPECT_EQ(plugin.Language(), "de");
    EXPECT_EQ(
        world.Calls(),
        Calls({"vibrate(250)", "startAnotherAppAndFinishCurrent(com.vantrel.sister)",
               "getNumberOfInstalledApps([com.a, com.b, com.c])", "getNumberOfInstalledApps([])",
               "isInstalled(com.a)", "getCountry()", "getLanguage()"}));
    // Absent values come back as empty strings, the same answer as without an activity, so a
    // caller cannot tell the two apart.
    world.SetLocale(std::nullopt, std::nullopt);
    EXPECT_EQ(plugin.Country(), "");
    EXPECT_EQ(plugin.Language(), "");
}

void StringsCrossUnchangedBothWays(JavaWorld& world) {
    const struct {
        std::string text;
        // Where set, it lists the characters that must arrive on the Java side, which shows damage
        // that a round trip back to C++ could hide. Null skips that check.
        const char* codePoints;
    } ids[] = {
        {"com.example.app with spaces", nullptr},
        {"quote\"d 'id'; rm -rf ~ && `x` $(y) | z", nullptr},
        {"Ünï.应用", "U+00DC U+006E U+00EF U+002E U+5E94 U+7528"},
        {"e\xF0\x9F\x98\x80", "U+0065 U+1F600"},
        {std::string("a\0b", 3), "U+0061 U+0000 U+0062"},
    };
    // The emoji takes four bytes in UTF-8 and two units in Java's UTF-16, and one id has a zero
    // character inside, kept by its explicit length of 3. JNI's modified UTF-8 writes both
    // differently from standard UTF-8, so passing these bytes through it unconverted would not
    // preserve them.
    for (const auto& id : ids) {
        world.Reset(true);
        App app;
        AndroidNativePlugin plugin(world.Bridge(), app.Context());
        plugin.ShowOtherApp(id.text);
        EXPECT_EQ(world.Calls(), Calls{"openAppInGooglePlay(" + id.text + ")"});
        if (id.codePoints) {
            EXPECT_EQ(world.LastStringCodePoints(), id.codePoints);
        }
        // The name is appended to the address as it stands, without percent-encoding, even for
        // spaces, quotes or the zero character.
        plugin.ShowPublisherApps(id.text);
        EXPECT_EQ(app.opened, Calls{"market://search?q=pub:" + id.text});
    }
    world.Reset(true);
    world.SetLocale("Ö\xF0\x9F\x98\x80", std::string("x\0y", 3));
    App app;
    AndroidNativePlugin plugin(world.Bridge(), app.Context());
    EXPECT_EQ(plugin.Country(), "Ö\xF0\x9F\x98\x80");
    EXPECT_EQ(plugin.Language(), std::string("x\0y", 3));
}

void JavaExceptionsReachTheCallerClearedWithNothingHeld(JavaWorld& world) {
    world.Reset(true);
    world.SetInstalled(1, true);
    App app;
    {
        AndroidNativePlugin plugin(world.Bridge(), app.Context());
        const struct {
            const char* member;
            const char* javaClass;
            const char* message;
            // The lambdas hold the plugin by reference, so it is declared before the table in the
            // same block.
            std::function<void()> run;
        } cases[] = {
            {"isInstalled", "java.lang.IllegalStateException", "Gerät gesperrt",
             [&] { plugin.IsAppInstalled("com.a"); }},
            {"vibrate", "java.lang.SecurityException", "no VIBRATE permission",
             [&] { plugin.Vibrate(40); }},
            {"openAppInGooglePlay", "java.lang.IllegalArgumentException", "",
             [&] { plugin.OpenAppPage(); }},
            {"StatFs", "java.lang.IllegalArgumentException", "Invalid path: /data",
             [&] { plugin.FreeSpace(); }},
            {"getBlockSizeLong", "java.lang.UnsupportedOperationException", "no block size",
             [&] { plugin.FreeSpace(); }},
        };
        for (const auto& c : cases) {
            // The failures strike at different depths. When StatFs throws, there is no object yet;
            // when getBlockSizeLong throws, the StatFs object already exists and has to be
            // released on the way out.
            world.ThrowOnce(c.member, c.javaClass, c.message);
            try {
                c.run();
                ADD_FAILURE() << c.member << " did not throw";
            } catch (const JavaException& e) {
                EXPECT_EQ(e.JavaClass(), c.javaClass);
                EXPECT_EQ(e.Message(), c.message);
            }
            // The one handle is the activity. References to arguments, to the StatFs object and to
            // the exception itself must be gone after each failure.
            EXPECT_EQ(world.LiveHandles(), 1u) << c.member;
        }
        // Cleared: the bridge goes on working.
        EXPECT_TRUE(plugin.IsAppInstalled("com.a"));
        EXPECT_EQ(plugin.FreeSpace(), 3);
    }
    EXPECT_EQ(world.LiveHandles(), 0u);
}

}  // namespace

const std::vector<AndroidCase>& AndroidCases() {
    // Built on the first call, so a caller in another translation unit gets a complete table
    // whatever the order of static initialization, and the reference stays valid while the tests
    // run. A new case function has to be added here to be run. The names end up in test names, so
    // they must be unique and made of letters, digits or underscores.
    static const std::vector<AndroidCase> cases = {
        {"PublisherAppsOnAmazonOpenThisAppsAmazonAddress",
         PublisherAppsOnAmazonOpenThisAppsAmazonAddress},
        {"GooglePlayOpensStorePagesAndThePublisherSearch",
         GooglePlayOpensStorePagesAndThePublisherSearch},
        {"EveryBuildOpensThisAppInItsStore", EveryBuildOpensThisAppInItsStore},
        {"StorePagesOfABuildMissingFromTheMapFail", StorePagesOfABuildMissingFromTheMapFail},
        {"FreeSpaceFromStatFsByTheSdkLevel", FreeSpaceFromStatFsByTheSdkLevel},
        {"WithoutAnActivityOnlyTheStoreSearchAndFreeSpaceWork",
         WithoutAnActivityOnlyTheStoreSearchAndFreeSpaceWork},
        {"ActivityMethodsGetTypedArgumentsAndAnswer", ActivityMethodsGetTypedArgumentsAndAnswer},
        {"StringsCrossUnchangedBothWays", StringsCrossUnchangedBothWays},
        {"JavaExceptionsReachTheCallerClearedWithNothingHeld",
         JavaExceptionsReachTheCallerClearedWithNothingHeld},
    };
    return cases;
}

}  // namespace tw::test
