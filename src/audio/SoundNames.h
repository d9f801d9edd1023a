#pragma once
// The resource names of the game's sounds. Names used through the media player are
// relative to its "Sounds/" prefix (voice-overs, appearing sounds); the others are full
// resource paths (tracing sounds, ambience, cartoons, main music).
//
// Letter keys: the voice-overs of a letter are named by the letter itself ("A" .. "Z"),
// except Z, which is said "zee" in the United States and "zed" elsewhere: "Z_us" or
// "Z_british", chosen from the device's language and country (VoiceOverKey).

#include <array>
#include <string>
#include <string_view>

namespace tw {

struct SoundNames {
    static constexpr std::string_view SoundsPath = "Sounds/";
    static constexpr std::string_view TracingPath = "Sounds/Effects/Tracing/";
    // Followed by the name animation's style number, 1 .. 6.
    static constexpr std::string_view EffectsNameAppearingPath = "Effects/NameApearing/type";
    // Followed by 1 .. AppearingSoundsCount.
    static constexpr std::string_view AppearingSoundsPath = "Effects/Appearing/Appearing";
    static constexpr int AppearingSoundsCount = 9;
    // Followed by the letter.
    static constexpr std::string_view CartoonSounds = "Sounds/Cartoons/";
    // Each followed by a letter key.
    static constexpr std::string_view VoiceOversAnimalNamesPath = "VoiceOvers.AnimalNames/";
    static constexpr std::string_view VoiceOversLetterNamesPath = "VoiceOvers.LetterNames/";
    static constexpr std::string_view VoiceOversLetterSoundsPath = "VoiceOvers.LetterSounds/";
    static constexpr std::string_view MainMusicPath = "Sounds/MainMusic";
    static constexpr std::string_view AmbianceSoundsPath = "Sounds/Ambiance/";

    // Base names of the tracing sounds, one per letter in alphabetical order:
    // "A_grass_trace", then letter + "_trace" for B to Z. Variant n is
    // TracingPath + name + n.
    static const std::array<std::string, 26>& SoundsNames();
    // The first base name that starts with `letter`; empty for a character with none.
    static std::string TracingSoundName(char letter);

    // Ambience of a letter: the first group holding it, in this order:
    // AEGIOY meadow, BDFHJN river, CKMPRTW childroom, QSV circus, LZ space, UX sea shore
    // ("meadow_ambiance", ...). Empty for a character in no group.
    struct AmbianceGroup {
        std::string_view letters;
        std::string_view name;
    };
    static const std::array<AmbianceGroup, 6>& AmbianceSoundsDictionary();
    static std::string AmbienceName(char letter);

    // The voice-over key of `letter` (its first character): the letter itself, and for
    // Z "Z_us" when the device says language "en" and country "US", otherwise
    // "Z_british". Empty for an empty `letter`.
    static std::string VoiceOverKey(std::string_view letter, std::string_view language,
                                    std::string_view country);
    // A voice-over said in the interface language: a letter name's clip in `language`'s
    // folder ("VoiceOvers.LetterNames/" + "German/" + letter; Z has one form there), for
    // any language but English (or none). Every other name (the animal says the word on
    // screen, which is English) comes back as it is.
    static std::string LocalizedVoiceOver(std::string_view name, std::string_view language);
    // "Effects/NameApearing/type" + styleNumber.
    static std::string NameAppearingSound(int styleNumber);
    // "Effects/Appearing/Appearing" + number (1 .. 9).
    static std::string AppearingSound(int number);
    // "Sounds/Cartoons/" + letter.
    static std::string CartoonSound(std::string_view letter);
};

}  // namespace tw
