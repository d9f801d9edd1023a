// The game's progress and sound options: keys, defaults, the progress rules and what
// survives a restart.

#include <gtest/gtest.h>

#include <climits>

#include <string>

#include "menu/OptionsProvider.h"
#include "platform/core/Log.h"
#include "platform/system/Preferences.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

// Runs the options class on a preferences file under dir_, so a value set through `options` can be
// read back from the same object, as raw entries in E().Prefs(), or after Restart() through a
// second OptionsProvider. Progress is a single number: buttons with an index below OpenLevels are
// completed, the one at that index is next and the rest are locked. Looks() turns this into a
// string for the tests to compare. The letter numbers given to OnLetterStarted and
// OnLetterCompleted count from 1, button indexes from 0.
class ProgressTest : public EngineTest {
protected:
    EngineOptions MakeOptions() override {
        EngineOptions o = EngineTest::MakeOptions();
        // The engine that Restart() brings up must open this same file, or the restart tests would
        // find only defaults.
        o.preferencesPath = dir_.Path() + "/prefs.db";
        return o;
    }
    // The looks of the 26 map buttons: 'c'ompleted, 'n'ext, 'l'ocked.
    std::string Looks() const {
        std::string s;
        for (int i = 0; i < OptionsProvider::LettersCount; ++i) {
            // There is no default case: a look outside these three adds no character, so the
            // string comes out shorter than 26 and the comparison fails.
            switch (options.GetLevelLook(i)) {
                case LevelLook::Completed:
                    s += 'c';
                    break;
                case LevelLook::Next:
                    s += 'n';
                    break;
                case LevelLook::Locked:
                    s += 'l';
                    break;
            }
        }
        return s;
    }

    OptionsProvider options;
};

TEST_F(ProgressTest, FreshInstallHasANextAndEverythingElseLocked) {
    EXPECT_EQ(options.OpenLevels(), 0);
    EXPECT_EQ(options.LastOpenLevel(), 0);
    EXPECT_EQ(options.LevelMapLaunches(), 0);
    EXPECT_EQ(options.CompletedLevels(), 0);
    EXPECT_TRUE(options.PlayBackgroundMusic());
    EXPECT_TRUE(options.PlaySounds());
    EXPECT_EQ(Looks(), "n" + std::string(25, 'l'));
}

TEST_F(ProgressTest, EachOptionLivesUnderItsKeyWithItsTag) {
    options.SetOpenLevels(4);
    options.SetLastOpenLevel(2);
    options.SetLevelMapLaunches(9);
    options.SetCompletedLevels(11);
    options.SetPlayBackgroundMusic(false);
    options.SetPlaySounds(true);
    Preferences& p = E().Prefs();
    struct Case {
        const char* name;
        int value;
        const char* tag;
    };
    // An option is two entries, its name plus "Value" and its name plus "Type"; booleans are
    // stored as 0 or 1. The launch count's key says "Levels" where its methods say "Level", and
    // changing that spelling would lose counts already stored.
    for (Case c : {Case{"OpenLevels", 4, "Int"}, Case{"LastOpenLevel", 2, "Int"},
                   Case{"LevelsMapLaunches", 9, "Int"}, Case{"CompletedLevels", 11, "Int"},
                   Case{"PlayBackgroundMusic", 0, "Boolean"}, Case{"PlaySounds", 1, "Boolean"}}) {
        // The fallback of -1 tells a missing entry from a stored 0, which matters for
        // PlayBackgroundMusic.
        EXPECT_EQ(p.GetInt(std::string(c.name) + "Value", -1), c.value) << c.name;
        EXPECT_EQ(p.GetString(std::string(c.name) + "Type"), c.tag) << c.name;
    }
    EXPECT_FALSE(options.PlayBackgroundMusic());
    EXPECT_EQ(options.LevelMapLaunches(), 9);
}

TEST_F(ProgressTest, TheCompletionCountStopsAtTheTopOfItsRange) {
    // The first value reaches the top by one count, the second is already there; a plain increment
    // would overflow a signed int, which is undefined.
    for (const int stored : {INT_MAX - 1, INT_MAX}) {
        options.SetCompletedLevels(stored);
        options.CountCompletedLevel();
        EXPECT_EQ(options.CompletedLevels(), INT_MAX);
    }
}

TEST_F(ProgressTest, CompletingAnEarlierLetterNeverLowersTheProgress) {
    options.SetOpenLevels(5);
    options.SetCompletedLevels(7);
    options.OnLetterStarted(3);  // C
    EXPECT_EQ(options.LastOpenLevel(), 3);
    // Letter 3 is below the 5 already open, so OpenLevels stays at 5. The completion count still
    // rises for a repeated letter, from 7 to 8 over this call and the next.
    options.OnLetterCompleted(3);
    options.CountCompletedLevel();
    EXPECT_EQ(options.OpenLevels(), 5);
    EXPECT_EQ(options.LastOpenLevel(), 3);
    EXPECT_EQ(options.CompletedLevels(), 8);
    EXPECT_EQ(Looks(), "cccccn" + std::string(20, 'l'));
}

TEST_F(ProgressTest, CompletingTheNextLetterOpensExactlyOneMore) {
    options.OnLetterCompleted(1);  // A on a fresh install
    EXPECT_EQ(options.OpenLevels(), 1);
    EXPECT_EQ(Looks(), "cn" + std::string(24, 'l'));
    // No OnLetterStarted comes first, so the LastOpenLevel of 2 below is set by the completion
    // itself.
    options.OnLetterCompleted(2);
    EXPECT_EQ(options.OpenLevels(), 2);
    EXPECT_EQ(options.LastOpenLevel(), 2);
    EXPECT_EQ(Looks(), "ccn" + std::string(23, 'l'));

    options.SetOpenLevels(25);
    options.OnLetterCompleted(26);  // Z: every letter completed
    EXPECT_EQ(Looks(), std::string(26, 'c'));
}

TEST_F(ProgressTest, LetterNumbersOutsideTheAlphabetChangeNothing) {
    options.SetOpenLevels(2);
    options.SetLastOpenLevel(2);
    LogCapture log;
    // Both sides of the range 1 to 26 are tried. Three numbers through two methods give the six
    // warnings, and starting from 2 rather than 0 makes a stray reset visible.
    for (int bad : {0, -1, 27}) {
        options.OnLetterStarted(bad);
        options.OnLetterCompleted(bad);
    }
    EXPECT_EQ(options.OpenLevels(), 2);
    EXPECT_EQ(options.LastOpenLevel(), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 6u);
    EXPECT_TRUE(log.ContainsFragment("letter number 27 is not 1 to 26"));
}

TEST_F(ProgressTest, ProgressAndSwitchesSurviveARestart) {
    options.OnLetterCompleted(1);
    options.CountCompletedLevel();
    options.CountLevelMapLaunch();
    options.CountLevelMapLaunch();
    options.SetPlayBackgroundMusic(false);
    Restart();
    OptionsProvider after;
    EXPECT_EQ(after.OpenLevels(), 1);
    EXPECT_EQ(after.LastOpenLevel(), 1);
    EXPECT_EQ(after.CompletedLevels(), 1);
    EXPECT_EQ(after.LevelMapLaunches(), 2);
    EXPECT_FALSE(after.PlayBackgroundMusic());
    // Never set in this test, so this is the default, unaffected by the music switch stored as
    // off.
    EXPECT_TRUE(after.PlaySounds());
}

// A file of the capitals-only game: its keys as that game wrote them (value and tag).
TEST_F(ProgressTest, AFileOfTheCapitalsOnlyGameReadsUnchangedBesideTheOtherSets) {
    Preferences& p = E().Prefs();
    for (auto [key, value] :
         {std::pair{"OpenLevels", 7}, {"LastOpenLevel", 5}, {"CompletedLevels", 12}}) {
        p.SetInt(std::string(key) + "Value", value);
        p.SetString(std::string(key) + "Type", "Int");
    }
    p.SetString("Stickers.CapitalsValue", "ABCDEFG");
    p.SetString("Stickers.CapitalsType", "String");
    // Written out before the restart, so that the new engine finds these hand-made entries in the
    // file.
    p.Flush();
    Restart();
    OptionsProvider after;
    EXPECT_EQ(after.OpenLevels(), 7);
    // The getters without a set and the capitals set share the same keys, which carry no prefix.
    EXPECT_EQ(after.OpenLevels(OptionsProvider::CapitalsStickers), 7);
    EXPECT_EQ(after.LastOpenLevel(), 5);
    EXPECT_EQ(after.CompletedLevels(), 12);
    EXPECT_EQ(after.Stickers(OptionsProvider::CapitalsStickers), "ABCDEFG");
    // Looks() reads through the fixture's `options`, made before the restart: with 7 open, A to G
    // are completed, H is next and 18 stay locked.
    EXPECT_EQ(Looks(), std::string(7, 'c') + "n" + std::string(18, 'l'));
    for (const char* set : {OptionsProvider::SmallStickers, OptionsProvider::NumbersStickers}) {
        EXPECT_EQ(after.OpenLevels(set), 0) << set;
        EXPECT_EQ(after.LastOpenLevel(set), 0) << set;
        EXPECT_EQ(after.CompletedLevels(set), 0) << set;
        // Reading a set that has no progress must not store its default of 0.
        EXPECT_FALSE(E().Prefs().HasKey(std::string(set) + ".OpenLevelsValue")) << "only read";
    }
}

TEST_F(ProgressTest, EachSetKeepsItsOwnProgressAcrossARestart) {
    struct Case {
        const char* set;
        const char* openKey;  // as stored
        int open, last, completed;
    };
    // The open counts 3, 9 and 1 differ, so a set reading another's key would show.
    const Case cases[] = {{"Capitals", "OpenLevels", 3, 2, 4},
                          {"Small", "Small.OpenLevels", 9, 9, 10},
                          {"Numbers", "Numbers.OpenLevels", 1, 1, 1}};
    for (const Case& c : cases) {
        options.SetOpenLevels(c.set, c.open);
        options.SetLastOpenLevel(c.set, c.last);
        options.SetCompletedLevels(c.set, c.completed);
    }
    Restart();
    OptionsProvider after;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(after.OpenLevels(c.set), c.open);
        EXPECT_EQ(after.LastOpenLevel(c.set), c.last);
        EXPECT_EQ(after.CompletedLevels(c.set), c.completed);
        EXPECT_EQ(E().Prefs().GetInt(std::string(c.openKey) + "Value", -1), c.open);
    }
    EXPECT_EQ(after.OpenLevels(), 3) << "the capitals' own keys";
    // Without an argument the reset covers all three sets. Their stored numbers were positive, so
    // a sum of 0 below means that none was left behind.
    after.ResetProgress();
    for (const Case& c : cases)
        EXPECT_EQ(
            after.OpenLevels(c.set) + after.LastOpenLevel(c.set) + after.CompletedLevels(c.set), 0)
            << c.set << " starts again too";
}

}  // namespace
}  // namespace tw::test
