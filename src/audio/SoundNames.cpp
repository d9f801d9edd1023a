/*
 * Builds sound resource names from letters, numbers and language strings; it loads and plays
 * nothing. Letters match upper-case tables exactly, so 'a' finds no tracing sound or ambience and
 * yields an empty string. A key from VoiceOverKey, put after the letter-names prefix, forms a name
 * that LocalizedVoiceOver can redirect to a language folder.
 */
#include "audio/SoundNames.h"

namespace tw {

const std::array<std::string, 26>& SoundNames::SoundsNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<std::string, 26> names = [] {
        std::array<std::string, 26> n;
        n[0] = "A_grass_trace";
        for (size_t i = 1; i < n.size(); ++i)
            n[i] = std::string(1, static_cast<char>('A' + i)) + "_trace";
        return n;
    }();
    return names;
}

std::string SoundNames::TracingSoundName(char letter) {
    for (const std::string& name : SoundsNames()) {
        if (name[0] == letter) return name;
    }
    return {};
}

const std::array<SoundNames::AmbianceGroup, 6>& SoundNames::AmbianceSoundsDictionary() {
    static constexpr std::array<AmbianceGroup, 6> groups = {{
        {"AEGIOY", "meadow_ambiance"},
        {"BDFHJN", "river_ambiance"},
        {"CKMPRTW", "childroom_ambiance"},
        {"QSV", "circus_ambiance"},
        {"LZ", "space_ambiance"},
        {"UX", "sea_shore_ambiance"},
    }};
    return groups;
}

std::string SoundNames::AmbienceName(char letter) {
    for (const AmbianceGroup& g : AmbianceSoundsDictionary()) {
        if (g.letters.find(letter) != std::string_view::npos) return std::string(g.name);
    }
    return {};
}

std::string SoundNames::VoiceOverKey(std::string_view letter, std::string_view language,
                                     std::string_view country) {
    if (letter.empty()) return {};
    std::string key(1, letter[0]);
    // Both comparisons are exact: "en" with "GB" gives "Z_british", and a lower-case "z" gets no
    // suffix.
    if (key == "Z") key += language == "en" && country == "US" ? "_us" : "_british";
    return key;
}

std::string SoundNames::LocalizedVoiceOver(std::string_view name, std::string_view language) {
    if (language.empty() || language == "English" || !name.starts_with(VoiceOversLetterNamesPath) ||
        name.size() == VoiceOversLetterNamesPath.size())
        return std::string(name);
    const std::string_view key = name.substr(VoiceOversLetterNamesPath.size());
    // Keeping one character drops Z's suffix: "Z_us" in "German" ends as "German/Z". Pass only
    // names not yet localized, since "German/A" would be cut to "G".
    return std::string(VoiceOversLetterNamesPath) + std::string(language) + "/" +
           std::string(key.substr(0, 1));
}

std::string SoundNames::NameAppearingSound(int styleNumber) {
    return std::string(EffectsNameAppearingPath) + std::to_string(styleNumber);
}

std::string SoundNames::AppearingSound(int number) {
    return std::string(AppearingSoundsPath) + std::to_string(number);
}

std::string SoundNames::CartoonSound(std::string_view letter) {
    return std::string(CartoonSounds) + std::string(letter);
}

}  // namespace tw
