/*
 * Feeds the game page from a first-in, first-out queue of letters instead of the page's own
 * choice. The first letter and later ones leave through the same helper, so asking consumes a
 * letter and asking twice skips one. Voice-overs and navigation extend the base manager's
 * behaviour.
 */
#include "game/KestraneTasksManager.h"

#include <algorithm>
#include <cctype>

#include "audio/SoundNames.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(KestraneTasksManager) {
    type.Field("IsLetterSounds", &KestraneTasksManager::IsLetterSounds);
}

std::string KestraneTasksManager::TakeNext() {
    // An empty queue yields an empty string; front() on an empty deque would be undefined.
    if (KestraneLettersQueue.empty()) return {};
    std::string letter = std::move(KestraneLettersQueue.front());
    KestraneLettersQueue.pop_front();
    // The unsigned char parameter matters: toupper is undefined for negative char values.
    std::transform(letter.begin(), letter.end(), letter.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return letter;
}

std::string KestraneTasksManager::GetCurrentLetter(const std::any&) {
    if (KestraneLettersQueue.empty()) {
        Log::Warning(
            "KestraneTasksManager: the host has queued no letter; fill "
            "KestraneLettersQueue before the page opens",
            this);
    }
    return TakeNext();
}

std::vector<std::string> KestraneTasksManager::GetVoiceOversSequence(std::string_view soundName) {
    std::vector<std::string> sequence = DefaultGameTasksManager::GetVoiceOversSequence(soundName);
    if (IsLetterSounds) {
        // Position 1 follows the base's first entry, so the base sequence must hold at least one.
        sequence.insert(sequence.begin() + 1, std::string(SoundNames::VoiceOversLetterSoundsPath) +
                                                  std::string(soundName));
    }
    return sequence;
}

// Unlike GetCurrentLetter, running dry here logs nothing.
std::string KestraneTasksManager::GetNextLetter(const LetterData&, std::string_view) {
    return TakeNext();
}

void KestraneTasksManager::SetNavigationButtons(const std::vector<Ref<Entity>>& navigationButtons,
                                                Scene* scene, Position homeButtonPosition) {
    for (const Ref<Entity>& button : navigationButtons) {
        if (button) button->SetActive(false);
    }
    InitHomeButton(scene, homeButtonPosition);
}

}  // namespace tw
