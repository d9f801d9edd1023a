// The app catalogue: reading the shipped "AppsData" text, and one more-games list over
// the read catalogue (what the panel asks twice when it opens).

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "promotion/AppData.h"
#include "promotion/AppsDataReader.h"

namespace {

// Reads the whole file into memory; a file that cannot be opened gives an empty string, not an
// error.
std::string ShippedCatalogue() {
    std::ifstream in(std::string(TW_ASSETS_DIR) + "/Resources/AppsData.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_ReadShippedCatalogue(benchmark::State& state) {
    const std::string text = ShippedCatalogue();
    for (auto _ : state) {
        tw::AppsDataContents read = tw::AppsDataReader::Read(text);
        benchmark::DoNotOptimize(read.Apps.data());
    }
    // The file is read once, before the loop, so the rate covers parsing without disk time.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadShippedCatalogue);

void BM_RelatedAppsOfOneBuild(benchmark::State& state) {
    tw::AppsDataContents read = tw::AppsDataReader::Read(ShippedCatalogue());
    // The catalogue goes into static members before the loop, leaving only the lookup timed.
    tw::BuildsRelation::AllBuilds = std::move(read.Builds);
    tw::AppData::AllAppsData = std::move(read.Apps);
    // The explicit reference return type matters: without it the lambda would return a copy of the
    // list.
    const tw::AppData::ListPicker related = [](const tw::AppBuildData& d) -> const auto& {
        return d.RelatedApps;
    };
    for (auto _ : state) {
        auto apps = tw::AppData::GetApps("tracewild", "googlePlayFull", related);
        benchmark::DoNotOptimize(apps);
    }
    // The statics outlive this benchmark, hence the reset at its end.
    tw::AppData::ResetForTests();
}
BENCHMARK(BM_RelatedAppsOfOneBuild);

}  // namespace

BENCHMARK_MAIN();
