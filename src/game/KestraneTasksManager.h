#pragma once
// The task manager of the game page hosted as a module in the makers' learning app: the
// host fills KestraneLettersQueue, each letter is taken from it (upper-cased), the
// voice-overs may say the letter's sound too, and the page's own navigation buttons are
// hidden. Nothing in this program fills the queue.

#include <deque>
#include <string>

#include "game/DefaultGameTasksManager.h"

namespace tw {

class KestraneTasksManager : public DefaultGameTasksManager {
    TW_OBJECT(KestraneTasksManager, DefaultGameTasksManager)
public:
    KestraneTasksManager() = default;

    // Designer-set: also say the letter's sound, between its name and the animal's.
    bool IsLetterSounds = false;
    // Run-time: the letters still to play, filled by the host.
    std::deque<std::string> KestraneLettersQueue;

    // Ignores `obj`: the next letter of the queue in upper case. An empty queue logs a
    // warning and gives the empty string.
    std::string GetCurrentLetter(const std::any& obj) override;
    // Letter name, then (IsLetterSounds) "VoiceOvers.LetterSounds/" + soundName, then
    // the animal's name.
    std::vector<std::string> GetVoiceOversSequence(std::string_view soundName) override;
    // The next letter of the queue in upper case; the empty string when it is empty.
    std::string GetNextLetter(const LetterData& letterData,
                              std::string_view currentLetter) override;
    // Deactivates every given button, then InitHomeButton.
    void SetNavigationButtons(const std::vector<Ref<Entity>>& navigationButtons, Scene* scene,
                              Position homeButtonPosition) override;

private:
    std::string TakeNext();
};

}  // namespace tw
