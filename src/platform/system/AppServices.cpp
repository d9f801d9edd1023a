/*
 * Answers what the program asks of the system around it: language and country, a folder for saved
 * data, and opening web addresses. The constructor reads the environment once and keeps the
 * results, so later changes to the variables have no effect on them. Locale strings all pass
 * through SplitLocale, whose normalised case the language table and region tests depend on.
 * OpenURL filters the address, then either records it, opens a browser tab, or starts xdg-open and
 * leaves a detached thread to collect its exit.
 */
#include "platform/system/AppServices.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

// POSIX leaves this declaration to the program; it is passed on so the launcher inherits our
// environment.
extern char** environ;

namespace tw {
namespace {

namespace fs = std::filesystem;

// ASCII only, unlike tolower, whose result depends on the C locale in force.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
    return out;
}

// "language[_territory][.codeset][@modifier]", also with '-' separators and a script
// ("zh_Hant_TW", "sr-Latn-RS") as found in LANGUAGE lists and other systems' tags.
struct LocaleParts {
    std::string language;  // lower case
    std::string script;    // lower case, 4 letters
    std::string region;    // upper case, 2 letters
};

// Cuts the codeset and modifier, then sorts the remaining parts by length. "zh-hant_tw.UTF-8"
// gives language "zh", script "hant" and region "TW". The first part is taken as the language
// whatever it looks like; of the later ones the first match for script and for region wins, and
// other parts are dropped.
LocaleParts SplitLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    LocaleParts parts;
    bool first = true;
    while (!locale.empty() || first) {
        const size_t cut = locale.find_first_of("_-");
        const std::string_view part = locale.substr(0, cut);
        locale = cut == std::string_view::npos ? std::string_view() : locale.substr(cut + 1);
        // Digits rule a part out, so "es-419" yields "es" with no region.
        const bool letters = !part.empty() && std::all_of(part.begin(), part.end(), IsAlpha);
        if (first) {
            parts.language = Lower(part);
            first = false;
        } else if (letters && part.size() == 4 && parts.script.empty()) {
            parts.script = Lower(part);
        } else if (letters && part.size() == 2 && parts.region.empty()) {
            parts.region = std::string(part);
            std::transform(parts.region.begin(), parts.region.end(), parts.region.begin(),
                           UpperAscii);
        }
    }
    return parts;
}

// No language named: unset, or the portable C locale.
bool NamesNoLanguage(const std::string& locale) {
    // Splitting first lets "C.UTF-8" count as the C locale too.
    const std::string language = SplitLocale(locale).language;
    return language.empty() || language == "c" || language == "posix";
}

struct LanguageCode {
    const char* code;
    SystemLanguage language;
};

// ISO 639-1 codes, with the withdrawn ones ("iw", "in", "sh") some systems still report.
constexpr LanguageCode kLanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// LC_ALL, LC_MESSAGES, LANG: the first one set decides, as for the C library. When it
// names no language, the first entry of the LANGUAGE list is used.
std::string EnvironmentLocale() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty value counts as unset. A set one ends the search even if it is "C": LC_ALL=C
        // hides LANG=de_DE.
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (!NamesNoLanguage(locale)) return locale;
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view entries = list;
        while (!entries.empty()) {
            const size_t colon = entries.find(':');
            const std::string_view entry = entries.substr(0, colon);
            // Empty entries are skipped, so "::de:en" gives "de".
            if (!entry.empty()) return std::string(entry);
            if (colon == std::string_view::npos) break;
            entries.remove_prefix(colon + 1);
        }
    }
    // Still names no language here, and may be empty; the constructor turns that into English.
    return locale;
}

std::string DefaultDataPath() {
    // Relative values are invalid for XDG_DATA_HOME and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return (fs::path(xdg) / "tracewild").string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // Without HOME the user database gives the home folder. The string belongs to the
        // library's static storage, so it is used at once and not kept.
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && *home) return (fs::path(home) / ".local" / "share" / "tracewild").string();
    std::error_code ec;
    return (fs::temp_directory_path(ec) / "tracewild").string();
}

// Accepts an address by its scheme, compared without regard to case. The cast to unsigned matters
// where char is signed: UTF-8 bytes from 0x80 up would otherwise be negative and count as control
// characters.
bool IsOpenableAddress(std::string_view url) {
    // Valid addresses escape spaces and control characters; refusing them keeps odd input
    // away from the launcher and out of the log.
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; })) {
        return false;
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon + 1 == url.size()) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
    return scheme == "market";
}

// For logging refused addresses, which may hold line breaks that would split the log line. Bytes
// from 0x80 up are kept, so UTF-8 text survives.
std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

}  // namespace

AppServices::AppServices() {
    const std::string locale = EnvironmentLocale();
    // "C" or no locale means English, while a named language that is not in the table, such as
    // "eo", becomes Unknown.
    language_ = NamesNoLanguage(locale) ? SystemLanguage::English : LanguageFromLocale(locale);
    country_ = CountryFromLocale(locale);
    persistentDataPath_ = DefaultDataPath();
    // Cheap and done once; a folder that cannot be made shows up as an error from whatever
    // writes there first.
    std::error_code ec;
    // Makes missing parent folders too, and an existing folder is no error. The error_code form
    // reports failure without throwing out of the constructor.
    fs::create_directories(persistentDataPath_, ec);
}

void AppServices::Quit() {
    // Only raises the flag; the caller carries on normally.
    quitRequested_ = true;
}

void AppServices::SetQualityLevel(int level) {
    // Out-of-range levels move to the nearest end: 9 becomes 5 and -1 becomes 0.
    qualityLevel_ = std::clamp(level, 0, 5);
}

SystemLanguage AppServices::LanguageFromLocale(const std::string& locale) {
    const LocaleParts parts = SplitLocale(locale);
    if (parts.language == "zh") {
        // The script outranks the region: "zh_Hans_HK" is simplified although HK alone means
        // traditional. With neither known, the general Chinese value is returned.
        if (parts.script == "hans") return SystemLanguage::ChineseSimplified;
        if (parts.script == "hant") return SystemLanguage::ChineseTraditional;
        if (parts.region == "CN" || parts.region == "SG") return SystemLanguage::ChineseSimplified;
        if (parts.region == "TW" || parts.region == "HK" || parts.region == "MO") {
            return SystemLanguage::ChineseTraditional;
        }
        return SystemLanguage::Chinese;
    }
    for (const LanguageCode& entry : kLanguageCodes) {
        if (parts.language == entry.code) return entry.language;
    }
    return SystemLanguage::Unknown;
}

std::string AppServices::CountryFromLocale(const std::string& locale) {
    // "en_GB.UTF-8" gives "GB"; a bare "en" gives an empty string.
    return SplitLocale(locale).region;
}

void AppServices::OpenURL(const std::string& url) {
    if (!IsOpenableAddress(url)) {
        Log::Warning("OpenURL refused the address \"" + Printable(url) +
                     "\": only http, https and market addresses are opened");
        return;
    }
    if (recordUrls_) {
        // Comes after the address test, so the record holds only addresses that would have been
        // opened.
        openedUrls_.push_back(url);
        return;
    }
#ifdef __EMSCRIPTEN__
    // In a browser there is no launcher: the address opens in a new tab, cut off from
    // the game's page.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
#else
    // The launcher gets a clean signal state and no standard input of ours.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t signals;
    // A spawned process inherits the caller's blocked signals; an empty mask unblocks them all.
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attr, &signals);
    // The mask was already copied into attr, so the set can be reused. Ignored signals stay
    // ignored across exec, so these are put back to their defaults explicitly.
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, sig);
    posix_spawnattr_setsigdefault(&attr, &signals);
    // Without these flags the mask and the default set stored above would have no effect.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::string program = "xdg-open";
    // argv needs writable strings, hence the copies. The address travels as a single argument with
    // no shell parsing it on the way, so characters like & need no quoting.
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH for the program. The error number is the return value, not errno, and zero
    // says only that the process started, not that an address was opened.
    const int err = posix_spawnp(&pid, program.c_str(), &files, &attr, argv, environ);
    // Both objects are needed only during the spawn call, so they are released before the result
    // is looked at.
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        // The address can be logged as it is, since control characters were refused at the top.
        Log::Warning("OpenURL could not start xdg-open for \"" + url +
                     "\": " + std::generic_category().message(err));
        return;
    }
    // xdg-open may live as long as the browser it starts, so it is reaped on a thread of
    // its own rather than waited for.
    try {
        // Captures pid by value because the thread outlives this call. An ended child stays a
        // zombie until waitpid collects it; a wait interrupted by a signal is repeated.
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error& e) {
        // No thread could be created, but the launcher is already running, so this is only logged.
        Log::Warning(std::string("OpenURL started xdg-open but cannot reap it: ") + e.what());
    }
#endif
}

}  // namespace tw
