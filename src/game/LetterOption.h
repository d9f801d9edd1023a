#pragma once
// The letter asked for on the command line (tracewild --letter K): the letter demo and
// the game page start with it. Process-wide, like the other start-up choices.

#include <string>
#include <string_view>

namespace tw {

struct LetterOption {
    // Takes one letter A to Z (either case) or a digit 0 to 9 (a number, with --set
    // numbers); anything else is refused and changes nothing.
    static bool Set(std::string_view value);
    // "A" .. "Z" or "0" .. "9", or empty when none was asked for.
    static const std::string& Chosen() { return chosen_; }
    static void ResetForTests() { chosen_.clear(); }

private:
    inline static std::string chosen_;
};

}  // namespace tw
