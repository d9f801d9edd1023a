#pragma once
// The game's fixed vocabulary that the content follows: the 26 animals by letter and the
// six ambience groups (the same tables the game's letter catalogue and media player hold).

#include <array>
#include <string>

namespace content {

inline const std::array<const char*, 26> kAnimals = {
    "ANTELOPE",    "BEAVER",     "CAT",        "DUCK",     "EAGLE", "FLAMINGO", "GOAT",
    "HAMSTER",     "IGUANA",     "JAGUAR",     "KANGAROO", "LLAMA", "MONKEY",   "NEWT",
    "OSTRICH",     "PARROT",     "QUAIL",      "RACCOON",  "SEAL",  "TIGER",    "URCHIN",
    "VIPER SNAKE", "WOODPECKER", "X RAY FISH", "YAK",      "ZEBRA"};

struct AmbienceGroup {
    const char* letters;
    const char* ambience;  // "Sounds/Ambiance/" + this
    const char* theme;     // pattern pieces, background and tracing timbre
};

inline const std::array<AmbienceGroup, 6> kGroups = {{
    {"AEGIOY", "meadow_ambiance", "meadow"},
    {"BDFHJN", "river_ambiance", "river"},
    {"CKMPRTW", "childroom_ambiance", "childroom"},
    {"QSV", "circus_ambiance", "circus"},
    {"LZ", "space_ambiance", "space"},
    {"UX", "sea_shore_ambiance", "sea_shore"},
}};

inline const AmbienceGroup& GroupOf(char letter) {
    for (const AmbienceGroup& g : kGroups)
        for (const char* c = g.letters; *c; ++c)
            if (*c == letter) return g;
    return kGroups[0];
}

// The numbers' names, spelled on their letter objects in small letters, and the animal
// each number counts (none for zero: an empty meadow).
inline const std::array<const char*, 10> kNumberNames = {"zero", "one", "two",   "three", "four",
                                                         "five", "six", "seven", "eight", "nine"};
inline const std::array<const char*, 10> kNumberAnimals = {
    "", "DUCK", "CAT", "GOAT", "SEAL", "PARROT", "QUAIL", "BEAVER", "HAMSTER", "NEWT"};

// The theme of any character to trace: a small letter has its capital's, every number
// the meadow its animals come out on.
inline const char* ThemeOf(char c) {
    if (c >= '0' && c <= '9') return "meadow";
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return GroupOf(c).theme;
}

// The base name of a letter's tracing sounds: "A_grass_trace", then "B_trace" .. "Z_trace".
inline std::string TracingBase(char letter) {
    return letter == 'A' ? std::string("A_grass_trace") : std::string(1, letter) + "_trace";
}

}  // namespace content
