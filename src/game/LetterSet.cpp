/*
 * Turns characters into resource ids and back, using one constant table with a row per set. Parse
 * is the gate for text that comes in as an id: Next, SoundLetter, TaskName, AnimalOf and
 * HasCartoon run it first and have their own fallback for an id it rejects. These lookups keep no
 * state; LetterSetOption alone writes a value, the set chosen for the process.
 */
#include "game/LetterSet.h"

#include <algorithm>
#include <cctype>

#include "game/LetterData.h"

namespace tw {

namespace {

struct SetRow {
    LetterSetKind set;
    std::string_view name, prefix, folder, characters;
};
// The rows stand in the order of LetterSetKind, because Row indexes the table by the enum's value;
// a row out of place would answer for another set.
constexpr SetRow kRows[LetterSet::Count] = {
    {LetterSetKind::Capitals, "capitals", "Capitals", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {LetterSetKind::Small, "small", "Small", "Small/", "abcdefghijklmnopqrstuvwxyz"},
    {LetterSetKind::Numbers, "numbers", "Numbers", "Numbers/", "0123456789"},
};

const SetRow& Row(LetterSetKind set) {
    return kRows[static_cast<int>(set)];
}

}  // namespace

std::string_view LetterSet::Name(LetterSetKind set) {
    return Row(set).name;
}

std::optional<LetterSetKind> LetterSet::FromName(std::string_view name) {
    for (const SetRow& r : kRows)
        if (r.name == name) return r.set;
    return std::nullopt;
}

std::string_view LetterSet::KeyPrefix(LetterSetKind set) {
    return Row(set).prefix;
}

std::string_view LetterSet::Characters(LetterSetKind set) {
    return Row(set).characters;
}

std::string LetterSet::IdAt(LetterSetKind set, int index) {
    const SetRow& r = Row(set);
    // Index -1 gives the first character; 99 in the numbers gives "Numbers/9".
    index = std::clamp(index, 0, static_cast<int>(r.characters.size()) - 1);
    return std::string(r.folder) + r.characters[static_cast<size_t>(index)];
}

std::string LetterSet::IdOf(LetterSetKind set, char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Folding the case lets 'b' find the capital 'B' and 'B' find the small 'b'; a digit is looked
    // up as it is.
    const char wanted = set == LetterSetKind::Capitals ? static_cast<char>(std::toupper(u))
                        : set == LetterSetKind::Small  ? static_cast<char>(std::tolower(u))
                                                       : c;
    const size_t at = Row(set).characters.find(wanted);
    if (at == std::string_view::npos) return {};
    return IdAt(set, static_cast<int>(at));
}

std::optional<LetterSet::Character> LetterSet::Parse(std::string_view id) {
    for (const SetRow& r : kRows) {
        // The length test also keeps an empty id from reaching back(). "Small/a" passes with 7
        // characters, 6 for the folder and 1 for the letter.
        if (id.size() != r.folder.size() + 1 || !id.starts_with(r.folder)) continue;
        const size_t at = r.characters.find(id.back());
        if (at != std::string_view::npos) return Character{r.set, id.back(), static_cast<int>(at)};
    }
    return std::nullopt;
}

std::string LetterSet::Next(std::string_view id) {
    const auto c = Parse(id);
    if (!c) return "A";
    // The remainder wraps the last character: "Numbers/9" has index 9, and (9 + 1) % 10 gives
    // "Numbers/0".
    return IdAt(c->set, (c->index + 1) % Size(c->set));
}

char LetterSet::SoundLetter(std::string_view id) {
    const auto c = Parse(id);
    if (!c) return 0;
    if (c->set == LetterSetKind::Numbers) return 'A';
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c->c)));
}

std::string LetterSet::TaskName(std::string_view id) {
    const auto c = Parse(id);
    if (!c) return {};
    if (c->set == LetterSetKind::Numbers) return std::string(1, c->c);
    // GetNameByLetter matches upper-case letters only, so a small letter goes through SoundLetter
    // first.
    return LetterData().GetNameByLetter(std::string(1, SoundLetter(id)));
}

std::string LetterSet::AnimalOf(std::string_view id) {
    // The animals the numbers count, one a number; the content tool's letter objects
    // show the same.
    static constexpr std::string_view counted[10] = {
        "", "DUCK", "CAT", "GOAT", "SEAL", "PARROT", "QUAIL", "BEAVER", "HAMSTER", "NEWT"};
    const auto c = Parse(id);
    if (!c) return {};
    if (c->set == LetterSetKind::Numbers) return std::string(counted[c->index]);
    return TaskName(id);
}

bool LetterSet::HasCartoon(std::string_view id) {
    const auto c = Parse(id);
    return c && c->set != LetterSetKind::Numbers;
}

bool LetterSetOption::Set(std::string_view name) {
    const auto set = LetterSet::FromName(name);
    if (!set) return false;
    chosen_ = *set;
    return true;
}

}  // namespace tw
