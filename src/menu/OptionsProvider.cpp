/*
 * Maps the progress of each character set to keys in the options store and applies the rules for
 * changing it. Getters read the store on every call with 0, false or an empty string as the
 * fallback, and setters save at once, so no progress is cached here. The game's events (a letter
 * started, completed or counted) first check their input and then go through those same setters.
 * Stickers live under their own keys, apart from the level progress.
 */
#include "menu/OptionsProvider.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/core/Log.h"

namespace tw {
namespace {

constexpr const char* kOpenLevels = "OpenLevels";
constexpr const char* kLastOpenLevel = "LastOpenLevel";
constexpr const char* kCompletedLevels = "CompletedLevels";
constexpr const char* kEasyTracing = "EasyTracing";

}  // namespace

int OptionsProvider::OpenLevels() const {
    return GetValue<int>(kOpenLevels, 0);
}
void OptionsProvider::SetOpenLevels(int value) {
    Save(kOpenLevels, value);
}

int OptionsProvider::LastOpenLevel() const {
    return GetValue<int>(kLastOpenLevel, 0);
}
void OptionsProvider::SetLastOpenLevel(int value) {
    Save(kLastOpenLevel, value);
}

int OptionsProvider::CompletedLevels() const {
    return GetValue<int>(kCompletedLevels, 0);
}
void OptionsProvider::SetCompletedLevels(int value) {
    Save(kCompletedLevels, value);
}

// An empty set and "Capitals" both yield the bare key, so the overloads with and without a set
// share one stored value for capitals. Any other set gets a prefix: "Small" with "OpenLevels"
// becomes "Small.OpenLevels".
std::string OptionsProvider::ProgressKey(std::string_view set, const char* key) {
    if (set.empty() || set == CapitalsStickers) return key;
    return std::string(set) + "." + key;
}

int OptionsProvider::OpenLevels(std::string_view set) const {
    return GetValue<int>(ProgressKey(set, kOpenLevels), 0);
}
void OptionsProvider::SetOpenLevels(std::string_view set, int value) {
    Save(ProgressKey(set, kOpenLevels), value);
}
int OptionsProvider::LastOpenLevel(std::string_view set) const {
    return GetValue<int>(ProgressKey(set, kLastOpenLevel), 0);
}
void OptionsProvider::SetLastOpenLevel(std::string_view set, int value) {
    Save(ProgressKey(set, kLastOpenLevel), value);
}
int OptionsProvider::CompletedLevels(std::string_view set) const {
    return GetValue<int>(ProgressKey(set, kCompletedLevels), 0);
}
void OptionsProvider::SetCompletedLevels(std::string_view set, int value) {
    Save(ProgressKey(set, kCompletedLevels), value);
}

bool OptionsProvider::EasyTracing() const {
    return GetValue<bool>(kEasyTracing, false);
}
void OptionsProvider::SetEasyTracing(bool value) {
    Save(kEasyTracing, value);
}

namespace {
std::string StickersKey(std::string_view set) {
    return "Stickers." + std::string(set);
}
}  // namespace

std::string OptionsProvider::Stickers(std::string_view set) const {
    return GetValue<std::string>(StickersKey(set), std::string());
}

bool OptionsProvider::HasSticker(std::string_view set, char letter) const {
    return Stickers(set).find(letter) != std::string::npos;
}

// The won list stays sorted because the letter goes in at its lower bound: "ACD" plus B is stored
// as "ABCD". The new list is appended to instead, so it keeps the order of winning. A duplicate
// returns before either save and is therefore not marked new again.
bool OptionsProvider::AddSticker(std::string_view set, char letter) {
    std::string won = Stickers(set);
    if (won.find(letter) != std::string::npos) return false;
    won.insert(std::lower_bound(won.begin(), won.end(), letter), letter);
    Save(StickersKey(set), won);
    Save(StickersKey(set) + ".New", NewStickers(set) + letter);
    return true;
}

std::string OptionsProvider::NewStickers(std::string_view set) const {
    return GetValue<std::string>(StickersKey(set) + ".New", std::string());
}

void OptionsProvider::ClearNewStickers(std::string_view set) {
    Save(StickersKey(set) + ".New", std::string());
}

void OptionsProvider::ResetProgress() {
    SetOpenLevels(0);
    SetLastOpenLevel(0);
    SetCompletedLevels(0);
    for (const char* set : {SmallStickers, NumbersStickers}) {
        // Only sets the child has played: a first start's file stays as it was.
        if (OpenLevels(set) == 0 && LastOpenLevel(set) == 0 && CompletedLevels(set) == 0) continue;
        SetOpenLevels(set, 0);
        SetLastOpenLevel(set, 0);
        SetCompletedLevels(set, 0);
    }
}

bool OptionsProvider::IsLetterNumber(int letterNumber, const char* what) {
    if (letterNumber >= 1 && letterNumber <= LettersCount) return true;
    Log::Warning(std::string("OptionsProvider::") + what + ": letter number " +
                 std::to_string(letterNumber) + " is not 1 to 26 (A = 1); progress unchanged.");
    return false;
}

void OptionsProvider::OnLetterStarted(int letterNumber) {
    if (!IsLetterNumber(letterNumber, "OnLetterStarted")) return;
    SetLastOpenLevel(letterNumber);
}

// OpenLevels is a high-water mark: with 5 stored, completing letter 3 leaves 5, while completing
// letter 9 stores 9, which makes letters 6 to 8 count as completed too.
void OptionsProvider::OnLetterCompleted(int letterNumber) {
    if (!IsLetterNumber(letterNumber, "OnLetterCompleted")) return;
    SetLastOpenLevel(letterNumber);
    if (OpenLevels() < letterNumber) SetOpenLevels(letterNumber);
}

void OptionsProvider::CountCompletedLevel() {
    CountCompletedLevel(CapitalsStickers);
}

void OptionsProvider::CountCompletedLevel(std::string_view set) {
    // A count read from the store may stand anywhere; it stops at the top.
    const int completed = CompletedLevels(set);
    // Adding 1 to INT_MAX would be signed overflow, which is undefined, so the test comes before
    // the addition.
    SetCompletedLevels(set, completed < INT_MAX ? completed + 1 : INT_MAX);
}

void OptionsProvider::CountLevelMapLaunch() {
    SetLevelMapLaunches(LevelMapLaunches() + 1);
}

// A 0-based index is compared with a count, so the index equal to the count is the next letter.
// With 3 open, buttons 0 to 2 are Completed, 3 is Next and 4 onwards are Locked; with 26 open,
// none of the buttons 0 to 25 is Next.
LevelLook OptionsProvider::GetLevelLook(int buttonIndex) const {
    const int open = OpenLevels();
    if (buttonIndex < open) return LevelLook::Completed;
    if (buttonIndex == open) return LevelLook::Next;
    return LevelLook::Locked;
}

}  // namespace tw
