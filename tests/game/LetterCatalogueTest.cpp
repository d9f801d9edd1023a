// The letter catalogue's lookups as one table, the voice-over keys and sequences of the
// task managers (the paths exist among the shipped sounds), the hosted manager's queue,
// and the shipped designer assets of the catalogue's part of the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/SoundNames.h"
#include "game/DefaultGameTasksManager.h"
#include "game/KestraneTasksManager.h"
#include "game/LetterAnimation6.h"
#include "game/LetterAnimationsBase.h"
#include "game/LetterData.h"
#include "game/ModuleStarter.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"

namespace tw::test {
namespace {

// Three of the four tests need no engine; the last one starts one to load assets. The rows of
// LookupTable drive a single loop that asks a LetterData the same questions about good and bad
// strings. The key from SoundNames::VoiceOverKey goes on to a task manager's
// GetVoiceOversSequence, and the paths that come back are looked for on disk. The default and the
// hosted manager answer the same calls differently: one hands back the string it is given, the
// other reads its queue.
struct Lookup {
    std::string letter;
    std::string name;  // GetNameByLetter
    int level;         // GetIndexByFirstLetter
    std::string next;  // GetNextLetter
};

// Position ties the first 26 rows together: i gives the letter, the name and the level, so the
// names must stay in alphabetical order. For i = 2 the row is C, CAT, 3, D.
std::vector<Lookup> LookupTable() {
    const std::vector<std::string> names = {
        "ANTELOPE",    "BEAVER",     "CAT",        "DUCK",     "EAGLE", "FLAMINGO", "GOAT",
        "HAMSTER",     "IGUANA",     "JAGUAR",     "KANGAROO", "LLAMA", "MONKEY",   "NEWT",
        "OSTRICH",     "PARROT",     "QUAIL",      "RACCOON",  "SEAL",  "TIGER",    "URCHIN",
        "VIPER SNAKE", "WOODPECKER", "X RAY FISH", "YAK",      "ZEBRA"};
    std::vector<Lookup> rows;
    for (int i = 0; i < 26; ++i) {
        const std::string letter(1, static_cast<char>('A' + i));
        // The level counts from 1, which leaves 0 free to mean no letter. The remainder wraps the
        // end: for Z, i = 25 and 26 % 26 = 0, so the next letter is A.
        rows.push_back({letter, names[static_cast<size_t>(i)], i + 1,
                        std::string(1, static_cast<char>('A' + (i + 1) % 26))});
    }
    // Outside the catalogue: no name, no level (0, with an error), and A comes next.
    rows.push_back({"a", "", 0, "A"});
    rows.push_back({"z", "", 0, "A"});
    rows.push_back({"", "", 0, "A"});
    rows.push_back({"?", "", 0, "A"});
    // Two characters name no letter, but the level looks at the first one only.
    rows.push_back({"AB", "", 1, "A"});
    // The level comes from X alone (23 + 1 = 24), while the next letter falls back to A instead of
    // going on to Y.
    rows.push_back({"XY", "", 24, "A"});
    return rows;
}

TEST(LetterCatalogueTest, LookupsForEveryLetterAndForStringsOutsideTheCatalogue) {
    const LetterData data;
    EXPECT_EQ(data.GetCount(), 26);
    for (const Lookup& row : LookupTable()) {
        // A new capture for each row keeps the errors of earlier rows out of this row's count.
        LogCapture log;
        EXPECT_EQ(data.GetNameByLetter(row.letter), row.name) << '"' << row.letter << '"';
        EXPECT_EQ(data.GetIndexByFirstLetter(row.letter), row.level) << '"' << row.letter << '"';
        EXPECT_EQ(data.GetNextLetter(row.letter), row.next) << '"' << row.letter << '"';
        // All three lookups have run by now, yet a string without a level logs exactly one error:
        // the missing name and the fallback to A add none. "AB" has no name but has a level, so it
        // must log nothing.
        EXPECT_EQ(log.Count(LogLevel::Error), row.level == 0 ? 1u : 0u) << '"' << row.letter << '"';
        // GetIndexByName counts from 0 and GetIndexByFirstLetter from 1: CAT is 2 in one and 3 in
        // the other. Rows without a name have no index to take there and back.
        if (!row.name.empty()) {
            const int index = data.GetIndexByName(row.name);
            EXPECT_EQ(index, row.level - 1);
            EXPECT_EQ(data.GetNameByIndex(index), row.name);
        }
    }
    // Names match exactly, with no trimming of the trailing space; -1 means not found.
    EXPECT_EQ(data.GetIndexByName("ZEBRA "), -1);
    EXPECT_EQ(data.GetIndexByName(""), -1);
    // 26 is the first index past the end. Because -1 also gives the first name, a failed
    // GetIndexByName passed straight on yields ANTELOPE, not an empty string.
    for (int index : {26, 100, -1})
        EXPECT_EQ(data.GetNameByIndex(index), "ANTELOPE") << index;
}

struct VoiceOverCase {
    std::string letter, language, country;
    std::string key;
};

TEST(LetterCatalogueTest, VoiceOverSequencesNameTheLetterThenTheAnimalWithShippedSounds) {
    // Z alone changes with the locale here, and Z_us needs both "en" and "US": French in the US
    // and an unset locale both get Z_british.
    const std::vector<VoiceOverCase> cases = {
        {"A", "en", "US", "A"},     {"V", "en", "GB", "V"},         {"X", "de", "DE", "X"},
        {"Z", "en", "US", "Z_us"},  {"Z", "en", "GB", "Z_british"}, {"Z", "fr", "US", "Z_british"},
        {"Z", "", "", "Z_british"},
    };
    DefaultGameTasksManager manager;
    const std::filesystem::path sounds = std::filesystem::path(TW_ASSETS_DIR) / "Resources/Sounds";
    for (const VoiceOverCase& c : cases) {
        const std::string key = SoundNames::VoiceOverKey(c.letter, c.language, c.country);
        EXPECT_EQ(key, c.key) << c.letter << " " << c.language << "-" << c.country;
        const std::vector<std::string> sequence = manager.GetVoiceOversSequence(key);
        // The sequence is indexed right below, so a wrong size has to end the test here.
        ASSERT_EQ(sequence.size(), 2u);
        EXPECT_EQ(sequence[0], "VoiceOvers.LetterNames/" + c.key);
        EXPECT_EQ(sequence[1], "VoiceOvers.AnimalNames/" + c.key);
        // The paths carry no extension, so it is added for the look on disk.
        for (const std::string& path : sequence)
            EXPECT_TRUE(std::filesystem::exists(sounds / (path + ".ogg"))) << path;
    }
    EXPECT_EQ(SoundNames::VoiceOverKey("", "en", "US"), "");
    // These compare the built strings only; no file is looked up for them.
    EXPECT_EQ(SoundNames::NameAppearingSound(4), "Effects/NameApearing/type4");
    EXPECT_EQ(SoundNames::AppearingSound(9), "Effects/Appearing/Appearing9");
    EXPECT_EQ(SoundNames::CartoonSound("Q"), "Sounds/Cartoons/Q");
    EXPECT_EQ(manager.GetNextLetter(LetterData(), "Z"), "A");
}

TEST(LetterCatalogueTest, TheHostedManagerTakesItsLettersFromTheQueue) {
    KestraneTasksManager manager;
    // The lower-case "m" comes back as "M", and the letter passed to GetCurrentLetter does not
    // override the queue.
    manager.KestraneLettersQueue = {"m", "Q"};
    EXPECT_EQ(manager.GetCurrentLetter(std::string("A")), "M");
    EXPECT_EQ(manager.GetNextLetter(LetterData(), "M"), "Q");
    // The queue does not wrap: after its last letter comes an empty string, where the default
    // manager goes from Z to A.
    EXPECT_EQ(manager.GetNextLetter(LetterData(), "Q"), "");
    {
        LogCapture log;
        EXPECT_EQ(manager.GetCurrentLetter({}), "");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }

    EXPECT_EQ(manager.GetVoiceOversSequence("M"),
              (std::vector<std::string>{"VoiceOvers.LetterNames/M", "VoiceOvers.AnimalNames/M"}));
    // The switch puts the letter's sound between its name and the animal; the order is part of the
    // check.
    manager.IsLetterSounds = true;
    EXPECT_EQ(manager.GetVoiceOversSequence("M"),
              (std::vector<std::string>{"VoiceOvers.LetterNames/M", "VoiceOvers.LetterSounds/M",
                                        "VoiceOvers.AnimalNames/M"}));

    DefaultGameTasksManager game;
    EXPECT_EQ(game.GetCurrentLetter(std::string("C")), "C");
    EXPECT_EQ(game.GetCurrentLetter({}), "");
    // The capture starts after the empty argument was tried, so the single error belongs to the
    // number, an argument of the wrong type.
    LogCapture log;
    EXPECT_EQ(game.GetCurrentLetter(42), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(LetterCatalogueTest, TheShippedStyleAndManagerAssetsLoad) {
    // The engine has to exist before entities are created and assets loaded.
    Engine engine(EngineOptions{});
    Entity* back = Entity::Create("Back");
    KestraneTasksManager hosted;
    hosted.SetNavigationButtons({back}, nullptr, Position::LeftTop);
    EXPECT_FALSE(back->ActiveSelf());

    // Stays open to the end of the test, so one error from any load below fails the last check.
    LogCapture log;
    AssetStore& assets = engine.Assets();
    for (int n = 1; n <= 6; ++n) {
        const std::string path = "NameAnimations/LetterAnimation" + std::to_string(n);
        auto* style = assets.Load<LetterAnimationsBase>(path);
        ASSERT_NE(style, nullptr) << path;
        // Loading through the base class would accept any style, so the concrete type is compared
        // with the number in the path.
        EXPECT_EQ(style->GetType().Name(), "LetterAnimation" + std::to_string(n));
        EXPECT_EQ(style->AnimationIndex, n) << path;
    }
    auto* six = assets.Load<LetterAnimation6>("NameAnimations/LetterAnimation6");
    ASSERT_NE(six, nullptr);
    // A slide style without keys falls back to a linear slide, so a lost curve would be easy to
    // miss on screen.
    ASSERT_GE(six->Animation6Curve.Length(), 2u);
    EXPECT_FLOAT_EQ(six->Animation6Curve.Evaluate(0), 0.0f);
    EXPECT_FLOAT_EQ(six->Animation6Curve.Evaluate(1), 1.0f);
    EXPECT_NE(assets.Load<DefaultGameTasksManager>("TasksManagers/Default"), nullptr);
    auto* starter = assets.Load<ModuleStarter>("TasksManagers/ModuleStarter");
    ASSERT_NE(starter, nullptr);
    EXPECT_FALSE(starter->GetModuleAssetBundles("Kestrane", "Letters", nlohmann::json::object()));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace tw::test
