// The typed options store: values and tags as stored, defaults for missing or broken
// options, the invalid-cast and format errors, FirstLaunch, and writes that reach disk
// at once (a second connection and a second process see them).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/core/Log.h"
#include "platform/system/Preferences.h"
#include "storage/OptionsProviderBase.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

using ::testing::HasSubstr;

// Opens the protected generic read and write, as a derived store would use them.
class TestOptions : public OptionsProviderBase {
public:
    using OptionsProviderBase::GetValue;
    using OptionsProviderBase::GetValueOrDefault;
    using OptionsProviderBase::OnPropertyChanged;
    using OptionsProviderBase::Save;

    char16_t Letter() const { return GetValue<char16_t>("Letter", u'?'); }
    void SetLetter(char16_t c) { Save("Letter", c); }
};

class OptionsStoreTest : public EngineTest {
protected:
    EngineOptions MakeOptions() override {
        EngineOptions o = EngineTest::MakeOptions();
        o.preferencesPath = PrefsPath();
        return o;
    }
    std::string PrefsPath() const { return dir_.Path() + "/prefs.db"; }
    Preferences& P() { return E().Prefs(); }

    TestOptions options;
};

TEST_F(OptionsStoreTest, FreshInstallReadsDefaultsAndWritesNothing) {
    EXPECT_EQ(options.LaunchCount(), 0);
    EXPECT_FALSE(options.MbRateWasShowed());
    EXPECT_TRUE(options.IsShowNotificationLater("n42"));
    EXPECT_FALSE(options.IsPromoShown("Spring"));
    for (const char* key : {"LaunchCountValue", "LaunchCountType", "MBRateWasShowedValue",
                            "NotificationLatern42Type", "PromotionSpringType"}) {
        EXPECT_FALSE(P().HasKey(key)) << key;
    }
}

TEST_F(OptionsStoreTest, EachTypeIsStoredWithItsTagAndFlushedAtOnce) {
    options.SetLaunchCount(-7);
    options.SetMbRateWasShowed(true);
    options.Save("Speed", 2.5f);
    options.Save("Title", std::string("Trace"));
    options.Save("Literal", "plain");  // a C string counts as a string
    options.SetLetter(u'Q');
    options.Save("When", DateTime::FromParts(2026, 12, 22, 20, 33, 5));
    options.ShowNotificationLater("n1", false);
    options.MarkPromoAsShown("Spring");

    // A second connection on the file sees every write without the store being closed.
    Preferences disk(PrefsPath());
    EXPECT_EQ(disk.GetInt("LaunchCountValue", 99), -7);
    EXPECT_EQ(disk.GetString("LaunchCountType"), "Int");
    EXPECT_EQ(disk.GetInt("MBRateWasShowedValue", 99), 1);
    EXPECT_EQ(disk.GetString("MBRateWasShowedType"), "Boolean");
    EXPECT_EQ(disk.GetFloat("SpeedValue"), 2.5f);
    EXPECT_EQ(disk.GetString("SpeedType"), "Float");
    EXPECT_EQ(disk.GetString("TitleValue"), "Trace");
    EXPECT_EQ(disk.GetString("TitleType"), "String");
    EXPECT_EQ(disk.GetString("LiteralValue"), "plain");
    EXPECT_EQ(disk.GetString("LetterValue"), "Q");
    EXPECT_EQ(disk.GetString("LetterType"), "Char");
    EXPECT_EQ(disk.GetString("WhenValue"), "2026-12-22 20:33:05");
    EXPECT_EQ(disk.GetString("WhenType"), "DateTime");
    EXPECT_EQ(disk.GetInt("NotificationLatern1Value", 99), 0);
    EXPECT_EQ(disk.GetString("PromotionSpringType"), "Boolean");

    // The generic read returns each value as its stored type.
    EXPECT_EQ(options.LaunchCount(), -7);
    EXPECT_TRUE(options.MbRateWasShowed());
    EXPECT_EQ(options.GetValue<float>("Speed", 0.0f), 2.5f);
    EXPECT_EQ(options.GetValue<std::string>("Title", ""), "Trace");
    EXPECT_EQ(options.GetValue<std::string>("Literal", ""), "plain");
    EXPECT_EQ(options.Letter(), u'Q');
    EXPECT_EQ(options.GetValue<DateTime>("When", DateTime()),
              DateTime::FromParts(2026, 12, 22, 20, 33, 5));
    EXPECT_FALSE(options.IsShowNotificationLater("n1"));
    EXPECT_TRUE(options.IsPromoShown("Spring"));
}

TEST_F(OptionsStoreTest, BooleanReadsTrueExactlyWhenTheIntIsOne) {
    struct Case {
        int stored;
        bool expected;
    };
    for (Case c : {Case{1, true}, Case{2, false}, Case{0, false}, Case{-1, false}}) {
        P().SetInt("MBRateWasShowedValue", c.stored);
        P().SetString("MBRateWasShowedType", "Boolean");
        EXPECT_EQ(options.MbRateWasShowed(), c.expected) << c.stored;
    }
}

TEST_F(OptionsStoreTest, CharReadsTheFirstCharacterOfTheStoredText) {
    struct Case {
        std::string stored;
        char16_t expected;
    };
    const std::vector<Case> cases = {
        {"Quack", u'Q'},
        {"\xC3\xA9t\xC3\xA9", u'\u00E9'},        // "été"
        {"\xE2\x82\xAC", u'\u20AC'},             // euro sign
        {"\xF0\x9F\x98\x80", char16_t(0xD83D)},  // beyond the basic plane: its high surrogate
        {"\xC3", u'\uFFFD'},                     // cut short
    };
    P().SetString("LetterType", "Char");
    for (const Case& c : cases) {
        P().SetString("LetterValue", c.stored);
        EXPECT_EQ(int(options.Letter()), int(c.expected)) << c.stored;
    }
    // Written characters read back unchanged, a lone surrogate included.
    for (char16_t c : {u'a', u'\u00E9', u'\u20AC', char16_t(0xDC00)}) {
        options.SetLetter(c);
        EXPECT_EQ(int(options.Letter()), int(c));
    }
    // No character at all: the default, and an error saying so.
    LogCapture log;
    P().SetString("LetterValue", "");
    EXPECT_EQ(options.Letter(), u'?');
    EXPECT_TRUE(log.ContainsFragment("\"Letter\" is tagged Char but holds no character"));
}

TEST_F(OptionsStoreTest, ATypedGetterMeetingAnotherStoredTypeThrowsInvalidCast) {
    options.Save("MBRateWasShowed", 1);  // an Int where the getter wants a Boolean
    try {
        (void)options.MbRateWasShowed();
        FAIL() << "no invalid-cast error";
    } catch (const std::bad_cast& e) {
        EXPECT_NE(dynamic_cast<const InvalidCastError*>(&e), nullptr);
        EXPECT_THAT(e.what(), HasSubstr("\"MBRateWasShowed\" is stored as Int, not as Boolean"));
    }
    // A later write of the right type replaces both the value and the tag.
    options.SetMbRateWasShowed(true);
    EXPECT_EQ(P().GetString("MBRateWasShowedType"), "Boolean");
    EXPECT_TRUE(options.MbRateWasShowed());
    options.Save("LaunchCount", true);
    EXPECT_THROW((void)options.LaunchCount(), InvalidCastError) << "the store never converts";
}

TEST_F(OptionsStoreTest, UnknownTagLogsTheErrorAndYieldsTheDefault) {
    P().SetFloat("LaunchCountValue", 2.5f);
    P().SetString("LaunchCountType", "Double");
    LogCapture log;
    EXPECT_EQ(options.LaunchCount(), 0);
    EXPECT_TRUE(
        log.Contains("GetValueOrDefault: typeName Double is not suported.", LogLevel::Error));
    EXPECT_EQ(P().GetString("LaunchCountType"), "Double") << "nothing is rewritten";
}

TEST_F(OptionsStoreTest, HalfWrittenOrUntaggedOptionsReadAsTheDefault) {
    struct Case {
        const char* what;
        void (*write)(Preferences&);
    };
    const Case cases[] = {
        {"value only", [](Preferences& p) { p.SetInt("NotificationLaterxValue", 0); }},
        {"tag only", [](Preferences& p) { p.SetString("NotificationLaterxType", "Boolean"); }},
        {"empty tag",
         [](Preferences& p) {
             p.SetInt("NotificationLaterxValue", 0);
             p.SetString("NotificationLaterxType", "");
         }},
        {"tag not a string",
         [](Preferences& p) {
             p.SetInt("NotificationLaterxValue", 0);
             p.SetInt("NotificationLaterxType", 3);
         }},
    };
    for (const Case& c : cases) {
        P().DeleteAll();
        c.write(P());
        EXPECT_TRUE(options.IsShowNotificationLater("x")) << c.what;
    }
}

TEST_F(OptionsStoreTest, ValuesOfOtherTypesWriteNothing) {
    options.Save("X", 1.5);  // double, not float
    options.Save("X", 5L);
    options.Save("X", std::any());
    options.Save("X", static_cast<const char*>(nullptr));
    EXPECT_FALSE(P().HasKey("XValue"));
    EXPECT_FALSE(P().HasKey("XType"));
}

TEST_F(OptionsStoreTest, FirstLaunchIsTheTimeOfTheFirstReadEver) {
    Steps(30, 1.0 / 60.0);  // now is half a second past 20:33:05
    const DateTime first = options.FirstLaunch();
    EXPECT_EQ(first, DateTime::FromParts(2026, 12, 22, 20, 33, 5))
        << "the stored second, read back";
    EXPECT_EQ(P().GetString("FirstLaunchValue"), "2026-12-22 20:33:05");
    EXPECT_EQ(P().GetString("FirstLaunchType"), "DateTime");

    Steps(180, 1.0 / 60.0);
    EXPECT_EQ(options.FirstLaunch(), first);
    Restart();  // a new engine on the same file, started at the same date, no time passed
    Steps(120, 1.0 / 60.0);
    EXPECT_EQ(TestOptions().FirstLaunch(), first);
}

TEST_F(OptionsStoreTest, AStoredDateTimeThatDoesNotParseThrowsAndStays) {
    P().SetString("FirstLaunchValue", "yesterday");
    P().SetString("FirstLaunchType", "DateTime");
    try {
        (void)options.FirstLaunch();
        FAIL() << "no format error";
    } catch (const OptionFormatError& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"FirstLaunch\" holds \"yesterday\""));
    }
    EXPECT_EQ(P().GetString("FirstLaunchValue"), "yesterday");
}

TEST_F(OptionsStoreTest, PropertyChangedCarriesTheStoreAndTheName) {
    std::vector<std::string> names;
    options.PropertyChanged += [&](OptionsProviderBase* sender, const std::string& name) {
        EXPECT_EQ(sender, &options);
        names.push_back(name);
    };
    options.SetLaunchCount(1);  // plain writes raise nothing
    options.OnPropertyChanged("LaunchCount");
    EXPECT_EQ(names, std::vector<std::string>{"LaunchCount"});
}

// A store in another process writes and ends without any orderly shutdown; a fresh
// engine on the same file then reads every value.
TEST(OptionsStoreProcess, WritesSurviveTheProcessThatMadeThem) {
    TempDir dir;
    EngineOptions o;
    o.assetsFolder = dir.Path();
    o.preferencesPath = dir.Path() + "/prefs.db";
    o.startDate = DateTime::FromParts(2027, 1, 2, 3, 4, 5);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            Engine engine(o);
            OptionsProviderBase options;
            options.SetLaunchCount(3);
            options.SetLaunchCount(options.LaunchCount() + 1);
            options.MarkPromoAsShown("Spring");
            options.ShowNotificationLater("n7", false);
            (void)options.FirstLaunch();
            _exit(0);  // the engine still alive: no destructors, no closing flush
        } catch (...) {
        }
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    o.startDate = DateTime::FromParts(2030, 6, 1);
    Engine engine(o);
    OptionsProviderBase options;
    EXPECT_EQ(options.LaunchCount(), 4);
    EXPECT_TRUE(options.IsPromoShown("Spring"));
    EXPECT_FALSE(options.IsShowNotificationLater("n7"));
    EXPECT_EQ(options.FirstLaunch(), DateTime::FromParts(2027, 1, 2, 3, 4, 5));
}

}  // namespace
}  // namespace tw::test
