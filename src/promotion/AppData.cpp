/*
 * Turns short names and build names into store ids, build data and more-games lists. A lookup
 * first makes sure the catalogue is loaded, then searches AllAppsData for the app and its
 * StoreDatas for the build; questions about a store's full or free build go through
 * BuildsRelation::AllBuilds first. Both containers are static and ReadAddsData replaces them
 * together, so a pointer into them is good only until the next read or reset.
 */
#include "promotion/AppData.h"

#include <algorithm>

#include "app/EntryPointBase.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "promotion/AppsDataReader.h"

namespace tw {
namespace {

// The four pickers return references into their argument, so choosing a list or a name copies
// nothing; the argument must outlive the result.
const std::optional<std::string>& FullOf(const BuildsRelation& r) {
    return r.Full;
}
const std::optional<std::string>& FreeOf(const BuildsRelation& r) {
    return r.Free;
}
const std::optional<std::vector<std::string>>& RelatedOf(const AppBuildData& d) {
    return d.RelatedApps;
}
const std::optional<std::vector<std::string>>& OtherOf(const AppBuildData& d) {
    return d.OtherApps;
}

// Flattens none and "" into one empty answer, so callers need a single empty() test. The static
// string gives the none case something to refer to after the return; otherwise the result refers
// into `value`.
const std::string& NonEmpty(const std::optional<std::string>& value) {
    static const std::string none;
    return value ? *value : none;
}

}  // namespace

std::string AppData::CurrentShortName() {
    const EntryPointBase* entry = EntryPointBase::Current.Get();
    return entry ? entry->ShortName : std::string();
}

std::string AppData::CurrentBuildName() {
    const EntryPointBase* entry = EntryPointBase::Current.Get();
    return entry ? entry->BuildName : std::string();
}

void AppData::ReadAddsData() {
    Engine* engine = Engine::CurrentOrNull();
    // A missing engine ends like a missing resource: the return comes before _documentRead is set,
    // so a lookup made too early does not block a later one.
    TextAsset* asset = engine ? engine->Assets().Load<TextAsset>(AppsDataJson) : nullptr;
    if (!asset) {
        Log::Error("Can not find AppsDataJson:" + std::string(AppsDataJson));
        return;
    }
    AppsDataContents contents = AppsDataReader::Read(asset->GetText());
    for (const std::string& error : contents.Errors)
        Log::Error(error);
    // A built-in text does not change during the run: once read, broken or not, it stays.
    _documentRead = true;
    // The parse filled a separate object, so the live catalogue changes only here, and whole:
    // nothing of an earlier read survives beside the new data.
    BuildsRelation::AllBuilds = std::move(contents.Builds);
    AllAppsData = std::move(contents.Apps);
}

void AppData::EnsureRead() {
    // The flag covers a document that yields no apps: the list stays empty, and without the flag
    // each lookup would parse it and log its errors again. A list that already holds apps is left
    // alone whatever the flag says.
    if (AllAppsData.empty() && !_documentRead) ReadAddsData();
}

void AppData::ResetForTests() {
    AllAppsData.clear();
    BuildsRelation::AllBuilds.clear();
    // Without this the cleared list would pass for a document without apps and never be filled
    // again by a lookup.
    _documentRead = false;
}

const std::vector<AppData>& AppData::GetAllApps() {
    EnsureRead();
    return AllAppsData;
}

// Exact, case-sensitive search in document order, so of two entries with the same short name the
// first one wins.
const AppData* AppData::Find(std::string_view shortName) {
    for (const AppData& app : GetAllApps()) {
        if (app.ShortName == shortName) return &app;
    }
    return nullptr;
}

std::optional<std::string> AppData::GetId() {
    return GetIdByShortName(CurrentShortName());
}

std::optional<std::string> AppData::GetIdByShortName(std::string_view shortName) {
    const AppBuildData* data = GetAppBuildData(shortName);
    // None has three causes here: unknown app, no data for the current build, or build data
    // without an id. Only the first two are logged.
    return data ? data->Id : std::nullopt;
}

const AppBuildData* AppData::GetAppBuildData(std::string_view shortName) {
    return GetAppBuildData(shortName, CurrentBuildName());
}

const AppBuildData* AppData::GetAppBuildData(std::string_view shortName,
                                             std::string_view buildName) {
    const AppData* app = Find(shortName);
    if (!app) {
        Log::Warning("Can not find app in AppData.");
        return nullptr;
    }
    // The map's default ordering cannot search by string_view, hence the temporary string.
    const auto it = app->StoreDatas.find(std::string(buildName));
    if (it == app->StoreDatas.end()) {
        Log::Warning("Can not find build " + std::string(buildName));
        return nullptr;
    }
    return &it->second;
}

// Logs nothing, unlike GetAppBuildData: an unknown app, an empty build name and an unlisted build
// all give "", which GetAnyVersionId takes as its cue to try the full build.
std::string AppData::GetIdOrRedirectId(std::string_view appShortName, std::string_view buildName) {
    const AppData* app = Find(appShortName);
    if (!app || buildName.empty()) return {};
    const auto it = app->StoreDatas.find(std::string(buildName));
    return it == app->StoreDatas.end() ? std::string() : it->second.LinkingId();
}

// Goes from the current build to its relation, from there to the sibling's name, and then to the
// asked app's entry for that name. With "amazonFull" running and a relation of "amazonFull" and
// "amazonFree", FreeOf picks "amazonFree", and the result is the linking id the app lists under
// that key.
std::string AppData::GetVersionId(std::string_view appShortName, const BuildPicker& relation) {
    // The relations are needed before any app is searched, so the read that Find would trigger
    // comes too late for this method.
    if (BuildsRelation::AllBuilds.empty()) EnsureRead();
    const auto it = BuildsRelation::AllBuilds.find(CurrentBuildName());
    if (it == BuildsRelation::AllBuilds.end()) return {};
    return GetIdOrRedirectId(appShortName, NonEmpty(relation(*it->second)));
}

std::string AppData::GetFullVersionId() {
    return GetFullVersionId(CurrentShortName());
}

std::string AppData::GetFullVersionId(std::string_view appShortName) {
    return GetVersionId(appShortName, FullOf);
}

std::string AppData::GetFreeVersionId(std::string_view appShortName) {
    return GetVersionId(appShortName, FreeOf);
}

std::string AppData::GetAnyVersionId(std::string_view appShortName) {
    std::string free = GetFreeVersionId(appShortName);
    return free.empty() ? GetFullVersionId(appShortName) : free;
}

std::optional<std::vector<AppBuildData>> AppData::GetRelatedApps() {
    return GetApps(CurrentShortName(), CurrentBuildName(), RelatedOf);
}

std::optional<std::vector<AppBuildData>> AppData::GetOtherApps() {
    return GetApps(CurrentShortName(), CurrentBuildName(), OtherOf);
}

std::optional<std::vector<AppBuildData>> AppData::GetApps(std::string_view currentApp,
                                                          std::string_view store,
                                                          const ListPicker& byRaletions) {
    const AppData* app = Find(currentApp);
    if (!app) {
        Log::Error("Can not find application:'" + std::string(currentApp) +
                   "' Insert correct shortName for Application.");
        return std::nullopt;
    }
    if (store.empty()) {
        Log::Error("Insert correct store name for Application.");
        return std::nullopt;
    }
    const std::vector<std::string>* names = nullptr;
    // The default list is only a starting value. With a default of ["a", "b"], a build list of
    // ["c"] replaces it entirely, while a build list of [] leaves "a" and "b" in force.
    if (const auto& defaults = byRaletions(app->DefaultData)) names = &*defaults;
    const auto own = app->StoreDatas.find(std::string(store));
    if (own != app->StoreDatas.end()) {
        const auto& list = byRaletions(own->second);
        if (list && !list->empty()) names = &*list;
    }
    std::vector<AppBuildData> result;
    if (!names) return result;
    // Copied: the loop's lookups must not depend on the entry staying put.
    const std::vector<std::string> listed = *names;
    for (const std::string& name : listed) {
        const AppData* other = Find(name);
        if (!other) {
            Log::Error("Can not find app: " + name);
            continue;
        }
        // Depends on the store alone, so a store without a relation fails for each listed app in
        // turn, and the caller gets an empty list, not none.
        const auto relation = BuildsRelation::AllBuilds.find(std::string(store));
        if (relation == BuildsRelation::AllBuilds.end()) {
            Log::Error("Can not find store: " + std::string(store));
            continue;
        }
        // Null both when the store has no such build and when the listed app has no data for it.
        const auto build = [&](const std::optional<std::string>& buildName) -> const AppBuildData* {
            if (!buildName) return nullptr;
            const auto it = other->StoreDatas.find(*buildName);
            return it == other->StoreDatas.end() ? nullptr : &it->second;
        };
        const AppBuildData* full = build(relation->second->Full);
        const AppBuildData* free = build(relation->second->Free);
        // The full build's id counts only when the app has no free build in this store; the name
        // and icon below follow a different order.
        const std::string id = free ? free->LinkingId() : full ? full->LinkingId() : std::string();
        // The default wins, then the full build, then the free one.
        const auto pick = [&](const std::optional<std::string> AppBuildData::*field) {
            // Each field is chosen on its own, and "" counts as missing. If the default has a name
            // but no icon and the full build has both, the name comes from the default and the
            // icon from the full build.
            if (!NonEmpty(other->DefaultData.*field).empty()) return *(other->DefaultData.*field);
            if (full && !NonEmpty(full->*field).empty()) return *(full->*field);
            return free ? NonEmpty(free->*field) : std::string();
        };
        const std::string shownName = pick(&AppBuildData::Name);
        const std::string icon = pick(&AppBuildData::Icon);
        if (icon.empty() || id.empty() || shownName.empty()) {
            Log::Warning("Incorrect app data: icon=" + icon + " id=" + id + " name=" + shownName +
                         " Maybe this application is not published in this store.");
            continue;
        }
        // Only these three fields are filled. Id already holds the linking id, so a redirect is
        // resolved by now.
        AppBuildData shown;
        shown.Id = id;
        shown.Name = shownName;
        shown.Icon = icon;
        result.push_back(std::move(shown));
    }
    return result;
}

std::optional<std::vector<std::string>> AppData::GetLanguages(std::string_view id,
                                                              std::string_view buildName) {
    const auto& apps = GetAllApps();
    // Matches a build's own Id, not its RedirectId; a build without an id equals nothing. The
    // first app in document order wins.
    const auto app = std::find_if(apps.begin(), apps.end(), [&](const AppData& a) {
        return std::any_of(a.StoreDatas.begin(), a.StoreDatas.end(),
                           [&](const auto& build) { return build.second.Id == id; });
    });
    if (app == apps.end()) {
        Log::Warning("Can not find app in AppData.");
        return std::nullopt;
    }
    // The id only identifies the app: the build asked for may be another one than the build that
    // matched.
    const auto it = app->StoreDatas.find(std::string(buildName));
    if (it == app->StoreDatas.end()) {
        Log::Warning("Can not find build " + std::string(buildName));
        return std::nullopt;
    }
    return it->second.Languages;
}

}  // namespace tw
