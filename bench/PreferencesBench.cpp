// Preferences write costs on a file store. Files go to $TW_BENCH_DIR (default /tmp);
// point it at the disk the game's data folder lives on, since a memory-backed /tmp
// hides the sync cost.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/system/Preferences.h"
#include "support/TempDir.h"

namespace {

using tw::bench::TempDir;

// The counter gives "score" a new value on every pass, so each flush has a real change to write.
void BM_FlushedWrite(benchmark::State& state) {
    TempDir dir("tw-prefs-bench");
    if (!dir.Ok()) return state.SkipWithError("no temporary folder");
    // Declared after dir, so it is destroyed first, while the folder object still exists.
    tw::Preferences prefs(dir.File("prefs.db"));
    int i = 0;
    for (auto _ : state) {
        prefs.SetInt("score", ++i);
        if (!prefs.Flush()) return state.SkipWithError("flush failed");
    }
}
// Wall-clock time, because a thread waiting for the disk uses hardly any CPU time.
BENCHMARK(BM_FlushedWrite)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

void BM_HundredSetsOneFlush(benchmark::State& state) {
    TempDir dir("tw-prefs-bench");
    if (!dir.Ok()) return state.SkipWithError("no temporary folder");
    tw::Preferences prefs(dir.File("prefs.db"));
    // Built before the loop to keep string building out of the timing.
    std::string keys[100];
    for (int k = 0; k < 100; ++k)
        keys[k] = "level" + std::to_string(k) + "/stars";
    int i = 0;
    for (auto _ : state) {
        // Raised once per pass: all 100 keys get the same number, and it differs from the last
        // pass.
        ++i;
        for (const std::string& key : keys)
            prefs.SetInt(key, i);
        if (!prefs.Flush()) return state.SkipWithError("flush failed");
    }
    // Counts sets, not flushes: 50 passes report 5000 items.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredSetsOneFlush)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

// The store's commit, as raw SQLite, under each synchronous level (1 NORMAL, 2 FULL): the
// figures behind the level the store uses.
void BM_CommitBySyncLevel(benchmark::State& state) {
    TempDir dir("tw-prefs-bench");
    if (!dir.Ok()) return state.SkipWithError("no temporary folder");
    const int level = static_cast<int>(state.range(0));
    state.SetLabel(level == 2 ? "FULL" : "NORMAL");
    sqlite3* db = nullptr;
    sqlite3_open(dir.File("raw.db").c_str(), &db);
    // In WAL mode FULL syncs the log at each commit and NORMAL does not, which is the cost
    // compared here. CREATE TABLE fails if the table already exists, so raw.db must start out new.
    const std::string setup =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=" + std::to_string(level) +
        "; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
        "NOT NULL, value) WITHOUT ROWID";
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return state.SkipWithError("setup failed");
    }
    sqlite3_stmt* st = nullptr;
    // Prepared once, outside the timing. The fixed key makes each pass replace the same row, so
    // the table never grows.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES('score', 0, ?1)", -1, &st, nullptr);
    int i = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // A statement that has been stepped must be reset before it accepts a new binding.
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, ++i);
        sqlite3_step(st);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError("commit failed");
            // Leaves by break, not return, so that the statement and the connection are still
            // released below.
            break;
        }
    }
    // Must come before the close, which refuses while a statement is open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_CommitBySyncLevel)
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
