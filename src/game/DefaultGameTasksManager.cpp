/*
 * Answers from the arguments alone, keeping no state: the letter is unpacked from a std::any,
 * sound names are joined from fixed prefixes, and the order of letters is left to LetterData.
 */
#include "game/DefaultGameTasksManager.h"

#include "audio/SoundNames.h"
#include "game/LetterData.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(DefaultGameTasksManager) {}

std::string DefaultGameTasksManager::GetCurrentLetter(const std::any& obj) {
    if (!obj.has_value()) return {};
    // The pointer form of any_cast gives null on a mismatch instead of throwing, and it matches
    // the stored type exactly: a std::string_view or a char* ends in the error below.
    if (const auto* s = std::any_cast<std::string>(&obj)) return *s;
    if (const auto* c = std::any_cast<const char*>(&obj))
        return *c ? std::string(*c) : std::string();
    Log::Error(
        "DefaultGameTasksManager: the page's argument is not the letter as a string; no "
        "letter is chosen",
        this);
    return {};
}

std::vector<std::string> DefaultGameTasksManager::GetVoiceOversSequence(
    std::string_view soundName) {
    return {std::string(SoundNames::VoiceOversLetterNamesPath) + std::string(soundName),
            std::string(SoundNames::VoiceOversAnimalNamesPath) + std::string(soundName)};
}

std::string DefaultGameTasksManager::GetNextLetter(const LetterData& letterData,
                                                   std::string_view currentLetter) {
    return letterData.GetNextLetter(currentLetter);
}

}  // namespace tw
