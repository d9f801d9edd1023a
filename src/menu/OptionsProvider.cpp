#include "menu/OptionsProvider.h"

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

bool OptionsProvider::EasyTracing() const {
    return GetValue<bool>(kEasyTracing, false);
}
void OptionsProvider::SetEasyTracing(bool value) {
    Save(kEasyTracing, value);
}

void OptionsProvider::ResetProgress() {
    SetOpenLevels(0);
    SetLastOpenLevel(0);
    SetCompletedLevels(0);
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

void OptionsProvider::OnLetterCompleted(int letterNumber) {
    if (!IsLetterNumber(letterNumber, "OnLetterCompleted")) return;
    SetLastOpenLevel(letterNumber);
    if (OpenLevels() < letterNumber) SetOpenLevels(letterNumber);
}

void OptionsProvider::CountCompletedLevel() {
    SetCompletedLevels(CompletedLevels() + 1);
}

void OptionsProvider::CountLevelMapLaunch() {
    SetLevelMapLaunches(LevelMapLaunches() + 1);
}

LevelLook OptionsProvider::GetLevelLook(int buttonIndex) const {
    const int open = OpenLevels();
    if (buttonIndex < open) return LevelLook::Completed;
    if (buttonIndex == open) return LevelLook::Next;
    return LevelLook::Locked;
}

}  // namespace tw
