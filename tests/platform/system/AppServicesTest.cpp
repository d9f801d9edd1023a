/*
 * Checks how AppServices derives language and country, picks its data folder, opens addresses and
 * limits the quality level. The fixture tests run against the real process environment: they
 * change variables through Set, which remembers the old values, then build an AppServices and
 * query it, and TearDown puts the variables back. The plain tests need no fixture because they use
 * only the type registry and static functions. Warnings are observed through a LogCapture, and
 * launching is exercised with a small shell script named xdg-open that is found through PATH.
 */
#include "platform/system/AppServices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <thread>

#include "platform/core/Log.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using L = SystemLanguage;

// Sets environment variables for one test and puts the old values back afterwards. The
// data folder the services create goes to a temporary folder, not the user's.
class AppServicesEnv : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for tests within one process. Since process ids get reused, a leftover folder of
        // the same name is removed first.
        dir_ = fs::temp_directory_path() /
               ("tw-app-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Goes through Set rather than setenv so that the caller's own value is recorded and comes
        // back in TearDown.
        Set("XDG_DATA_HOME", (dir_ / "data").c_str());
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        // The overload taking an error_code does not throw, so a folder that cannot be removed
        // does not turn a passing test into a failing one.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // nullptr unsets.
    void Set(const std::string& name, const char* value) {
        // Only the first change of a name records the old value. The data folder test changes
        // XDG_DATA_HOME again after SetUp did; recording then would save the temporary path and
        // restore that instead.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            // The text is copied because the pointer from getenv may become invalid once setenv
            // changes the variable.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    fs::path dir_;
    // An empty optional means the variable did not exist, which TearDown must tell apart from one
    // that was set to an empty string.
    std::map<std::string, std::optional<std::string>> saved_;
};

// Going from value to name and back also catches two values sharing a name: ValueOf could return
// only one of them, so the other would fail the comparison. The enum has to run from 0 to 42
// without gaps.
TEST(SystemLanguageTest, EveryValueIsRegisteredUnderItsName) {
    const EnumInfo* info = TypeRegistry::FindEnum("SystemLanguage");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->values.size(), 43u);
    for (int v = 0; v <= 42; ++v) {
        const std::string* name = info->NameOf(v);
        // Has to stop the test here, since the next line dereferences the pointer.
        ASSERT_NE(name, nullptr) << v;
        EXPECT_EQ(*info->ValueOf(*name), v) << *name;
    }
    EXPECT_EQ(*info->NameOf(static_cast<int>(L::SerboCroatian)), "SerboCroatian");
    EXPECT_EQ(*info->NameOf(static_cast<int>(L::ChineseTraditional)), "ChineseTraditional");
    EXPECT_EQ(*info->ValueOf("Unknown"), 42);
}

// The rows cover letter case, both separators, encoding and modifier suffixes, older language
// codes and script tags. Language and country are judged separately: "tlh_XX" has no known
// language yet still yields "XX", while "es_419" yields Spanish and no country.
TEST(LocaleTest, NamesMapToLanguageAndCountry) {
    struct Case {
        const char* locale;
        SystemLanguage language;
        const char* country;
    };
    const Case cases[] = {
        {"de_AT.UTF-8", L::German, "AT"},
        {"en_US", L::English, "US"},
        {"en", L::English, ""},
        {"EN_gb.utf8", L::English, "GB"},
        {"pt-BR", L::Portuguese, "BR"},
        {"fr_CA.ISO-8859-1@euro", L::French, "CA"},
        {"sr_RS@latin", L::SerboCroatian, "RS"},
        {"hr_HR", L::SerboCroatian, "HR"},
        {"bs_BA", L::SerboCroatian, "BA"},
        {"nb_NO.UTF-8", L::Norwegian, "NO"},
        {"nn_NO", L::Norwegian, "NO"},
        {"no", L::Norwegian, ""},
        {"he_IL", L::Hebrew, "IL"},
        {"iw_IL", L::Hebrew, "IL"},
        {"id_ID", L::Indonesian, "ID"},
        {"in_ID", L::Indonesian, "ID"},
        {"eu_ES", L::Basque, "ES"},
        {"ca_ES@valencia", L::Catalan, "ES"},
        {"fo_FO", L::Faroese, "FO"},
        {"be_BY", L::Belarusian, "BY"},
        {"el_GR", L::Greek, "GR"},
        {"et_EE", L::Estonian, "EE"},
        {"is_IS", L::Icelandic, "IS"},
        {"uk_UA", L::Ukrainian, "UA"},
        {"vi_VN", L::Vietnamese, "VN"},
        {"es_419", L::Spanish, ""},  // a region, not a country
        {"zh_CN.UTF-8", L::ChineseSimplified, "CN"},
        {"zh_SG", L::ChineseSimplified, "SG"},
        {"zh_TW", L::ChineseTraditional, "TW"},
        {"zh_HK.UTF-8", L::ChineseTraditional, "HK"},
        {"zh_MO", L::ChineseTraditional, "MO"},
        {"zh_Hans", L::ChineseSimplified, ""},
        {"zh-Hant-HK", L::ChineseTraditional, "HK"},
        {"zh_Hans_HK", L::ChineseSimplified, "HK"},  // the script decides
        {"zh", L::Chinese, ""},
        {"zh_US", L::Chinese, "US"},
        {"tlh_XX", L::Unknown, "XX"},
        {"C", L::Unknown, ""},
        {"C.UTF-8", L::Unknown, ""},
        {"POSIX", L::Unknown, ""},
        {"", L::Unknown, ""},
        {"_", L::Unknown, ""},
        {"english", L::Unknown, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("locale \"") + c.locale + "\"");
        EXPECT_EQ(AppServices::LanguageFromLocale(c.locale), c.language);
        EXPECT_EQ(AppServices::CountryFromLocale(c.locale), c.country);
    }
}

// An empty LC_ALL is passed over, so "pt_BR.UTF-8" from LC_MESSAGES wins in the third row.
// LANGUAGE counts only when the chosen locale is a plain one such as "C": "it" is ignored beside
// fr_CA, but ":sv" gives Swedish, its empty first entry being skipped. With nothing named the
// result is English, whereas an unrecognised name such as tlh_XX stays Unknown.
TEST_F(AppServicesEnv, LocaleComesFromTheFirstVariableThatNamesOne) {
    struct Case {
        const char *all, *messages, *lang, *languageList;
        SystemLanguage language;
        const char* country;
    };
    const Case cases[] = {
        {nullptr, nullptr, "de_AT.UTF-8", nullptr, L::German, "AT"},
        {"fr_CA.UTF-8", "es_ES", "de_DE", "it", L::French, "CA"},
        {"", "pt_BR.UTF-8", "de_DE", nullptr, L::Portuguese, "BR"},
        {nullptr, nullptr, "C.UTF-8", "nl_BE:fr", L::Dutch, "BE"},
        {"C", nullptr, "de_DE", ":sv", L::Swedish, ""},  // LC_ALL=C overrides LANG
        {nullptr, nullptr, "tlh_XX", nullptr, L::Unknown, "XX"},
        {"POSIX", nullptr, nullptr, nullptr, L::English, ""},
        {nullptr, nullptr, nullptr, nullptr, L::English, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LC_ALL=") + (c.all ? c.all : "(unset)") +
                     " LC_MESSAGES=" + (c.messages ? c.messages : "(unset)") +
                     " LANG=" + (c.lang ? c.lang : "(unset)") +
                     " LANGUAGE=" + (c.languageList ? c.languageList : "(unset)"));
        // All four are assigned for each row, with nullptr removing the variable, so neither the
        // previous row nor the machine's own locale can influence the result.
        Set("LC_ALL", c.all);
        Set("LC_MESSAGES", c.messages);
        Set("LANG", c.lang);
        Set("LANGUAGE", c.languageList);
        // Built after the variables are in place, so the row holds whether they are read at
        // construction or at the query.
        AppServices app;
        EXPECT_EQ(app.GetSystemLanguage(), c.language);
        EXPECT_EQ(app.Country(), c.country);
    }
}

TEST_F(AppServicesEnv, DataFolderFollowsXdgDataHomeThenHomeAndIsCreated) {
    const fs::path home = dir_ / "home";
    // Points into the temporary folder before the fallback cases run, because those create
    // .local/share/tracewild below HOME.
    Set("HOME", home.c_str());

    Set("XDG_DATA_HOME", (dir_ / "xdg").c_str());
    EXPECT_EQ(AppServices().PersistentDataPath(), (dir_ / "xdg" / "tracewild").string());
    // Relies on the query just above having created the folder; nothing else in the test makes it.
    EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "tracewild"));

    const std::string underHome = (home / ".local" / "share" / "tracewild").string();
    Set("XDG_DATA_HOME", "relative/data");  // not a valid value: ignored
    EXPECT_EQ(AppServices().PersistentDataPath(), underHome);
    Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(AppServices().PersistentDataPath(), underHome);
    EXPECT_TRUE(fs::is_directory(underHome));
}

TEST_F(AppServicesEnv, OpenURLAcceptsOnlyWebAndStoreAddresses) {
    const char* accepted[] = {
        "https://example.org/path?q=1&r=2#top", "http://example.org", "HTTPS://EXAMPLE.ORG",
        "market://details?id=org.example.app",
        "https://example.org/a;b'c\"d$(id)",  // inert: never given to a shell
    };
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "; rm -rf ~",
        "$(rm -rf ~)",
        "-https://example.org",
        "https://example.org/ ; rm -rf ~",
        "https://example.org/\nrm -rf ~",
        " https://example.org",
        "https:example.org",
        "https://",
        "market:",
        "ftp://example.org",
        "mailto:someone@example.org",
        "data:text/html,<script>alert(1)</script>",
        "httpx://example.org",
        "example.org",
        "",
    };
    AppServices app;
    app.SetRecordOpenedUrls(true);
    // Starts after the service is built, so messages from its construction do not disturb the
    // exact warning count below.
    LogCapture cap;
    for (const char* url : refused)
        app.OpenURL(url);
    for (const char* url : accepted)
        app.OpenURL(url);

    // Comparing the whole list shows that the accepted addresses were kept unchanged and in order,
    // and that none of the refused ones, which were passed first, got in.
    EXPECT_EQ(app.OpenedUrls(), std::vector<std::string>(std::begin(accepted), std::end(accepted)));
    // One warning per refused address, which also means the accepted ones added none.
    EXPECT_EQ(cap.Count(LogLevel::Warning), std::size(refused));
    EXPECT_TRUE(cap.Contains(
        "OpenURL refused the address \"file:///etc/passwd\": only http, https and market "
        "addresses are opened",
        LogLevel::Warning));
    // Control characters do not reach the log as such.
    EXPECT_TRUE(cap.ContainsFragment("\"https://example.org/?rm -rf ~\""));
}

std::string ReadWhenPresent(const fs::path& path) {
    // Bounded wait for another process; not a speed check.
    for (int i = 0; i < 1000 && !fs::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Processes started by this thread and not yet reaped (zombies included).
std::string UnreapedChildren() {
    // The kernel lists the process ids in this file separated by spaces, so an empty text means no
    // child is left.
    std::ifstream in("/proc/self/task/" + std::to_string(gettid()) + "/children");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(AppServicesEnv, OpenURLGivesTheLauncherTheAddressAsOneArgument) {
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    {
        // The inner block closes the stream before the script is run. An open writer could leave
        // the text unflushed, and Linux refuses to execute a file that is still open for writing.
        std::ofstream script(bin / "xdg-open");
        // The script records its argument count and first argument beside itself. It writes to a
        // .part file and renames it, so the polling reader never sees half the text. mv needs its
        // full path because PATH will hold only this folder.
        script << "#!/bin/sh\n"
                  "printf '%s\\n' \"$#\" \"$1\" > \"$0.args.part\"\n"
                  "/bin/mv \"$0.args.part\" \"$0.args\"\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    Set("PATH", bin.c_str());

    const std::string url = "https://example.org/a;b&c='d'$(id)`id`|x>y";
    AppServices app;
    LogCapture cap;
    app.OpenURL(url);
    // The leading "1" is the argument count. A shell in between would have split the address at
    // the semicolon or expanded the $(id) in it.
    EXPECT_EQ(ReadWhenPresent(bin / "xdg-open.args"), "1\n" + url + "\n");
    EXPECT_EQ(cap.Lines().size(), 0u);
    // Recording was not switched on here, so a launched address leaves no entry.
    EXPECT_TRUE(app.OpenedUrls().empty());

    // The finished launcher does not stay behind as a zombie.
    for (int i = 0; i < 1000 && !UnreapedChildren().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(UnreapedChildren(), "");
}

TEST_F(AppServicesEnv, OpenURLWithoutALauncherWarns) {
    Set("PATH", dir_.c_str());  // holds no xdg-open
    AppServices app;
    LogCapture cap;
    app.OpenURL("https://example.org");
    EXPECT_TRUE(
        cap.ContainsFragment("OpenURL could not start xdg-open for \"https://example.org\""));
    EXPECT_EQ(cap.Count(LogLevel::Warning), 1u);
}

TEST_F(AppServicesEnv, QualityLevelStaysWithinZeroToFive) {
    const std::pair<int, int> cases[] = {{INT_MIN, 0}, {-1, 0}, {0, 0},      {3, 3},
                                         {5, 5},       {6, 5},  {INT_MAX, 5}};
    AppServices app;
    // A new service starts at the highest level.
    EXPECT_EQ(app.QualityLevel(), 5);
    for (auto [in, out] : cases) {
        app.SetQualityLevel(in);
        EXPECT_EQ(app.QualityLevel(), out) << "set " << in;
    }
    // From 1 the first decrease gives 0 and the second has to stay there instead of going to -1.
    app.SetQualityLevel(1);
    app.DecreaseLevel();
    app.DecreaseLevel();
    EXPECT_EQ(app.QualityLevel(), 0);
}

}  // namespace
}  // namespace tw
