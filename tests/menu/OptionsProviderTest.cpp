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

class ProgressTest : public EngineTest {
protected:
    EngineOptions MakeOptions() override {
        EngineOptions o = EngineTest::MakeOptions();
        o.preferencesPath = dir_.Path() + "/prefs.db";
        return o;
    }
    // The looks of the 26 map buttons: 'c'ompleted, 'n'ext, 'l'ocked.
    std::string Looks() const {
        std::string s;
        for (int i = 0; i < OptionsProvider::LettersCount; ++i) {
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
    for (Case c : {Case{"OpenLevels", 4, "Int"}, Case{"LastOpenLevel", 2, "Int"},
                   Case{"LevelsMapLaunches", 9, "Int"}, Case{"CompletedLevels", 11, "Int"},
                   Case{"PlayBackgroundMusic", 0, "Boolean"}, Case{"PlaySounds", 1, "Boolean"}}) {
        EXPECT_EQ(p.GetInt(std::string(c.name) + "Value", -1), c.value) << c.name;
        EXPECT_EQ(p.GetString(std::string(c.name) + "Type"), c.tag) << c.name;
    }
    EXPECT_FALSE(options.PlayBackgroundMusic());
    EXPECT_EQ(options.LevelMapLaunches(), 9);
}

TEST_F(ProgressTest, TheCompletionCountStopsAtTheTopOfItsRange) {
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
    EXPECT_TRUE(after.PlaySounds());
}

}  // namespace
}  // namespace tw::test
