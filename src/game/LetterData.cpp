/*
 * Answers lookups between letters, names and places by scanning one constant table. The table's
 * order carries the meaning: places and level numbers are positions in it, and GetNextLetter
 * simply steps to the following entry. Matching is case-sensitive.
 */
#include "game/LetterData.h"

#include "platform/core/Log.h"

namespace tw {

const std::array<std::string_view, LetterData::Count>& LetterData::Names() {
    static constexpr std::array<std::string_view, Count> names = {
        "ANTELOPE",    "BEAVER",     "CAT",        "DUCK",     "EAGLE", "FLAMINGO", "GOAT",
        "HAMSTER",     "IGUANA",     "JAGUAR",     "KANGAROO", "LLAMA", "MONKEY",   "NEWT",
        "OSTRICH",     "PARROT",     "QUAIL",      "RACCOON",  "SEAL",  "TIGER",    "URCHIN",
        "VIPER SNAKE", "WOODPECKER", "X RAY FISH", "YAK",      "ZEBRA"};
    return names;
}

std::string LetterData::GetNameByLetter(std::string_view letter) const {
    if (letter.size() != 1) return {};
    for (std::string_view name : Names()) {
        if (name[0] == letter[0]) return std::string(name);
    }
    return {};
}

int LetterData::GetIndexByFirstLetter(std::string_view letter) const {
    if (!letter.empty()) {
        for (int i = 0; i < Count; ++i) {
            // The table counts from 0 and levels from 1, which leaves 0 free to mean no match.
            if (Names()[static_cast<size_t>(i)][0] == letter[0]) return i + 1;
        }
    }
    Log::Error("LetterData: \"" + std::string(letter) +
               "\" starts with no catalogue letter (A to Z); its level number is 0");
    return 0;
}

int LetterData::GetIndexByName(std::string_view name) const {
    for (int i = 0; i < Count; ++i) {
        if (Names()[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LetterData::GetNameByIndex(int index) const {
    if (index < 0 || index >= Count) index = 0;
    return std::string(Names()[static_cast<size_t>(index)]);
}

std::string LetterData::GetNextLetter(std::string_view currentLetter) const {
    // "Z" gives ZEBRA at 25, and 26 is out of range, so GetNameByIndex wraps to ANTELOPE and the
    // result is "A". An unknown letter gives -1 + 1 = 0, which is also "A".
    const std::string next = GetNameByIndex(GetIndexByName(GetNameByLetter(currentLetter)) + 1);
    return next.substr(0, 1);
}

}  // namespace tw
