// The sets' ids: what names a character of which set, the order within a set, and what a
// small letter or number shares with the capitals.

#include <gtest/gtest.h>

#include <string>

#include "game/LetterSet.h"

namespace tw::test {
namespace {

// A table of ids goes through the static functions of LetterSet, and a second test covers the
// names and characters given on the command line. Parse splits an id into set, character and
// index, and IdAt builds the id again, so each valid row is also a round trip. LetterSetOption
// keeps its choice between calls, so a test that changes it must reset it.
TEST(LetterSetTest, IdsNameOneCharacterOfOneSet) {
    struct Case {
        const char* id;
        bool valid;
        LetterSetKind set = LetterSetKind::Capitals;
        char c = 0;
        int index = 0;
        const char* next = "";
        char soundLetter = 0;
        const char* taskName = "";
        const char* animal = "";
    };
    // The order wraps within a set: Numbers/9 leads to Numbers/0. A number's animal does not
    // follow its index: 9 has NEWT, while index 9 of the small letters would be j; 0 has none.
    const Case cases[] = {
        {"A", true, LetterSetKind::Capitals, 'A', 0, "B", 'A', "ANTELOPE", "ANTELOPE"},
        {"Z", true, LetterSetKind::Capitals, 'Z', 25, "A", 'Z', "ZEBRA", "ZEBRA"},
        {"Small/a", true, LetterSetKind::Small, 'a', 0, "Small/b", 'A', "ANTELOPE", "ANTELOPE"},
        {"Small/z", true, LetterSetKind::Small, 'z', 25, "Small/a", 'Z', "ZEBRA", "ZEBRA"},
        {"Numbers/0", true, LetterSetKind::Numbers, '0', 0, "Numbers/1", 'A', "0", ""},
        {"Numbers/2", true, LetterSetKind::Numbers, '2', 2, "Numbers/3", 'A', "2", "CAT"},
        {"Numbers/9", true, LetterSetKind::Numbers, '9', 9, "Numbers/0", 'A', "9", "NEWT"},
        // Case and folder must agree; nothing else names a character.
        {"a", false},
        {"Small/A", false},
        {"Numbers/a", false},
        {"3", false},
        {"Small/ab", false},
        {"", false},
        {"Small/", false},
        {"small/a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto got = LetterSet::Parse(c.id);
        // Stops the test before an empty result could be dereferenced below.
        ASSERT_EQ(got.has_value(), c.valid);
        if (!c.valid) {
            // The fallback is the capital A whatever folder the bad id names, so "Numbers/a"
            // leaves the numbers.
            EXPECT_EQ(LetterSet::Next(c.id), "A");
            EXPECT_EQ(LetterSet::SoundLetter(c.id), 0);
            EXPECT_EQ(LetterSet::TaskName(c.id), "");
            continue;
        }
        EXPECT_EQ(got->set, c.set);
        EXPECT_EQ(got->c, c.c);
        EXPECT_EQ(got->index, c.index);
        EXPECT_EQ(LetterSet::IdAt(c.set, c.index), c.id);
        EXPECT_EQ(LetterSet::Next(c.id), c.next);
        EXPECT_EQ(LetterSet::SoundLetter(c.id), c.soundLetter);
        EXPECT_EQ(LetterSet::TaskName(c.id), c.taskName);
        EXPECT_EQ(LetterSet::AnimalOf(c.id), c.animal);
        // The set alone decides this: Numbers/2 has an animal but no cartoon.
        EXPECT_EQ(LetterSet::HasCartoon(c.id), c.set != LetterSetKind::Numbers);
    }
}

TEST(LetterSetTest, TheCommandLineNamesASetAndALetterOfEitherCase) {
    // IdOf bends the case to the set, unlike Parse, which refuses "Small/A". A character of the
    // wrong kind gives an empty id.
    EXPECT_EQ(LetterSet::IdOf(LetterSetKind::Small, 'K'), "Small/k");
    EXPECT_EQ(LetterSet::IdOf(LetterSetKind::Capitals, 'k'), "K");
    EXPECT_EQ(LetterSet::IdOf(LetterSetKind::Numbers, '7'), "Numbers/7");
    EXPECT_EQ(LetterSet::IdOf(LetterSetKind::Numbers, 'a'), "");
    EXPECT_EQ(LetterSet::IdOf(LetterSetKind::Small, '3'), "");
    for (LetterSetKind set : LetterSet::All)
        EXPECT_EQ(LetterSet::FromName(LetterSet::Name(set)), set);
    // The folder part of an id is not accepted as the name of its set.
    EXPECT_FALSE(LetterSet::FromName("Small"));
    EXPECT_FALSE(LetterSetOption::Set("lower"));
    // Relies on no earlier test having left another set chosen.
    EXPECT_EQ(LetterSetOption::Chosen(), LetterSetKind::Capitals)
        << "a refused name changes nothing";
    EXPECT_TRUE(LetterSetOption::Set("numbers"));
    EXPECT_EQ(LetterSetOption::Chosen(), LetterSetKind::Numbers);
    // Without this, later tests in the same process would start with the numbers chosen.
    LetterSetOption::ResetForTests();
}

}  // namespace
}  // namespace tw::test
