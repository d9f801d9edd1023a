#pragma once
// The game's own task manager (a designer asset, "TasksManagers/Default"): the letter is
// the navigation argument, a letter ends with its name and then its animal's name, and
// the alphabet goes on from Z to A.

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "game/TasksManagerBase.h"

namespace tw {

class LetterData;

class DefaultGameTasksManager : public TasksManagerBase {
    TW_OBJECT(DefaultGameTasksManager, TasksManagerBase)
public:
    DefaultGameTasksManager() = default;

    // The navigation argument, a std::string (or C string) holding the letter; empty for
    // no argument. Another type logs an error and gives the empty string.
    virtual std::string GetCurrentLetter(const std::any& obj);
    // "VoiceOvers.LetterNames/" + soundName, then "VoiceOvers.AnimalNames/" + soundName.
    // `soundName` is a letter key (SoundNames::VoiceOverKey: "A", "Z_us", ...).
    virtual std::vector<std::string> GetVoiceOversSequence(std::string_view soundName);
    // letterData.GetNextLetter(currentLetter).
    virtual std::string GetNextLetter(const LetterData& letterData, std::string_view currentLetter);
};

}  // namespace tw
