#include "promotion/DesktopNativePlugin.h"

#include <climits>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "promotion/AndroidNativePlugin.h"

namespace tw {

DesktopNativePlugin::DesktopNativePlugin(NativePluginContext context)
    : _context(std::move(context)) {}

void DesktopNativePlugin::LogStorePage(const char* operation, const std::string& appId) const {
    Log::Info(std::string("DesktopNativePlugin.") + operation + ": the desktop has no store; "
              "would open the page of \"" + appId + "\" in the store of the build \"" +
              _context.BuildName() + "\"");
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

void DesktopNativePlugin::ShowPublisherApps() {
    ShowPublisherApps(AndroidNativePlugin::PublisherName);
}

void DesktopNativePlugin::ShowPublisherApps(const std::string& publisherName) {
    Log::Info("DesktopNativePlugin.ShowPublisherApps: the desktop has no store; would show the "
              "apps of \"" + publisherName + "\"");
}

std::string DesktopNativePlugin::Country() {
    std::string country = _context.Country();
    return country.empty() ? "US" : country;
}

std::string DesktopNativePlugin::Language() {
    return LanguageCode(_context.Language());
}

int DesktopNativePlugin::FreeSpace() {
    const std::string path = _context.PersistentDataPath();
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(path, error);
    if (error || space.available == static_cast<std::uintmax_t>(-1)) {
        Log::Warning("DesktopNativePlugin.FreeSpace: cannot measure the free space of \"" + path +
                     "\" (" + (error ? error.message() : std::string("unknown")) + "); 0 MiB");
        return 0;
    }
    const std::uintmax_t mib = space.available >> 20;
    return mib > static_cast<std::uintmax_t>(INT_MAX) ? INT_MAX : static_cast<int>(mib);
}

std::string DesktopNativePlugin::LanguageCode(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Afrikaans: return "af";
        case SystemLanguage::Arabic: return "ar";
        case SystemLanguage::Basque: return "eu";
        case SystemLanguage::Belarusian: return "be";
        case SystemLanguage::Bulgarian: return "bg";
        case SystemLanguage::Catalan: return "ca";
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional: return "zh";
        case SystemLanguage::Czech: return "cs";
        case SystemLanguage::Danish: return "da";
        case SystemLanguage::Dutch: return "nl";
        case SystemLanguage::English: return "en";
        case SystemLanguage::Estonian: return "et";
        case SystemLanguage::Faroese: return "fo";
        case SystemLanguage::Finnish: return "fi";
        case SystemLanguage::French: return "fr";
        case SystemLanguage::German: return "de";
        case SystemLanguage::Greek: return "el";
        case SystemLanguage::Hebrew: return "he";
        case SystemLanguage::Hungarian: return "hu";
        case SystemLanguage::Icelandic: return "is";
        case SystemLanguage::Indonesian: return "id";
        case SystemLanguage::Italian: return "it";
        case SystemLanguage::Japanese: return "ja";
        case SystemLanguage::Korean: return "ko";
        case SystemLanguage::Latvian: return "lv";
        case SystemLanguage::Lithuanian: return "lt";
        case SystemLanguage::Norwegian: return "no";
        case SystemLanguage::Polish: return "pl";
        case SystemLanguage::Portuguese: return "pt";
        case SystemLanguage::Romanian: return "ro";
        case SystemLanguage::Russian: return "ru";
        case SystemLanguage::SerboCroatian: return "sh";
        case SystemLanguage::Slovak: return "sk";
        case SystemLanguage::Slovenian: return "sl";
        case SystemLanguage::Spanish: return "es";
        case SystemLanguage::Swedish: return "sv";
        case SystemLanguage::Thai: return "th";
        case SystemLanguage::Turkish: return "tr";
        case SystemLanguage::Ukrainian: return "uk";
        case SystemLanguage::Vietnamese: return "vi";
        case SystemLanguage::Unknown: break;
    }
    return "en";
}

}  // namespace tw
