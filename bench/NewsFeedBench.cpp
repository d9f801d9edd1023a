// Reading the news feed happens inside one frame: a feed at the download's 256 KiB limit,
// and the usual one-notification feed.

#include <benchmark/benchmark.h>

#include <string>

#include "notifications/HttpFetch.h"
#include "notifications/NewsFeed.h"

namespace {

// Builds a feed of near-identical notifications as JSON text once, then times reading it over and
// over. The size limit given to the benchmark decides how many entries the text holds.
std::string Entry(int i) {
    return R"({"id": "n)" + std::to_string(i) +
           R"(", "type": "text", "data": {"title": "New letters!", "text": "Five new animals to trace.",
            "ok_button": {"text": "Open", "action": "https://vantrel.example/news/)" +
           std::to_string(i) + R"("}, "cancel_button": {"text": "Not now"}}})";
}

std::string Feed(size_t limit) {
    std::string feed = R"({"notifications": [)" + Entry(0);
    // An entry takes about 230 bytes, so the 300 spare bytes cover it, its comma and the closing
    // brackets, and a grown feed stays under the limit. With limit 1 the loop adds nothing,
    // leaving entry 0 alone.
    for (int i = 1; feed.size() + 300 < limit; ++i)
        feed += "," + Entry(i);
    return feed + "]}";
}

void BM_ReadFeed(benchmark::State& state, size_t limit) {
    const std::string feed = Feed(limit);
    size_t count = 0;
    for (auto _ : state) {
        std::vector<std::string> warnings;
        count = tw::NewsFeed::Read(feed, warnings).size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["notifications"] = static_cast<double>(count);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * feed.size()));
}

}  // namespace

BENCHMARK_CAPTURE(BM_ReadFeed, one_notification, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadFeed, at_the_256KiB_limit, tw::HttpFetch::MaxFeedBytes)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
