/*
 * Keeps typed options in the engine's preferences, each as a pair of keys: one for the value and
 * one for a tag naming its type. Save chooses a writer by the type held in the std::any, and
 * GetValueOrDefault chooses a reader by the stored tag, so a new type needs a writer, a reader and
 * the same tag on both sides. The named options are thin wrappers that add a key and a default.
 * All access goes through the current engine, which must therefore exist.
 */
#include "storage/OptionsProviderBase.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/system/Preferences.h"

namespace tw {
namespace {

Preferences& Prefs() {
    // Looked up on each call and not kept, so the options follow whichever engine is current.
    return Engine::Current().Prefs();
}

// These strings are part of the stored data: if one is changed, values saved under the old name
// are no longer found and the option falls back to its default. kNotificationLater and kPromotion
// are prefixes, completed by an id or a name.
constexpr const char* kLaunchCount = "LaunchCount";
constexpr const char* kMbRateWasShowed = "MBRateWasShowed";
constexpr const char* kFirstLaunch = "FirstLaunch";
constexpr const char* kNotificationLater = "NotificationLater";
constexpr const char* kPromotion = "Promotion";
constexpr const char* kPlayBackgroundMusic = "PlayBackgroundMusic";
constexpr const char* kPlaySounds = "PlaySounds";
constexpr const char* kLevelMapLaunches = "LevelsMapLaunches";

std::string Joined(const char* prefix, std::string_view name) {
    // No separator is added: "Promotion" and "abc" give "Promotionabc".
    return std::string(prefix) + std::string(name);
}

// One UTF-16 code unit as UTF-8 (a lone surrogate keeps its three-byte form, so it reads
// back unchanged).
std::string EncodeChar(char16_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // The 16 bits are split 4, 6 and 6: U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The first UTF-16 code unit of a UTF-8 text: a character beyond the basic plane gives
// its high surrogate, a broken sequence U+FFFD.
char16_t FirstChar(std::string_view s) {
    // The text must not be empty, as its first byte is read without a check; ReadChar handles
    // empty text before it calls this.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return u'\uFFFD';
    }
    // A sequence cut off by the end of the text is caught here, so the loop below cannot read past
    // it.
    if (s.size() < length) return u'\uFFFD';
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return u'\uFFFD';
        // Each further byte adds six bits: for E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // Four bytes can spell values up to 0x1FFFFF, beyond the last Unicode character.
    if (cp > 0x10FFFF) return u'\uFFFD';
    // U+1F600 leaves 0xF600 after the subtraction, its top bits are 0x3D, and the result is
    // 0xD83D. The low surrogate is dropped.
    if (cp >= 0x10000) return static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    return static_cast<char16_t>(cp);
}

const char* TagOf(const std::type_info& type) {
    if (type == typeid(int)) return "Int";
    if (type == typeid(float)) return "Float";
    if (type == typeid(std::string)) return "String";
    if (type == typeid(bool)) return "Boolean";
    if (type == typeid(char16_t)) return "Char";
    if (type == typeid(DateTime)) return "DateTime";
    // An empty std::any reports its type as void.
    if (type == typeid(void)) return "nothing";
    return type.name();
}

}  // namespace

// Options of every store.

int OptionsProviderBase::LaunchCount() const {
    return GetValue<int>(kLaunchCount, 0);
}
void OptionsProviderBase::SetLaunchCount(int value) {
    Save(kLaunchCount, value);
}

bool OptionsProviderBase::MbRateWasShowed() const {
    return GetValue<bool>(kMbRateWasShowed, false);
}
void OptionsProviderBase::SetMbRateWasShowed(bool value) {
    Save(kMbRateWasShowed, value);
}

DateTime OptionsProviderBase::FirstLaunch() {
    const DateTime now = Engine::Current().Now();
    // Written only when nothing is stored, so the time kept is that of the first call to this
    // method, and later launches do not move it.
    if (!ContainsPref(kFirstLaunch)) SaveDateTime(kFirstLaunch, now);
    // Read back, so the first read already returns the stored (whole-second) time.
    return GetValue<DateTime>(kFirstLaunch, now);
}

bool OptionsProviderBase::IsShowNotificationLater(std::string_view id) const {
    // An id that was never saved gives true; only a saved false turns it off.
    return GetValue<bool>(Joined(kNotificationLater, id), true);
}
void OptionsProviderBase::ShowNotificationLater(std::string_view id, bool show) {
    Save(Joined(kNotificationLater, id), show);
}

bool OptionsProviderBase::IsPromoShown(std::string_view name) const {
    return GetValue<bool>(Joined(kPromotion, name), false);
}
void OptionsProviderBase::MarkPromoAsShown(std::string_view name) {
    Save(Joined(kPromotion, name), true);
}

// Generic write and read.

void OptionsProviderBase::Save(std::string_view name, const std::any& value) {
    // This form of any_cast gives null unless the held type matches exactly, with no conversion: a
    // double is not taken as a float, nor a long as an int. A type that no branch names writes
    // nothing.
    if (const int* v = std::any_cast<int>(&value)) {
        SaveInt(name, *v);
    } else if (const float* f = std::any_cast<float>(&value)) {
        SaveFloat(name, *f);
    } else if (const std::string* s = std::any_cast<std::string>(&value)) {
        SaveString(name, *s);
    } else if (const char* const* c = std::any_cast<const char*>(&value)) {
        // Text literals arrive as const char* and are stored with the String tag. A null pointer
        // writes nothing, so an earlier value stays.
        if (*c) SaveString(name, *c);
    } else if (const bool* b = std::any_cast<bool>(&value)) {
        SaveBool(name, *b);
    } else if (const char16_t* ch = std::any_cast<char16_t>(&value)) {
        SaveChar(name, *ch);
    } else if (const DateTime* d = std::any_cast<DateTime>(&value)) {
        SaveDateTime(name, *d);
    }
}

std::any OptionsProviderBase::GetValueOrDefault(std::string_view name,
                                                std::any defaultValue) const {
    // The stored tag decides the type of the result, not the type of defaultValue, so the two can
    // differ. The default comes back when either key is missing, the tag is empty or unknown, or a
    // Char holds no text.
    if (!ContainsPref(name)) return defaultValue;
    const std::string tag = Prefs().GetString(TypeKey(name));
    if (tag.empty()) return defaultValue;
    if (tag == "Int") return ReadInt(name);
    if (tag == "Float") return ReadFloat(name);
    if (tag == "String") return ReadString(name);
    if (tag == "Boolean") return ReadBool(name);
    if (tag == "Char") return ReadChar(name, std::move(defaultValue));
    if (tag == "DateTime") return ReadDateTime(name);
    Log::Error("GetValueOrDefault: typeName " + tag + " is not suported.");
    return defaultValue;
}

bool OptionsProviderBase::ContainsPref(std::string_view name) const {
    // Both keys are required: a value without its tag counts as absent, since its type could not
    // be told.
    return Prefs().HasKey(PropKey(name)) && Prefs().HasKey(TypeKey(name));
}

void OptionsProviderBase::ThrowInvalidCast(std::string_view name, const std::any& value,
                                           const std::type_info& wanted) {
    // An int option read as a bool gives: option "LaunchCount" is stored as Int, not as Boolean.
    throw InvalidCastError("option \"" + std::string(name) + "\" is stored as " +
                           TagOf(value.type()) + ", not as " + TagOf(wanted));
}

// Typed writers: value key, then type key, then one flush.

void OptionsProviderBase::SaveInt(std::string_view name, int value) {
    Prefs().SetInt(PropKey(name), value);
    WriteTagAndFlush(name, "Int");
}

void OptionsProviderBase::SaveFloat(std::string_view name, float value) {
    Prefs().SetFloat(PropKey(name), value);
    WriteTagAndFlush(name, "Float");
}

void OptionsProviderBase::SaveString(std::string_view name, std::string_view value) {
    Prefs().SetString(PropKey(name), value);
    WriteTagAndFlush(name, "String");
}

void OptionsProviderBase::SaveBool(std::string_view name, bool value) {
    // Preferences are given an int here, 1 for true and 0 for false; ReadBool relies on that.
    Prefs().SetInt(PropKey(name), value ? 1 : 0);
    WriteTagAndFlush(name, "Boolean");
}

void OptionsProviderBase::SaveChar(std::string_view name, char16_t value) {
    Prefs().SetString(PropKey(name), EncodeChar(value));
    WriteTagAndFlush(name, "Char");
}

void OptionsProviderBase::SaveDateTime(std::string_view name, DateTime value) {
    Prefs().SetString(PropKey(name), value.ToString());
    WriteTagAndFlush(name, "DateTime");
}

void OptionsProviderBase::WriteTagAndFlush(std::string_view name, const char* tag) {
    // Called last by each writer, so a new option counts as present only once its value is in
    // place. Saving a name again with another type replaces the tag as well.
    Preferences& prefs = Prefs();
    prefs.SetString(TypeKey(name), tag);
    // A refused flush is logged by the store and stays pending for the next one.
    prefs.Flush();
}

// Typed readers: the value key only.

int OptionsProviderBase::ReadInt(std::string_view name) const {
    // The readers do not look at the tag; GetValueOrDefault has already chosen the reader by it.
    return Prefs().GetInt(PropKey(name));
}

float OptionsProviderBase::ReadFloat(std::string_view name) const {
    return Prefs().GetFloat(PropKey(name));
}

std::string OptionsProviderBase::ReadString(std::string_view name) const {
    return Prefs().GetString(PropKey(name));
}

bool OptionsProviderBase::ReadBool(std::string_view name) const {
    // Only 1 reads as true; any other number is false.
    return Prefs().GetInt(PropKey(name)) == 1;
}

std::any OptionsProviderBase::ReadChar(std::string_view name, std::any defaultValue) const {
    const std::string text = Prefs().GetString(PropKey(name));
    if (text.empty()) {
        // No first character to give: keep the caller's default rather than fail.
        Log::Error("Options: \"" + std::string(name) +
                   "\" is tagged Char but holds no character; using the default.");
        return defaultValue;
    }
    return FirstChar(text);
}

DateTime OptionsProviderBase::ReadDateTime(std::string_view name) const {
    const std::string text = Prefs().GetString(PropKey(name));
    // Unlike ReadChar, unreadable text here raises an error instead of giving the default, and
    // GetValueOrDefault lets it through to the caller.
    if (auto parsed = DateTime::Parse(text)) return *parsed;
    throw OptionFormatError("option \"" + std::string(name) + "\" holds \"" + text +
                            "\", not a date and time like \"2026-12-22 20:33:05\"");
}

bool OptionsProviderBase::PlayBackgroundMusic() const {
    // Music, like sounds below, is on until a false is saved. Application::OnCreate passes both on
    // inverted, as mute flags.
    return GetValue<bool>(kPlayBackgroundMusic, true);
}
void OptionsProviderBase::SetPlayBackgroundMusic(bool value) {
    Save(kPlayBackgroundMusic, value);
}

bool OptionsProviderBase::PlaySounds() const {
    return GetValue<bool>(kPlaySounds, true);
}
void OptionsProviderBase::SetPlaySounds(bool value) {
    Save(kPlaySounds, value);
}

int OptionsProviderBase::LevelMapLaunches() const {
    // Holds the number last set, or 0 before that; adding to it is left to the caller.
    return GetValue<int>(kLevelMapLaunches, 0);
}
void OptionsProviderBase::SetLevelMapLaunches(int value) {
    Save(kLevelMapLaunches, value);
}

}  // namespace tw
