/*
 * Parses the catalogue text and walks the JSON tree, putting what it accepts into an
 * AppsDataContents and adding a line to Errors for what it refuses. Read checks the top level,
 * then hands the relations array and after it the apps array to a Reader. The Reader keeps no
 * state but a reference to that result, so a refused element is left behind and the walk goes on.
 * Each step down extends a text path and passes it along, which is how a message deep in the tree
 * can name its spot.
 */
#include "promotion/AppsDataReader.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonParse.h"

namespace tw {
namespace {

using Document = nlohmann::ordered_json;

// Writes straight into the caller's contents, which must outlive it; Read declares them first for
// that reason.
class Reader {
public:
    explicit Reader(AppsDataContents& out) : out_(out) {}

    void Relations(const Document& list) {
        for (size_t i = 0; i < list.size(); ++i)
            Relation(list[i], "buldsRelations[" + std::to_string(i) + "]");
    }

    void Apps(const Document& list) {
        for (size_t i = 0; i < list.size(); ++i)
            App(list[i], "apps[" + std::to_string(i) + "]");
    }

    void Error(const std::string& where, const std::string& what) {
        out_.Errors.push_back("AppsData: " + where + ": " + what);
    }

private:
    void Relation(const Document& item, const std::string& where) {
        if (!item.is_object()) return Error(where, "a build relation must be an object; skipped");
        auto relation = std::make_shared<BuildsRelation>();
        bool any = false;
        // Two separate facts: `any` means at least one build name was read, `ok` means none had
        // the wrong type.
        bool ok = true;
        // Both keys start with 'f', so the second letter picks the field: 'u' for "full", 'r' for
        // "free".
        for (const char* key : {"full", "free"}) {
            const auto it = item.find(key);
            if (it == item.end()) continue;
            if (!it->is_string()) {
                Error(where,
                      std::string("\"") + key + "\" must be a build name (a string); skipped");
                // The loop goes on after a bad name so that a second bad one is reported too; the
                // relation is dropped after the loop.
                ok = false;
                continue;
            }
            (key[1] == 'u' ? relation->Full : relation->Free) = it->get<std::string>();
            any = true;
        }
        // One bad name spoils the good one beside it: {"full": "aFull", "free": 7} registers
        // nothing.
        if (!ok) return;
        if (!any) return;  // a relation naming no build registers nothing
        // Stops at the first key that fails, so a relation lacking both gets one error, about
        // "platform".
        for (const char* key : {"platform", "storeName"}) {
            const auto it = item.find(key);
            if (it == item.end() || !it->is_string()) {
                Error(where + " (" + Names(*relation) + ")",
                      std::string("\"") + key +
                          "\" (a string) is required with \"full\" or \"free\"; skipped");
                return;
            }
            (key[0] == 'p' ? relation->Platform : relation->StoreName) = it->get<std::string>();
        }
        // Both names share one relation object. They are registered separately, and emplace never
        // replaces an entry: if "aFull" is taken but "aFree" is not, the relation is still found
        // under "aFree".
        for (const std::optional<std::string>* name : {&relation->Full, &relation->Free}) {
            if (!*name) continue;
            if (!out_.Builds.emplace(**name, relation).second)
                Error(where, "build \"" + **name +
                                 "\" is in an earlier relation already; the earlier one stays");
        }
    }

    // Quotes the names that are set for an error message: "aFull", "aFree" with both, or just
    // "aFree" without a leading comma.
    static std::string Names(const BuildsRelation& r) {
        std::string s;
        if (r.Full) s += "\"" + *r.Full + "\"";
        if (r.Free) s += (s.empty() ? "\"" : ", \"") + *r.Free + "\"";
        return s;
    }

    void App(const Document& item, const std::string& where) {
        if (!item.is_object()) return Error(where, "an app entry must be an object; skipped");
        const auto name = item.find("shortName");
        if (name == item.end() || !name->is_string())
            return Error(where, "\"shortName\" (a string) is required; the entry is skipped");
        AppData app;
        app.ShortName = name->get<std::string>();
        const std::string at = where + " \"" + app.ShortName + "\"";
        // Apart from "shortName" and "default", each key is taken as a build name, without
        // checking it against Builds. The ordered document yields keys as written, so errors
        // follow the text's order.
        for (const auto& [key, value] : item.items()) {
            if (key == "shortName") continue;
            std::optional<AppBuildData> data = BuildData(value, at + ", \"" + key + "\"");
            if (!data) continue;
            if (key == "default") {
                app.DefaultData = std::move(*data);
            } else {
                app.StoreDatas[key] = std::move(*data);
            }
        }
        // An app is kept even when none of its build data was usable, and short names are not
        // compared, so a repeated one gives two entries.
        out_.Apps.push_back(std::move(app));
    }

    // Gives nullopt just for a value that is not an object; an empty object or one with bad fields
    // still yields build data.
    std::optional<AppBuildData> BuildData(const Document& value, const std::string& where) {
        if (!value.is_object()) {
            Error(where, "build data must be an object; skipped");
            return std::nullopt;
        }
        AppBuildData data;
        Text(value, where, "id", data.Id);
        Text(value, where, "icon", data.Icon);
        Text(value, where, "name", data.Name);
        Text(value, where, "redirectId", data.RedirectId);
        List(value, where, "otherApps", data.OtherApps);
        List(value, where, "relatedApps", data.RelatedApps);
        List(value, where, "promo", data.Promo);
        List(value, where, "languages", data.Languages);
        return data;
    }

    // Leaves the field untouched when the key is absent, silently, or has another type, with an
    // error. A JSON null counts as another type.
    void Text(const Document& object, const std::string& where, const char* key,
              std::optional<std::string>& field) {
        const auto it = object.find(key);
        if (it == object.end()) return;
        if (it->is_string()) {
            field = it->get<std::string>();
        } else {
            Error(where, std::string("\"") + key + "\" must be a string; read as missing");
        }
    }

    // An array always sets the field, even an empty one, so [] stays distinct from a missing key.
    // ["a", 5, "b"] gives "a" and "b" plus an error for index 1.
    void List(const Document& object, const std::string& where, const char* key,
              std::optional<std::vector<std::string>>& field) {
        const auto it = object.find(key);
        if (it == object.end()) return;
        if (!it->is_array()) {
            Error(where,
                  std::string("\"") + key + "\" must be an array of strings; read as missing");
            return;
        }
        std::vector<std::string> names;
        for (size_t i = 0; i < it->size(); ++i) {
            const Document& element = (*it)[i];
            if (element.is_string()) {
                names.push_back(element.get<std::string>());
            } else {
                Error(where, std::string("\"") + key + "\"[" + std::to_string(i) +
                                 "] must be a string; left out");
            }
        }
        field = std::move(names);
    }

    AppsDataContents& out_;
};

}  // namespace

AppsDataContents AppsDataReader::Read(std::string_view text) {
    AppsDataContents out;
    Reader reader(out);
    Document json;
    std::string why;
    if (!ParseJson(text, json, why)) {
        reader.Error("the document", "not JSON (" + why + "); no app is known");
        return out;
    }
    if (!json.is_object()) {
        reader.Error("the document",
                     "must be a JSON object with \"buldsRelations\" and \"apps\"; no app is known");
        return out;
    }
    // Set before the parts are looked up: {} is readable, with two errors and no apps.
    out.Readable = true;
    // The array check must come before the calls below, since they index the value by number. The
    // first letter tells the two keys apart.
    for (const char* key : {"buldsRelations", "apps"}) {
        const auto it = json.find(key);
        if (it == json.end()) {
            reader.Error("the document", std::string("no \"") + key + "\"");
        } else if (!it->is_array()) {
            reader.Error("the document", std::string("\"") + key + "\" must be an array; ignored");
        } else if (key[0] == 'b') {
            reader.Relations(*it);
        } else {
            reader.Apps(*it);
        }
    }
    return out;
}

}  // namespace tw
