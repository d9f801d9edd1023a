/*
 * Answers the native bridge from the host system: locale and disk questions get real values, store
 * requests become log lines. What it needs to know about the app, such as its id, build name,
 * locale and data folder, it asks of the stored context at each call, so no answer is cached here.
 */
#include "promotion/DesktopNativePlugin.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "promotion/AndroidNativePlugin.h"

namespace tw {
namespace {

// One ISO 639-1 code per language the engine tells apart; the Chinese scripts share theirs.
constexpr std::pair<SystemLanguage, const char*> kLanguageCodes[] = {
    {SystemLanguage::Afrikaans, "af"},
    {SystemLanguage::Arabic, "ar"},
    {SystemLanguage::Basque, "eu"},
    {SystemLanguage::Belarusian, "be"},
    {SystemLanguage::Bulgarian, "bg"},
    {SystemLanguage::Catalan, "ca"},
    {SystemLanguage::Chinese, "zh"},
    {SystemLanguage::ChineseSimplified, "zh"},
    {SystemLanguage::ChineseTraditional, "zh"},
    {SystemLanguage::Czech, "cs"},
    {SystemLanguage::Danish, "da"},
    {SystemLanguage::Dutch, "nl"},
    {SystemLanguage::English, "en"},
    {SystemLanguage::Estonian, "et"},
    {SystemLanguage::Faroese, "fo"},
    {SystemLanguage::Finnish, "fi"},
    {SystemLanguage::French, "fr"},
    {SystemLanguage::German, "de"},
    {SystemLanguage::Greek, "el"},
    {SystemLanguage::Hebrew, "he"},
    {SystemLanguage::Hungarian, "hu"},
    {SystemLanguage::Icelandic, "is"},
    {SystemLanguage::Indonesian, "id"},
    {SystemLanguage::Italian, "it"},
    {SystemLanguage::Japanese, "ja"},
    {SystemLanguage::Korean, "ko"},
    {SystemLanguage::Latvian, "lv"},
    {SystemLanguage::Lithuanian, "lt"},
    {SystemLanguage::Norwegian, "no"},
    {SystemLanguage::Polish, "pl"},
    {SystemLanguage::Portuguese, "pt"},
    {SystemLanguage::Romanian, "ro"},
    {SystemLanguage::Russian, "ru"},
    {SystemLanguage::SerboCroatian, "sh"},
    {SystemLanguage::Slovak, "sk"},
    {SystemLanguage::Slovenian, "sl"},
    {SystemLanguage::Spanish, "es"},
    {SystemLanguage::Swedish, "sv"},
    {SystemLanguage::Thai, "th"},
    {SystemLanguage::Turkish, "tr"},
    {SystemLanguage::Ukrainian, "uk"},
    {SystemLanguage::Vietnamese, "vi"},
};

}  // namespace

DesktopNativePlugin::DesktopNativePlugin(NativePluginContext context)
    : _context(std::move(context)) {}

// Shared by the store operations that target one app; `operation` is the method name shown in the
// log. The build name is logged because it tells which store would have been used.
void DesktopNativePlugin::LogStorePage(const char* operation, const std::string& appId) const {
    Log::Info(std::string("DesktopNativePlugin.") + operation +
              ": the desktop has no store; "
              "would open the page of \"" +
              appId + "\" in the store of the build \"" + _context.BuildName() + "\"");
}

void DesktopNativePlugin::RateThisApp() {
    LogStorePage("RateThisApp", _context.AppId());
}

void DesktopNativePlugin::OpenAppPage() {
    LogStorePage("OpenAppPage", _context.AppId());
}

void DesktopNativePlugin::ShowOtherApp(const std::string& appId) {
    LogStorePage("ShowOtherApp", appId);
}

void DesktopNativePlugin::RunOtherApp(const std::string& appId) {
    Log::Info("DesktopNativePlugin.RunOtherApp: the desktop starts no other apps; would start \"" +
              appId + "\" and finish this one");
}

// Uses the Android bridge's publisher name, so the two cannot drift apart, and leaves the logging
// to the overload.
void DesktopNativePlugin::ShowPublisherApps() {
    ShowPublisherApps(AndroidNativePlugin::PublisherName);
}

void DesktopNativePlugin::ShowPublisherApps(const std::string& publisherName) {
    Log::Info(
        "DesktopNativePlugin.ShowPublisherApps: the desktop has no store; would show the "
        "apps of \"" +
        publisherName + "\"");
}

// The context reports an unknown country as an empty string, which callers of the bridge never
// see.
std::string DesktopNativePlugin::Country() {
    std::string country = _context.Country();
    return country.empty() ? "US" : country;
}

std::string DesktopNativePlugin::Language() {
    return LanguageCode(_context.Language());
}

// Converts the bytes available to an ordinary user into whole MiB that fit an int; failure gives
// 0, so callers need no error handling.
int DesktopNativePlugin::FreeSpace() {
    const std::string path = _context.PersistentDataPath();
    std::error_code error;
    // The error_code overload reports a missing or unreadable path through `error` instead of
    // throwing.
    const std::filesystem::space_info space = std::filesystem::space(path, error);
    // The library marks a figure it cannot determine with the largest value, even without an
    // error; unchecked, it would pass for a huge disk.
    if (error || space.available == static_cast<std::uintmax_t>(-1)) {
        Log::Warning("DesktopNativePlugin.FreeSpace: cannot measure the free space of \"" + path +
                     "\" (" + (error ? error.message() : std::string("unknown")) + "); 0 MiB");
        return 0;
    }
    // Shifting by 20 divides by 1048576 and rounds down: 5767168 bytes, or 5.5 MiB, give 5, and
    // less than 1 MiB gives 0 without a warning.
    const std::uintmax_t mib = space.available >> 20;
    // The limit is reached at about 2 PiB; beyond it the cast could give a wrong or negative
    // number.
    return mib > static_cast<std::uintmax_t>(INT_MAX) ? INT_MAX : static_cast<int>(mib);
}

// Searches the table in order. A language without a row, not only Unknown, gets "en", so a new
// enum value needs a row of its own.
std::string DesktopNativePlugin::LanguageCode(SystemLanguage language) {
    for (const auto& [known, code] : kLanguageCodes) {
        if (known == language) return code;
    }
    return "en";
}

}  // namespace tw
