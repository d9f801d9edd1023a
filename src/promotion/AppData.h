#pragma once
// The app catalogue: the makers' apps with their builds, read once from the built-in
// text resource "AppsData" (JSON) the first time any lookup needs it, and the lookups
// the more-games list, the promotions and the native bridge use. The current app and
// build are the entry component's ShortName and BuildName.
//
// The document: {"buldsRelations": [relation...], "apps": [entry...]}. A relation has
// "full" and/or "free" (build names) with "platform" and "storeName". An entry has
// "shortName", "default" (build data) and one key per build name, each a build data
// object with optional "id", "icon", "name", "redirectId" (strings) and "otherApps",
// "relatedApps", "promo", "languages" (arrays of strings).
//
// Which value wins: the more-games lists take the current build's list when it is not
// empty, else the default one; a listed app's name and icon come from its "default"
// first, then its full build, then its free build; its id is the linking id (redirectId
// before id) of its free build first, then of its full build.
//
// Bad documents (AppsDataReader): each fault is logged as an error naming the entry and
// the key, and only what it spoils is dropped (a wrongly typed value reads as missing, a
// relation or entry without its required keys is skipped); a document that is not JSON
// leaves the catalogue empty, so everything built on it hides. A missing resource logs
// "Can not find AppsDataJson:AppsData" and is looked for again at the next lookup; a
// document once read, broken or not, is not read again in that run.
//
// Lookups answer none (or "") and log what is missing, as the texts below say. Main
// thread only; a lookup on a read catalogue is a few map and list searches.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "promotion/AppBuildData.h"
#include "promotion/BuildsRelation.h"

namespace tw {

class AppData {
public:
    static constexpr std::string_view AppsDataJson = "AppsData";

    std::string ShortName;
    AppBuildData DefaultData;
    // Build name -> build data, as the entry lists them.
    std::map<std::string, AppBuildData> StoreDatas;

    // Every app in document order; empty until the catalogue is read.
    static std::vector<AppData> AllAppsData;

    // Picks a list of short names out of build data (none: the data has no such list).
    using ListPicker =
        std::function<const std::optional<std::vector<std::string>>&(const AppBuildData&)>;
    // Picks a build name out of a relation.
    using BuildPicker = std::function<const std::optional<std::string>&(const BuildsRelation&)>;

    // Reads the catalogue unless it holds apps already.
    static const std::vector<AppData>& GetAllApps();
    // Loads and parses "AppsData" (see above); replaces AllAppsData and AllBuilds.
    static void ReadAddsData();
    // Test hook: forgets the catalogue, so the next lookup reads it again.
    static void ResetForTests();

    // This app's package id: GetIdByShortName(ShortName).
    static std::optional<std::string> GetId();
    // The Id of GetAppBuildData(shortName), or none.
    static std::optional<std::string> GetIdByShortName(std::string_view shortName);
    // The app's data for the current build, or for `buildName`; none with the warning
    // "Can not find build " + buildName, or "Can not find app in AppData.".
    static const AppBuildData* GetAppBuildData(std::string_view shortName);
    static const AppBuildData* GetAppBuildData(std::string_view shortName,
                                               std::string_view buildName);

    // The app's linking id in the full / free build of the current build's store; ""
    // when there is none. Any: the free one, else the full one.
    static std::string GetFullVersionId();
    static std::string GetFullVersionId(std::string_view appShortName);
    static std::string GetFreeVersionId(std::string_view appShortName);
    static std::string GetAnyVersionId(std::string_view appShortName);
    // The generic form: `relation` picks the build out of the current build's relation.
    static std::string GetVersionId(std::string_view appShortName, const BuildPicker& relation);

    // Ready-to-show apps (id, name, icon) for the more-games list, for the current app
    // and build.
    static std::optional<std::vector<AppBuildData>> GetRelatedApps();
    static std::optional<std::vector<AppBuildData>> GetOtherApps();
    // The generic form: the apps that `byRaletions` lists for `currentApp` in `store`.
    // None, with an error, for an unknown app or an empty store name. Listed apps that
    // are unknown, or have no id, name or icon in that store, are skipped with a log
    // line. Neither list present: empty.
    static std::optional<std::vector<AppBuildData>> GetApps(std::string_view currentApp,
                                                            std::string_view store,
                                                            const ListPicker& byRaletions);

    // The languages of build `buildName` of the app that has a build with package id `id`.
    static std::optional<std::vector<std::string>> GetLanguages(std::string_view id,
                                                                std::string_view buildName);

    // The entry component's ShortName and BuildName ("" without one).
    static std::string CurrentShortName();
    static std::string CurrentBuildName();

private:
    static const AppData* Find(std::string_view shortName);
    static std::string GetIdOrRedirectId(std::string_view appShortName, std::string_view buildName);
    static void EnsureRead();

    inline static bool _documentRead = false;
};

// Defined once the class is complete.
inline std::vector<AppData> AppData::AllAppsData;

}  // namespace tw
