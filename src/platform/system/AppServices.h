#pragma once
// Application-level platform services: quit, open a web address, frame rate and
// quality settings, data folders, the device language and country.
//
// Opening a web address launches the system browser on the desktop (xdg-open, given
// the address as a single argument, never through a shell, not waited for); when
// recording is on (headless runs and tests) addresses are only recorded.

#include <string>
#include <vector>

#include "platform/system/SystemLanguage.h"

namespace tw {

class AppServices {
public:
    AppServices();

    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    // Only http(s)://... and market:... addresses (scheme in any case, no spaces or control
    // characters) are opened or recorded; others are refused with a warning.
    void OpenURL(const std::string& url);
    void SetRecordOpenedUrls(bool record) { recordUrls_ = record; }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }  // -1: unpaced

    // Quality level 0..5 (default 5).
    int QualityLevel() const { return qualityLevel_; }
    void SetQualityLevel(int level);
    void DecreaseLevel() { SetQualityLevel(qualityLevel_ - 1); }

    // Where saved data lives ($XDG_DATA_HOME/tracewild or ~/.local/share/tracewild; the
    // constructor creates it, ignoring failure), and the shipped streaming-assets folder.
    const std::string& PersistentDataPath() const { return persistentDataPath_; }
    void SetPersistentDataPath(std::string path) { persistentDataPath_ = std::move(path); }
    const std::string& StreamingAssetsPath() const { return streamingAssetsPath_; }
    void SetStreamingAssetsPath(std::string path) { streamingAssetsPath_ = std::move(path); }

    // From the locale environment, read once by the constructor: the first of LC_ALL,
    // LC_MESSAGES and LANG that is set; when that names no language ("C", "POSIX"), the
    // first entry of LANGUAGE. English when none of them names a language; Unknown when
    // the named language has no value here.
    SystemLanguage GetSystemLanguage() const { return language_; }
    void SetSystemLanguage(SystemLanguage l) { language_ = l; }
    // Upper-case ISO 3166 country code from the locale ("US"), or "" when unknown.
    const std::string& Country() const { return country_; }
    void SetCountry(std::string c) { country_ = std::move(c); }

    // Parses a POSIX locale name ("de_AT.UTF-8", "pt_BR", "zh_TW", "sr_RS@latin", "C");
    // "-" separators and a script ("zh_Hant_TW") are understood too. "", "C" and "POSIX"
    // give Unknown. Chinese: Hans, CN, SG are ChineseSimplified; Hant, TW, HK, MO are
    // ChineseTraditional; plain "zh" is Chinese.
    static SystemLanguage LanguageFromLocale(const std::string& locale);
    static std::string CountryFromLocale(const std::string& locale);

    bool IsPlaying() const { return isPlaying_; }
    void SetIsPlaying(bool p) { isPlaying_ = p; }

private:
    bool quitRequested_ = false;
    bool recordUrls_ = false;
    std::vector<std::string> openedUrls_;
    int targetFrameRate_ = -1;
    int qualityLevel_ = 5;
    std::string persistentDataPath_;
    std::string streamingAssetsPath_;
    SystemLanguage language_ = SystemLanguage::English;
    std::string country_;
    bool isPlaying_ = false;
};

}  // namespace tw
