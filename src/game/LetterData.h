#pragma once
// The letter catalogue: the 26 capital letters, each known by its animal's name, in
// alphabetical order ("ANTELOPE" .. "ZEBRA"). A letter is the first character of its
// name; its level number is its 1-based place (A = 1 .. Z = 26). The name is also the
// cartoon's resource name and the word the word controller spells; two names hold
// spaces ("VIPER SNAKE", "X RAY FISH").
//
// Lookups are linear over 26 short strings and allocate only for the strings they
// return. The game page makes one; it holds no state.

#include <array>
#include <string>
#include <string_view>

namespace tw {

class LetterData {
public:
    static constexpr int Count = 26;
    static const std::array<std::string_view, Count>& Names();

    // The name whose first character, as a one-character string, equals `letter`: "A"
    // gives "ANTELOPE". Anything but one upper-case catalogue letter ("a", "AB", "",
    // "?") gives the empty string.
    std::string GetNameByLetter(std::string_view letter) const;
    // The 1-based level number of the name that starts with the first character of
    // `letter` ("X" gives 24; "XY" gives 24 too). None starts so (lower case, empty,
    // "?"): 0, which is no level, and an error line naming the argument.
    int GetIndexByFirstLetter(std::string_view letter) const;
    // The 0-based place of `name` in the list; -1 when it is not a catalogue name.
    int GetIndexByName(std::string_view name) const;
    // The name at 0-based `index`; an index outside 0 .. 25 gives the first name.
    std::string GetNameByIndex(int index) const;
    // The next letter as a one-character string: "B" after "A", "W" after "V", "A"
    // after "Z", and "A" for a string that names no letter.
    std::string GetNextLetter(std::string_view currentLetter) const;
    int GetCount() const { return Count; }
};

}  // namespace tw
