#pragma once
// Typed options over the engine's preferences store (Engine::Current().Prefs()).
//
// Each option occupies two preference keys: name + "Value" holds the value and
// name + "Type" a tag naming its type:
//
//   tag         C++ type      stored as
//   "Int"       int           int
//   "Float"     float         float
//   "String"    std::string   string
//   "Boolean"   bool          int: 1 true, 0 false; reads true exactly when the int is 1
//   "Char"      char16_t      string of that one character (UTF-8); reads its first one
//   "DateTime"  DateTime      local time as "2026-12-22 20:33:05" (DateTime::ToString)
//
// An option exists only when both keys do. The store keeps nothing in memory: every
// read goes to the preferences store and every write is flushed to disk at once. It
// binds to the current engine at each call, so one store outlives a restart of the
// engine.
//
// Costs (bench/OptionsBench.cpp): a read is two key tests and two lookups, well under a
// microsecond; a write is one SQLite transaction, some tens of microseconds on a local
// disk, so writes are not for every frame.
//
// Errors: a missing, half-written or untagged option reads as the caller's default; an
// unknown tag logs "GetValueOrDefault: typeName <tag> is not suported." and reads as
// the default; a typed getter that meets another stored type throws InvalidCastError;
// a stored date-time that does not parse throws OptionFormatError (the stored text is
// left alone). Main thread only.

#include <any>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/DateTime.h"
#include "platform/core/Multicast.h"

namespace tw {

// A typed getter met a value stored with another type.
class InvalidCastError : public std::bad_cast {
public:
    explicit InvalidCastError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A stored value that its type's parser refuses.
class OptionFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OptionsProviderBase {
public:
    OptionsProviderBase() = default;
    virtual ~OptionsProviderBase() = default;
    OptionsProviderBase(const OptionsProviderBase&) = delete;
    OptionsProviderBase& operator=(const OptionsProviderBase&) = delete;

    // Raised by OnPropertyChanged with this store and the property name. Nothing here
    // raises it; it is there for derived stores.
    Event<OptionsProviderBase*, const std::string&> PropertyChanged;

    // Launches counted so far ("LaunchCount", Int, 0).
    int LaunchCount() const;
    void SetLaunchCount(int value);

    // Whether the rate-this-app prompt was shown ("MBRateWasShowed", Boolean, false).
    bool MbRateWasShowed() const;
    void SetMbRateWasShowed(bool value);

    // The engine's "now" at the first read ever ("FirstLaunch", DateTime), stored by that
    // read; to the second, as stored.
    DateTime FirstLaunch();

    // Whether notification `id` may still be shown ("NotificationLater" + id, Boolean, true).
    bool IsShowNotificationLater(std::string_view id) const;
    void ShowNotificationLater(std::string_view id, bool show);

    // Whether promotion `name` was shown ("Promotion" + name, Boolean, false).
    bool IsPromoShown(std::string_view name) const;
    void MarkPromoAsShown(std::string_view name);

    // The game's switches that the framework's own parts (the media player, the rate
    // prompt) read, so they need not know the game's store (OptionsProvider) above them.
    // Music switched on ("PlayBackgroundMusic", Boolean, true).
    bool PlayBackgroundMusic() const;
    void SetPlayBackgroundMusic(bool value);
    // Sounds switched on ("PlaySounds", Boolean, true).
    bool PlaySounds() const;
    void SetPlaySounds(bool value);
    // How often the level map was opened for the child ("LevelsMapLaunches", Int, 0).
    int LevelMapLaunches() const;
    void SetLevelMapLaunches(int value);

protected:
    // Writes a value of one of the six types (a const char* counts as a string). An empty
    // value or one of any other type (double, long, ...) writes nothing and says nothing.
    void Save(std::string_view name, const std::any& value);
    // The stored value, boxed as its stored type, or `defaultValue`.
    std::any GetValueOrDefault(std::string_view name, std::any defaultValue) const;
    // GetValueOrDefault unboxed to T; throws InvalidCastError when the stored type is not T.
    template <class T>
    T GetValue(std::string_view name, T defaultValue) const {
        return Unbox<T>(name, GetValueOrDefault(name, std::any(std::move(defaultValue))));
    }

    void SaveDateTime(std::string_view name, DateTime value);

    static std::string PropKey(std::string_view name) { return std::string(name) + "Value"; }
    static std::string TypeKey(std::string_view name) { return std::string(name) + "Type"; }

    void OnPropertyChanged(const std::string& name) { PropertyChanged.Invoke(this, name); }

private:
    void SaveInt(std::string_view name, int value);
    void SaveFloat(std::string_view name, float value);
    void SaveString(std::string_view name, std::string_view value);
    void SaveBool(std::string_view name, bool value);
    void SaveChar(std::string_view name, char16_t value);
    void WriteTagAndFlush(std::string_view name, const char* tag);

    int ReadInt(std::string_view name) const;
    float ReadFloat(std::string_view name) const;
    std::string ReadString(std::string_view name) const;
    bool ReadBool(std::string_view name) const;
    std::any ReadChar(std::string_view name, std::any defaultValue) const;
    DateTime ReadDateTime(std::string_view name) const;

    bool ContainsPref(std::string_view name) const;

    template <class T>
    static T Unbox(std::string_view name, const std::any& value) {
        if (const T* v = std::any_cast<T>(&value)) return *v;
        ThrowInvalidCast(name, value, typeid(T));
    }
    [[noreturn]] static void ThrowInvalidCast(std::string_view name, const std::any& value,
                                              const std::type_info& wanted);
};

}  // namespace tw
