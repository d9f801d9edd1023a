#pragma once
// The game's options store: the child's progress through the alphabet and the parents'
// easy-tracing switch, on top of the options every store has (OptionsProviderBase: the
// two sound switches and the map's launch count among them).
//
// Letters are stored by number, 1 to 26 (A = 1); the level map's buttons count from 0
// (A = 0). With OpenLevels = n the letters 1..n are completed, letter n + 1 is the next
// one to play and the rest are locked. Every setter writes through at once.

#include <string>
#include <string_view>

#include "storage/OptionsProviderBase.h"

namespace tw {

// How the map shows one letter button.
enum class LevelLook { Completed, Next, Locked };

class OptionsProvider : public OptionsProviderBase {
public:
    static constexpr int LettersCount = 26;

    // Highest letter number completed so far; 0 when none ("OpenLevels", Int, 0).
    int OpenLevels() const;
    void SetOpenLevels(int value);
    // Number of the letter played last ("LastOpenLevel", Int, 0).
    int LastOpenLevel() const;
    void SetLastOpenLevel(int value);
    // Letters completed, repeats included ("CompletedLevels", Int, 0).
    int CompletedLevels() const;
    void SetCompletedLevels(int value);
    // The pen's easy mode on the game page, set in the parents' corner ("EasyTracing",
    // Boolean, false): released past the middle of a stroke, the pen slides on to its end.
    bool EasyTracing() const;
    void SetEasyTracing(bool value);

    // The sticker book (our addition): per set of letters ("Capitals" today; a set per
    // page of the book, so small letters and numbers can follow), the letters whose
    // sticker the child has won, in alphabet order ("Stickers.<set>", String, ""), and
    // those won since the map last showed them flying into the book
    // ("Stickers.<set>.New", String, ""). Starting again keeps the book.
    static constexpr const char* CapitalsStickers = "Capitals";
    std::string Stickers(std::string_view set) const;
    bool HasSticker(std::string_view set, char letter) const;
    // Adds `letter`'s sticker (once) and marks it new; false when it was there already.
    bool AddSticker(std::string_view set, char letter);
    std::string NewStickers(std::string_view set) const;
    void ClearNewStickers(std::string_view set);

    // Progress of a set of characters by its key prefix (our addition, the sets of
    // game/LetterSet.h): "Capitals" reads and writes the keys above, unchanged, so a file
    // of the capitals-only game keeps working; another set keeps its own under
    // "<set>.OpenLevels", "<set>.LastOpenLevel", "<set>.CompletedLevels" (Int, 0), with
    // letter numbers 1-based in the set. Starting again clears every set's.
    static constexpr const char* SmallStickers = "Small";
    static constexpr const char* NumbersStickers = "Numbers";
    int OpenLevels(std::string_view set) const;
    void SetOpenLevels(std::string_view set, int value);
    int LastOpenLevel(std::string_view set) const;
    void SetLastOpenLevel(std::string_view set, int value);
    int CompletedLevels(std::string_view set) const;
    void SetCompletedLevels(std::string_view set, int value);

    // The progress rules, for the pages that apply them. Letter numbers outside 1..26 are
    // refused with a warning and change nothing.
    //
    // A letter starts on the game page: it becomes the letter played last.
    void OnLetterStarted(int letterNumber);
    // Its tracing task is complete: it becomes the letter played last, and OpenLevels
    // rises to it (it never goes down). The completion count is separate
    // (CountCompletedLevel), as the game page counts it when the cartoon is prepared.
    void OnLetterCompleted(int letterNumber);
    // Starting again from A: OpenLevels, LastOpenLevel and CompletedLevels back to 0, the
    // other sets' too.
    // Sound switches, easy tracing, launch counts and everything else stay.
    void ResetProgress();
    // CompletedLevels += 1, stopping at INT_MAX; of the set `set` (as above) with one.
    void CountCompletedLevel();
    void CountCompletedLevel(std::string_view set);
    // LevelMapLaunches += 1; only when the map is opened for the child, not preloaded.
    void CountLevelMapLaunch();
    // The look of the map button at 0-based `buttonIndex` for the stored progress.
    LevelLook GetLevelLook(int buttonIndex) const;

private:
    static std::string ProgressKey(std::string_view set, const char* key);
    static bool IsLetterNumber(int letterNumber, const char* what);
};

}  // namespace tw
