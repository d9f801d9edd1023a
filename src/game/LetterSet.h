#pragma once
// The sets of characters to trace (our addition beside the capitals): the capitals A..Z,
// the small letters a..z and the numbers 0..9. A character is named on the game page by
// its id, the path of its objects under "Letters/" and "Prefabs/Patterns/": "A" for a
// capital (as it always was), "Small/a", "Numbers/3" for the others, so no two
// resource names differ only by case.
//
// A small letter shares its capital's animal, cartoon, background, sounds and spoken
// letter name; a number stands on the meadow (the capital A's sounds) and counts an
// animal of its own. Progress of the capitals stays under the keys of old; the other
// sets keep theirs under "<Set>.<key>" ("Small.OpenLevels", OptionsProvider). All lookups are short
// linear scans; nothing allocates but the strings returned.

#include <optional>
#include <string>
#include <string_view>

namespace tw {

enum class LetterSetKind { Capitals, Small, Numbers };

struct LetterSet {
    static constexpr int Count = 3;
    static constexpr LetterSetKind All[Count] = {LetterSetKind::Capitals, LetterSetKind::Small,
                                                 LetterSetKind::Numbers};

    // "capitals", "small", "numbers": the command line's and the settings' names.
    static std::string_view Name(LetterSetKind set);
    static std::optional<LetterSetKind> FromName(std::string_view name);
    // "Capitals", "Small", "Numbers": the stored keys' prefix and the sticker book's set.
    static std::string_view KeyPrefix(LetterSetKind set);
    // The set's characters in order ("ABC..", "abc..", "0123456789").
    static std::string_view Characters(LetterSetKind set);
    static int Size(LetterSetKind set) { return static_cast<int>(Characters(set).size()); }
    // The id of the character at 0-based `index` (clamped into the set).
    static std::string IdAt(LetterSetKind set, int index);
    // The id of `c` in `set`, letters of either case taken; empty when `set` has no `c`.
    static std::string IdOf(LetterSetKind set, char c);

    // What an id names; nullopt for anything but a character's id ("a", "AB", "Small/A").
    struct Character {
        LetterSetKind set;
        char c;
        int index;  // 0-based in its set
    };
    static std::optional<Character> Parse(std::string_view id);
    // The next character's id in the same set, wrapping (z to a, 9 to 0); "A" for an id
    // that names nothing.
    static std::string Next(std::string_view id);
    // The capital whose sounds, ambience and background music the character shares:
    // itself, a small letter's capital, 'A' (the meadow) for a number; 0 for no id.
    static char SoundLetter(std::string_view id);

    // The name the letter task is started with: the animal's ("ANTELOPE") for a capital
    // and its small letter (whose sounds and spoken names are the capital's), the digit
    // for a number ("3"); empty for no id.
    static std::string TaskName(std::string_view id);
    // The animal shown when the character is done: a letter's ("ANTELOPE" for A and a),
    // the one a number counts ("CAT" for 2), empty for zero and for no id.
    static std::string AnimalOf(std::string_view id);
    // Whether the character has a cartoon after it (the letters' animals do).
    static bool HasCartoon(std::string_view id);
};

// The set asked for on the command line (tracewild --set small): the game page opened
// directly plays it. Process-wide, like the other start-up choices.
struct LetterSetOption {
    static bool Set(std::string_view name);  // false (and nothing changed) for an unknown name
    static LetterSetKind Chosen() { return chosen_; }
    static void ResetForTests() { chosen_ = LetterSetKind::Capitals; }

private:
    inline static LetterSetKind chosen_ = LetterSetKind::Capitals;
};

}  // namespace tw
