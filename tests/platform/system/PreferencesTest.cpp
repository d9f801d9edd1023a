/*
 * Checks that preference values survive reopening, failed saves, damaged files and a killed
 * process. Tests mostly write through one Preferences object and read back through a second on the
 * same path, so the values compared come from the file and not from the first object's memory.
 * PreferencesFile gives each test a folder of its own, RefusingFileSystem sits under SQLite to
 * make writes fail, and kDamages feeds ruined files to PreferencesDamage. ReadBytes and RawQuery
 * inspect the file without going through Preferences. The inner scopes matter: they close one
 * store, or take the refusing file system away, before the next check opens the file.
 */
#include "platform/system/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <thread>

#include "platform/core/Log.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A file that cannot be opened reads as an empty string, so a comparison with non-empty bytes also
// proves that the file exists.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes have left its buffer before the function returns.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs one statement on the file through its own connection and returns the first
// column of the first row ("" when there is none), or "error: ..." on failure.
std::string RawQuery(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string result;
    // Without SQLITE_OPEN_CREATE a missing file is an error here, not a new empty database that
    // would pass an integrity check.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = "error: "s + sqlite3_errmsg(db);
    } else {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        // Stepping only after a good prepare leaves the first failure in rc, so the single error
        // branch below reports either call.
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            // The text belongs to the statement and is copied before sqlite3_finalize frees it. An
            // SQL NULL comes back as a null pointer and becomes "".
            result = text ? reinterpret_cast<const char*>(text) : "";
        } else if (rc != SQLITE_DONE) {
            result = "error: "s + sqlite3_errmsg(db);
        }
        // Must come before the close: sqlite3_close refuses a connection with an unfinalized
        // statement and would leave it open. Finalizing a null statement, as after a failed
        // prepare, does nothing.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

// Gives each test an empty folder and a path in it where no file exists yet, so the first
// Preferences on path_ starts from nothing. Side files such as -wal or .damaged-1 land in the same
// folder and go with it.
class PreferencesFile : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps parallel test processes apart and the counter keeps tests within
        // one process apart: process 4210 uses tw-prefs-4210-0, then tw-prefs-4210-1.
        dir_ = fs::temp_directory_path() /
               ("tw-prefs-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left by an earlier run that was cut short may bear
        // this name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override {
        // With an error code remove_all reports failure without throwing, so a failed cleanup does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(PreferencesFile, EachTypeRoundTripsAndReadsOnlyAsItsOwnType) {
    // The length is given because construction from the bare literal would stop at the NUL and
    // hold just "a".
    const std::string embeddedNul("a\0b", 3);
    // Larger than SQLite's biggest page (65536 bytes), so the value cannot fit in one page.
    const std::string big(100000, 'x');
    {
        Preferences p(path_);
        p.SetInt("zero", 0);
        p.SetInt("min", INT_MIN);
        p.SetInt("max", INT_MAX);
        p.SetFloat("pi", 3.14159274f);
        p.SetFloat("tiny", 1e-40f);  // subnormal
        p.SetFloat("inf", -std::numeric_limits<float>::infinity());
        p.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        p.SetString("empty", "");
        p.SetString("nul", embeddedNul);
        p.SetString("big", big);
        // Retyped after a flush: the old type must not linger beside the new one.
        p.SetInt("retyped", 7);
        ASSERT_TRUE(p.Flush());
        p.SetString("retyped", "seven");
        ASSERT_TRUE(p.Flush());
    }
    Preferences p(path_);
    EXPECT_FALSE(p.RecoveredFromDamage());
    // The default differs from the stored 0, so a lost key would show as 99.
    EXPECT_EQ(p.GetInt("zero", 99), 0);
    EXPECT_EQ(p.GetInt("min"), INT_MIN);
    EXPECT_EQ(p.GetInt("max"), INT_MAX);
    EXPECT_EQ(p.GetFloat("pi"), 3.14159274f);
    EXPECT_EQ(p.GetFloat("tiny"), 1e-40f);
    EXPECT_EQ(p.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, hence isnan. The default of 1 keeps a missing value from
    // passing.
    EXPECT_TRUE(std::isnan(p.GetFloat("nan", 1.0f)));
    EXPECT_TRUE(p.HasKey("empty"));
    EXPECT_EQ(p.GetString("empty", "default"), "");
    EXPECT_EQ(p.GetString("nul"), embeddedNul);
    EXPECT_EQ(p.GetString("big"), big);
    EXPECT_EQ(p.GetString("retyped"), "seven");
    // The key now holds a string, so asking for its former type must give the default and not the
    // old 7.
    EXPECT_EQ(p.GetInt("retyped", -1), -1);

    // Another getter gives the default, never a conversion.
    EXPECT_EQ(p.GetFloat("max", 0.5f), 0.5f);
    EXPECT_EQ(p.GetString("max", "d"), "d");
    EXPECT_EQ(p.GetInt("pi", -1), -1);
    EXPECT_EQ(p.GetString("pi", "d"), "d");
    p.SetString("digits", "12");
    EXPECT_EQ(p.GetInt("digits", -1), -1);
    EXPECT_EQ(p.GetFloat("digits", 0.5f), 0.5f);
    EXPECT_EQ(p.GetInt("absent", 5), 5);
    EXPECT_FALSE(p.HasKey("absent"));
}

TEST_F(PreferencesFile, DeletionsPersistOnceFlushed) {
    {
        Preferences p(path_);
        p.SetInt("a", 1);
        p.SetInt("b", 2);
        p.SetInt("c", 3);
        ASSERT_TRUE(p.Flush());
        // The key is already in the file, so the second flush has to remove it there; forgetting
        // it in memory alone would bring it back on reopening.
        p.DeleteKey("a");
        EXPECT_FALSE(p.HasKey("a"));
        ASSERT_TRUE(p.Flush());
    }
    {
        Preferences p(path_);
        EXPECT_FALSE(p.HasKey("a"));
        EXPECT_EQ(p.GetInt("b"), 2);
        EXPECT_EQ(p.GetInt("c"), 3);
        p.DeleteAll();
        EXPECT_FALSE(p.HasKey("b"));
        // Set after the wipe in the same flush: survives it.
        p.SetInt("c", 30);
        p.SetInt("d", 4);
        ASSERT_TRUE(p.Flush());
    }
    Preferences p(path_);
    EXPECT_FALSE(p.HasKey("b"));
    EXPECT_EQ(p.GetInt("c"), 30);
    EXPECT_EQ(p.GetInt("d"), 4);
}

TEST_F(PreferencesFile, OnlyFlushedChangesReachTheFile) {
    // Held by pointer so that the test can destroy the store partway, with changes still pending.
    auto writer = std::make_unique<Preferences>(path_);
    writer->SetInt("x", 1);
    ASSERT_TRUE(writer->Flush());
    // Unflushed changes to one key pile up as set, delete, set. The reader opened below still sees
    // 1; after the flush the last change wins and x is 2.
    writer->SetInt("x", 2);
    writer->SetInt("y", 3);
    writer->DeleteKey("x");
    writer->SetInt("x", 2);
    {
        Preferences reader(path_);
        EXPECT_EQ(reader.GetInt("x"), 1);
        EXPECT_FALSE(reader.HasKey("y"));
    }
    ASSERT_TRUE(writer->Flush());
    {
        Preferences reader(path_);
        EXPECT_EQ(reader.GetInt("x"), 2);
        EXPECT_EQ(reader.GetInt("y"), 3);
    }
    // Dropping the store does not flush for it.
    writer->DeleteAll();
    writer->SetInt("z", 4);
    writer.reset();
    Preferences reader(path_);
    EXPECT_EQ(reader.GetInt("x"), 2);
    EXPECT_FALSE(reader.HasKey("z"));
}

TEST_F(PreferencesFile, AnyKeyTextIsStoredVerbatim) {
    const std::vector<std::string> keys = {
        "k",
        std::string("k\0hidden", 8),  // must not collapse into "k"
        "",
        " k ",
        "it's",
        "say \"hi\"",
        "a;b",
        "x'); DROP TABLE prefs; --",
        "%_*?[]",
        "\\n",
        "Straße",
        "ключ",
        "鍵",
        "🦊",
        std::string(2000, 'k'),
    };
    {
        Preferences p(path_);
        for (size_t i = 0; i < keys.size(); ++i) {
            p.SetInt(keys[i], static_cast<int>(i));
            // The prefix gives each key a second entry with a string value. No key in the list
            // starts with "text:", so the two sets cannot collide.
            p.SetString("text:" + keys[i], keys[i]);
        }
        ASSERT_TRUE(p.Flush());
    }
    Preferences p(path_);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        EXPECT_EQ(p.GetInt(keys[i], -1), static_cast<int>(i));
        EXPECT_EQ(p.GetString("text:" + keys[i]), keys[i]);
    }
    // 15 keys give 30 rows. Had the key with the NUL been cut to "k", two pairs would have merged
    // and left 28.
    EXPECT_EQ(RawQuery(path_, "SELECT count(*) FROM prefs"), std::to_string(2 * keys.size()));
}

TEST_F(PreferencesFile, RefusedFlushKeepsChangesPending) {
    Preferences p(path_);
    p.SetInt("x", 5);

    // Another connection holds the write lock for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without needing a write first.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture cap;
        EXPECT_FALSE(p.Flush());
        EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(cap.ContainsFragment("Preferences not saved to " + path_));
    }
    EXPECT_EQ(p.GetInt("x"), 5);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(p.Flush());
    // A new store reads the file, whereas p would answer 5 from memory even if nothing had been
    // saved.
    EXPECT_EQ(Preferences(path_).GetInt("x"), 5);
}

TEST_F(PreferencesFile, UnopenableFileIsLeftAloneAndFlushFails) {
    // The inner folder makes the directory non-empty and lets the end of the test show that its
    // contents were left in place.
    fs::create_directories(fs::path(path_) / "inside");  // a folder where the file should be
    LogCapture cap;
    Preferences p(path_);
    EXPECT_FALSE(p.RecoveredFromDamage());
    EXPECT_TRUE(cap.ContainsFragment("Preferences file " + path_ + " could not be opened"));
    p.SetInt("x", 1);
    EXPECT_EQ(p.GetInt("x"), 1);
    EXPECT_FALSE(p.Flush());
    // One error comes from opening and one from the failed Flush.
    EXPECT_EQ(cap.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(fs::is_directory(fs::path(path_) / "inside"));
    EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));
}

// The file system as SQLite sees it, refusing what a read-only folder or a full disk
// refuses: no file can be made (no -wal, no -shm: shared memory is left out of the file
// methods), and an existing file opens read-only or takes no byte. Chosen over chmod,
// which does not stop the root user the tests run as.
class RefusingFileSystem {
public:
    enum class Kind { ReadOnly, Full };

    // The default file system is looked up before this one is registered; afterwards the lookup
    // would find this object's own table.
    explicit RefusingFileSystem(Kind kind) : kind_(kind), real_(sqlite3_vfs_find(nullptr)) {
        // Copying the whole table keeps the real file system's behaviour for every entry not
        // replaced below, and its file size, which SQLite uses to allocate the sqlite3_file handed
        // to Open.
        vfs_ = *real_;
        vfs_.zName = "tw-refusing";
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xDelete = [](sqlite3_vfs*, const char*, int) { return SQLITE_IOERR_DELETE; };
        // The 1 makes it the default, so connections that name no file system go through it. The
        // registration is global to the process and lasts until the destructor.
        sqlite3_vfs_register(&vfs_, 1);
    }
    // SQLite keeps the pointer to vfs_, so it must be unregistered before the object dies. The
    // real one is then made the default again explicitly. Connections opened through this object
    // must be closed by then.
    ~RefusingFileSystem() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }

private:
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* self = static_cast<RefusingFileSystem*>(vfs->pAppData);
        // Only creation is refused: SQLite also passes the CREATE flag for files that exist, and
        // those go on to the real open. The name is null for temporary files.
        if (name && (flags & SQLITE_OPEN_CREATE) && !fs::exists(name)) return SQLITE_CANTOPEN;
        if (self->kind_ == Kind::ReadOnly) {
            // SQLite wants exactly one access mode, so READWRITE and CREATE are cleared before
            // READONLY is set.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        // The real open is handed real_ and not vfs, whose pAppData now points to this object.
        const int rc = self->real_->xOpen(self->real_, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods) return rc;
        // Files share constant method tables, so each distinct table is copied once and the copy
        // is changed. Later files with the same table find it by its original address.
        auto [it, added] = self->methods_.try_emplace(file->pMethods, *file->pMethods);
        if (added) {
            // Version 1 of the file methods ends before the shared-memory calls, so SQLite does
            // not look for them.
            it->second.iVersion = 1;
            if (self->kind_ == Kind::Full) {
                it->second.xWrite = [](sqlite3_file*, const void*, int, sqlite3_int64) {
                    return SQLITE_FULL;
                };
                it->second.xTruncate = [](sqlite3_file*, sqlite3_int64) { return SQLITE_FULL; };
            }
        }
        // The file now points into methods_. Map nodes stay put when others are added, so the
        // pointer holds for as long as this object lives.
        file->pMethods = &it->second;
        return rc;
    }

    Kind kind_;
    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    std::map<const sqlite3_io_methods*, sqlite3_io_methods> methods_;
};

TEST_F(PreferencesFile, AStoreThatCannotBeWrittenShowsItsValuesAndSaysSoOnce) {
    for (const auto kind : {RefusingFileSystem::Kind::ReadOnly, RefusingFileSystem::Kind::Full}) {
        SCOPED_TRACE(kind == RefusingFileSystem::Kind::Full ? "full disk" : "read-only folder");
        {
            Preferences p(path_);
            p.SetInt("completed", 6);
            p.SetString("name", "Ada");
            ASSERT_TRUE(p.Flush());
        }
        // The exact bytes are kept to show later that neither opening nor the failed flushes
        // altered the file.
        const std::string stored = ReadBytes(path_);
        {
            // Declared before the store so that it is destroyed after it: p still closes its file
            // through this object.
            RefusingFileSystem refusing(kind);
            LogCapture cap;
            Preferences p(path_);
            EXPECT_TRUE(p.ReadOnly());
            EXPECT_FALSE(p.RecoveredFromDamage());
            EXPECT_EQ(p.GetInt("completed"), 6);
            EXPECT_EQ(p.GetString("name"), "Ada");
            p.SetInt("completed", 7);
            EXPECT_EQ(p.GetInt("completed"), 7);
            EXPECT_FALSE(p.Flush());
            EXPECT_FALSE(p.Flush());
            // One error covers the opening and both failed flushes; the second Flush returns false
            // without logging again.
            ASSERT_EQ(cap.Count(LogLevel::Error), 1u);
            EXPECT_TRUE(cap.ContainsFragment("Preferences file " + path_ + " cannot be written ("));
            EXPECT_TRUE(cap.ContainsFragment("its values are shown but changes will not be saved"));
        }
        EXPECT_EQ(ReadBytes(path_), stored);
        EXPECT_EQ(Preferences(path_).GetInt("completed"), 6);
        EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));
    }
}

TEST(PreferencesMemory, EmptyPathKeepsValuesPrivateToTheStore) {
    Preferences a;
    a.SetInt("x", 1);
    EXPECT_TRUE(a.Flush());
    EXPECT_EQ(a.GetInt("x"), 1);
    Preferences b;
    EXPECT_FALSE(b.HasKey("x"));
}

// --- Damaged files ------------------------------------------------------------------

struct Damage {
    const char* name;
    // Turns a good store at `path` (holding keys "key<i>") into a damaged file.
    void (*apply)(const std::string& path);
};

// GoogleTest finds this by argument type and prints the name; otherwise it would dump the struct's
// raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// 400 values of 200 bytes are 80000 bytes of text, enough for many pages, so damage in the middle
// of the file hits stored data.
void FillGoodStore(const std::string& path) {
    Preferences p(path);
    for (int i = 0; i < 400; ++i)
        p.SetString("key" + std::to_string(i), std::string(200, 'v'));
    ASSERT_TRUE(p.Flush());
}

const Damage kDamages[] = {
    {"RandomBytes",
     [](const std::string& path) {
         // A fixed seed makes the same bytes on every run.
         std::mt19937 rng(1234);
         std::string bytes(8192, '\0');
         for (char& c : bytes)
             c = static_cast<char>(rng());
         WriteBytes(path, bytes);
     }},
    {"ShortText", [](const std::string& path) { WriteBytes(path, "hello"); }},
    {"TruncatedDatabase",
     [](const std::string& path) {
         FillGoodStore(path);
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"ScribbledPage",
     [](const std::string& path) {
         FillGoodStore(path);
         std::string bytes = ReadBytes(path);
         // Rounds down to the start of the middle page, then goes 100 bytes in: a file of 102400
         // bytes has 25 pages, so page index 12 and offset 12 * 4096 + 100 = 49252.
         const size_t page = 4096, at = (bytes.size() / page / 2) * page + 100;
         ASSERT_GT(bytes.size(), at + 400);
         std::fill(bytes.begin() + at, bytes.begin() + at + 400, '\xff');
         WriteBytes(path, bytes);
     }},
    {"FreeListIntoLivePages",
     // Reads still work; only the integrity check sees that the next write would reuse a
     // page that holds data.
     [](const std::string& path) {
         FillGoodStore(path);
         std::string bytes = ReadBytes(path);
         const char header[] = {0, 0, 0, 2, 0, 0, 0, 1};  // first trunk page 2, one page
         std::copy(header, header + 8, bytes.begin() + 32);
         WriteBytes(path, bytes);
     }},
    {"OtherLayout",
     [](const std::string& path) {
         sqlite3* db = nullptr;
         // This file is sound SQLite with a table of the expected name but another layout, so an
         // integrity check alone would not reject it.
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(
             db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', 'b')",
             nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

class PreferencesDamage : public PreferencesFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(PreferencesDamage, FileIsSetAsideAndAnEmptyStoreIsUsed) {
    GetParam().apply(path_);
    // A failed ASSERT inside apply returns only from that helper, so the test has to stop itself.
    if (HasFatalFailure()) return;
    const std::string original = ReadBytes(path_);
    const std::string setAside = path_ + ".damaged-1";
    {
        LogCapture cap;
        Preferences p(path_);
        EXPECT_TRUE(p.RecoveredFromDamage());
        EXPECT_FALSE(p.HasKey("key0"));
        ASSERT_EQ(cap.Count(LogLevel::Error), 1u);
        const LogLine& line = cap.Lines().back();
        EXPECT_NE(line.text.find("Preferences file " + path_ + " is damaged"), std::string::npos)
            << line.text;
        EXPECT_NE(line.text.find("set aside as " + setAside), std::string::npos) << line.text;

        p.SetInt("fresh", 1);
        EXPECT_TRUE(p.Flush());
    }
    EXPECT_EQ(ReadBytes(setAside), original);

    Preferences again(path_);
    EXPECT_FALSE(again.RecoveredFromDamage());
    EXPECT_EQ(again.GetInt("fresh"), 1);
    EXPECT_EQ(RawQuery(path_, "PRAGMA integrity_check"), "ok");
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, PreferencesDamage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesFile, SetAsideTakesTheFirstFreeNameAndTheLogFile) {
    WriteBytes(path_ + ".damaged-1", "earlier");
    WriteBytes(path_, "not a database at all");
    // A log left beside the replacement database would belong to another file, so it has to move
    // along with the damaged one under the matching name.
    WriteBytes(path_ + "-wal", "log bytes");
    {
        LogCapture cap;
        Preferences p(path_);
        EXPECT_TRUE(p.RecoveredFromDamage());
        EXPECT_TRUE(cap.ContainsFragment("set aside as " + path_ + ".damaged-2"));
    }
    EXPECT_EQ(ReadBytes(path_ + ".damaged-1"), "earlier");
    EXPECT_EQ(ReadBytes(path_ + ".damaged-2"), "not a database at all");
    EXPECT_EQ(ReadBytes(path_ + ".damaged-2-wal"), "log bytes");
    EXPECT_EQ(RawQuery(path_, "PRAGMA integrity_check"), "ok");
}

// --- Crash durability ---------------------------------------------------------------

// A child process writes and flushes in a loop, reporting each index once Flush has
// returned; it is killed at a random moment. Everything it reported must be on disk,
// and each flush must have landed whole or not at all.
TEST_F(PreferencesFile, FlushedWritesSurviveKillingTheProcess) {
    const char* seedText = std::getenv("TW_KILL_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                   : std::random_device()();
    std::cout << "kill seed " << seed << " (rerun with TW_KILL_SEED=" << seed << ")\n";
    RecordProperty("kill_seed", std::to_string(seed));
    SCOPED_TRACE("TW_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);

    constexpr int kRounds = 8;
    std::vector<int> lastReported;  // per round, -1 when nothing was reported
    for (int round = 0; round < kRounds; ++round) {
        // All rounds write to the same file; a prefix per round lets later rounds check the
        // earlier ones again.
        const std::string prefix = "r" + std::to_string(round) + "/";
        const int reportsBeforeKill = std::uniform_int_distribution<int>(0, 150)(rng);
        const int delayUs = std::uniform_int_distribution<int>(0, 2000)(rng);

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Preferences p(path_);
            for (int i = 0; i < 1000000; ++i) {
                p.SetInt(prefix + "k" + std::to_string(i), i);
                p.SetInt(prefix + "last", i);
                // The child leaves by _exit so that it runs neither the test framework's remaining
                // code nor the parent's exit handlers. Codes 3 and 4 tell a failed flush from a
                // failed report in the status printed below.
                if (!p.Flush()) _exit(3);
                // A write this small to a pipe is atomic, so the parent reads whole indexes.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
            _exit(0);
        }
        // While the parent held its own copy of the write end, read would never return 0 and the
        // loop below would not end.
        close(fds[1]);

        int last = -1, reports = 0, value = 0;
        bool killed = false;
        for (;;) {
            // Reading goes on after the kill to drain what is left in the pipe. With a target of
            // 10, reports 0 to 9 trigger the kill; if 10 to 12 arrive during the delay, last ends
            // as 12.
            if (!killed && reports >= reportsBeforeKill) {
                std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
                kill(child, SIGKILL);
                killed = true;
            }
            const ssize_t n = read(fds[0], &value, sizeof value);
            if (n == 0) break;
            ASSERT_EQ(n, static_cast<ssize_t>(sizeof value));
            last = value;
            ++reports;
        }
        close(fds[0]);
        int status = 0;
        // Waits until the child is gone, and its file locks with it, before the database is
        // opened.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;
        lastReported.push_back(last);

        ASSERT_EQ(RawQuery(path_, "PRAGMA integrity_check"), "ok") << "round " << round;
        Preferences p(path_);
        ASSERT_FALSE(p.RecoveredFromDamage());
        for (int r = 0; r <= round; ++r) {
            SCOPED_TRACE("round " + std::to_string(r) + " of " + std::to_string(round));
            const std::string pre = "r" + std::to_string(r) + "/";
            // When nothing was reported this is -1: the loop below checks no key, and the stored
            // index may be -1 or 0.
            const int reported = lastReported[r];
            int missing = 0, firstMissing = -1;
            for (int i = 0; i <= reported; ++i) {
                if (p.GetInt(pre + "k" + std::to_string(i), -1) != i) {
                    if (missing++ == 0) firstMissing = i;
                }
            }
            EXPECT_EQ(missing, 0) << "first missing index " << firstMissing << " of " << reported;
            // The flush in progress at the kill landed whole or not at all.
            const int stored = p.GetInt(pre + "last", -1);
            EXPECT_TRUE(stored == reported || stored == reported + 1)
                << "last " << stored << ", reported " << reported;
            EXPECT_EQ(p.HasKey(pre + "k" + std::to_string(reported + 1)), stored == reported + 1);
        }
    }
}

}  // namespace
}  // namespace tw
