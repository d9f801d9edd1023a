// Every text the shipped game shows has its words in every shipped language: each UIText
// of the shipped scenes and templates is written by a ComponentLockalizer (or by code, the
// few listed below), every lockalizer of words has a value per shipped language that is
// not empty and not the English left in place, and every line of the pictures with words
// names them in every language.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ContentNames.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kAssets = std::string(TW_ASSETS_DIR) + "/";

// The shipped languages other than English, from the application scene's AppLocalizer.
std::vector<std::string> ShippedLanguages() {
    std::ifstream in(kAssets + "Scenes/Application.json");
    const json doc = json::parse(in);
    std::vector<std::string> languages;
    std::function<void(const json&)> walk = [&](const json& o) {
        if (o.is_object() && o.value("type", "") == "AppLocalizer")
            for (const auto& l : o["fields"]["SupportedLanguages"])
                if (l != "English") languages.push_back(l);
        if (o.is_structured())
            for (const auto& v : o)
                walk(v);
    };
    walk(doc);
    return languages;
}

// Words the same in a language as in English.
bool SameWord(const std::string& language, const std::string& words) {
    static const std::set<std::pair<std::string, std::string>> same = {{"German", "OK"},
                                                                       {"French", "OK"},
                                                                       {"Spanish", "OK"},
                                                                       {"French", "Parents"},
                                                                       {"Spanish", "No"}};
    return same.count({language, words}) > 0;
}

// Texts code replaces before they show (the settings rows' and popups' placeholders, the
// parents' corner's summary from its lockalized format), and "OK", the same in every
// shipped language (a lockalizer on it would undo the label code gives the button).
bool WrittenByCode(const std::string& text) {
    static const std::set<std::string> placeholders = {
        "Title", "Message", "Label", "Option", "0 of 26 letters completed", "OK"};
    return placeholders.count(text) > 0;
}

std::vector<fs::path> ShippedScenesAndTemplates() {
    std::vector<fs::path> files;
    for (const char* scene : {"Application", "MainMenu", "Game", "ParentsCorner"})
        files.push_back(kAssets + "Scenes/" + scene + ".json");
    for (const auto& entry : fs::recursive_directory_iterator(kAssets + "Resources")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().string().find("/Demo/") == std::string::npos && name.size() > 14 &&
            name.ends_with(".template.json"))
            files.push_back(entry.path());
    }
    return files;
}

TEST(ContentTranslations, EveryShownTextHasItsWordsInEveryLanguage) {
    const std::vector<std::string> languages = ShippedLanguages();
    ASSERT_EQ(languages, (std::vector<std::string>{"German", "French", "Spanish"}));
    int texts = 0;
    for (const fs::path& file : ShippedScenesAndTemplates()) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file);
        const json doc = json::parse(in);
        std::map<long, std::string> shown;  // UIText id -> its text
        std::set<long> written;             // components a lockalizer writes
        std::function<void(const json&)> walk = [&](const json& o) {
            if (o.is_object() && o.contains("type") && o.contains("fields")) {
                const json& f = o["fields"];
                if (o["type"] == "UIText" && !f.value("text", "").empty() && o.contains("id"))
                    shown[o["id"].get<long>()] = f["text"];
                if (o["type"] == "ComponentLockalizer") {
                    if (f.contains("TargetComponent") && f["TargetComponent"].contains("ref"))
                        written.insert(f["TargetComponent"]["ref"].get<long>());
                    const std::string english = f["DefaultValue"].value("StringValue", "");
                    const std::string field = f.value("TargetField", "");
                    // Plural rules are data, the same in several languages.
                    if (f["DefaultValue"].value("Type", "") == "String" &&
                        !field.ends_with("PluralRule")) {
                        SCOPED_TRACE(field + " '" + english + "'");
                        for (const std::string& language : languages) {
                            std::string words;
                            bool listed = false;
                            for (size_t i = 0; i < f["LanguageObjectPair"].size(); ++i)
                                if (f["LanguageObjectPair"][i] == language) {
                                    listed = true;
                                    words = f["LocalizationValues"][i].value("StringValue", "");
                                    break;
                                }
                            EXPECT_TRUE(listed) << "no " << language << " words";
                            EXPECT_FALSE(listed && words.empty()) << language << " words empty";
                            EXPECT_FALSE(listed && words == english && !SameWord(language, words))
                                << "left in English for " << language;
                        }
                    }
                }
            }
            if (o.is_structured())
                for (const auto& v : o)
                    walk(v);
        };
        walk(doc);
        for (const auto& [id, text] : shown) {
            ++texts;
            EXPECT_TRUE(written.count(id) || WrittenByCode(text))
                << "'" << text << "' has no words for the other languages";
        }
    }
    EXPECT_GT(texts, 20);
}

TEST(ContentTranslations, EveryPictureWithWordsNamesEveryLanguage) {
    std::ifstream in(kAssets + "../tools/content/sources/localized.txt");
    ASSERT_TRUE(in);
    std::vector<std::string> order;
    std::string line;
    int pictures = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("languages ", 0) == 0) {
            std::istringstream words(line.substr(10));
            for (std::string w; words >> w;)
                order.push_back(w);
            continue;
        }
        SCOPED_TRACE(line);
        std::vector<std::string> parts;
        for (size_t at = line.find('|'); at != std::string::npos;) {
            const size_t next = line.find('|', at + 1);
            std::string words =
                line.substr(at + 1, next == std::string::npos ? next : next - at - 1);
            words.erase(0, words.find_first_not_of(' '));
            words.erase(words.find_last_not_of(' ') + 1);
            parts.push_back(words);
            at = next;
        }
        ASSERT_EQ(parts.size(), order.size());
        for (size_t i = 1; i < parts.size(); ++i) {
            EXPECT_FALSE(parts[i].empty()) << order[i];
            EXPECT_NE(parts[i], parts[0]) << "left in English for " << order[i];
        }
        ++pictures;
    }
    std::vector<std::string> shipped = ShippedLanguages();
    shipped.insert(shipped.begin(), "English");
    EXPECT_EQ(order, shipped);
    EXPECT_GE(pictures, 7);
}

}  // namespace
