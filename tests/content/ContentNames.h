#pragma once

// The fixed vocabulary the content follows: the 26 animals by letter, the six ambience
// groups' themes and where the checks find the shipped resources.

#include <array>
#include <string>

namespace content_test {

inline const std::string kResources = std::string(TW_ASSETS_DIR) + "/Resources/";

inline const char* const kAnimals[26] = {
    "ANTELOPE",    "BEAVER",     "CAT",        "DUCK",     "EAGLE", "FLAMINGO", "GOAT",
    "HAMSTER",     "IGUANA",     "JAGUAR",     "KANGAROO", "LLAMA", "MONKEY",   "NEWT",
    "OSTRICH",     "PARROT",     "QUAIL",      "RACCOON",  "SEAL",  "TIGER",    "URCHIN",
    "VIPER SNAKE", "WOODPECKER", "X RAY FISH", "YAK",      "ZEBRA"};
// The interface languages besides English whose letter names are spoken in their own
// folder (VoiceOvers.LetterNames/German/A ..): none yet, since no voice of those languages
// can be had; they keep the English names. A language added here must ship all 26.
inline constexpr std::array<const char*, 0> kSpokenLanguages{};
inline const char* const kThemes[6] = {"meadow", "river", "childroom",
                                       "circus", "space", "sea_shore"};

}  // namespace content_test
