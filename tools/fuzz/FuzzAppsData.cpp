// libFuzzer target: the app catalogue's reader and the lookups over what it read. Any
// input must end in a catalogue (maybe empty) and logged faults, never a throw.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "promotion/AppData.h"
#include "promotion/AppsDataReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tw::Log::SetEchoToStderr(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tw::AppsDataContents read = tw::AppsDataReader::Read(text);
    if (read.Apps.empty()) return 0;
    tw::BuildsRelation::AllBuilds = std::move(read.Builds);
    tw::AppData::AllAppsData = std::move(read.Apps);
    const tw::AppData::ListPicker pickers[] = {
        [](const tw::AppBuildData& d) -> const auto& {return d.RelatedApps;
}
, [](const tw::AppBuildData& d) -> const auto& {
    return d.OtherApps;
}
,
}
;
// Every app as the current one, in every build it names (a few of each).
const auto apps = tw::AppData::AllAppsData;
for (size_t a = 0; a < apps.size() && a < 8; ++a) {
    size_t b = 0;
    for (const auto& [build, buildData] : apps[a].StoreDatas) {
        if (b++ == 8) break;
        for (const auto& pick : pickers)
            (void)tw::AppData::GetApps(apps[a].ShortName, build, pick);
        (void)tw::AppData::GetLanguages(buildData.Id.value_or(""), build);
        (void)tw::AppData::GetAppBuildData(apps[a].ShortName, build);
    }
}
tw::AppData::ResetForTests();
return 0;
}
