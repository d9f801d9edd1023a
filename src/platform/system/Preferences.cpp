#include "platform/system/Preferences.h"

#include <sqlite3.h>

#include <cassert>
#include <climits>
#include <filesystem>
#include <limits>

#include "platform/core/Log.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Stored next to each value so that a value always reads back as the type it was set as.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// Long enough for a second game instance to finish its flush, short enough not to stall a
// frame noticeably when the file is held for longer.
constexpr int kBusyTimeoutMs = 250;

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc_ == SQLITE_OK; }
    int PrepareResult() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int BindText(sqlite3_stmt* st, int index, std::string_view text) {
    assert(text.size() <= static_cast<size_t>(INT_MAX));
    return sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Binds the kind (?2) and the value (?3).
int BindValue(sqlite3_stmt* st, const std::variant<int, float, std::string>& value) {
    if (const int* i = std::get_if<int>(&value)) {
        const int rc = sqlite3_bind_int(st, 2, kInt);
        return rc == SQLITE_OK ? sqlite3_bind_int(st, 3, *i) : rc;
    }
    if (const float* f = std::get_if<float>(&value)) {
        const int rc = sqlite3_bind_int(st, 2, kFloat);
        return rc == SQLITE_OK ? sqlite3_bind_double(st, 3, *f) : rc;  // NaN is stored as NULL
    }
    const int rc = sqlite3_bind_int(st, 2, kString);
    return rc == SQLITE_OK ? BindText(st, 3, std::get<std::string>(value)) : rc;
}

std::string ColumnText(sqlite3_stmt* st, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, column)))
                : std::string();
}

}  // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)) {
    Open();
}

Preferences::~Preferences() {
    CloseDb();
}

void Preferences::Open() {
    if (path_.empty()) return;
    std::error_code ec;
    const fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // open reports what matters

    std::string problem;
    OpenStatus status = OpenFile(problem);
    if (status == OpenStatus::Damaged) {
        std::string setAsideAs;
        if (!SetAside(setAsideAs, problem)) return;
        recovered_ = true;
        values_.clear();
        Log::Error("Preferences file " + path_ + " is damaged (" + problem +
                   "); it was set aside as " + setAsideAs + " and an empty store is used");
        status = OpenFile(problem);
    }
    if (status == OpenStatus::Ok && sqlite3_db_readonly(db_, "main") == 1) {
        status = OpenStatus::Failed;
        problem = "the file is read-only";
    }
    if (status != OpenStatus::Ok) {
        CloseDb();
        // A read-only folder or a full disk still lets the child's progress be shown.
        std::string readProblem;
        if (status == OpenStatus::Failed && LoadReadOnly(readProblem)) {
            readOnly_ = true;
            Log::Error("Preferences file " + path_ + " cannot be written (" + problem +
                       "); its values are shown but changes will not be saved");
            return;
        }
        Log::Error("Preferences file " + path_ + " could not be opened (" + problem +
                   "); changes will not be saved");
    }
}

bool Preferences::LoadReadOnly(std::string& problem) {
    // The plain read-only open reads a log left by a crash; where the -shm file cannot be
    // made (a read-only folder), only an immutable open reads the file at all.
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        std::string uri = "file:";
        for (const char c : path_) {
            if (c == '?' || c == '#' || c == '%') {
                static constexpr char kHex[] = "0123456789abcdef";
                uri += '%';
                uri += kHex[static_cast<unsigned char>(c) >> 4];
                uri += kHex[static_cast<unsigned char>(c) & 15];
            } else {
                uri += c;
            }
        }
        uri += query;
        const int rc =
            sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        const bool loaded = rc == SQLITE_OK && LoadAll(problem) == OpenStatus::Ok;
        CloseDb();
        if (loaded) return true;
    }
    return false;
}

Preferences::OpenStatus Preferences::OpenFile(std::string& problem) {
    auto fail = [&](int rc) {
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
    };

    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Checked before anything writes to the file, so a damaged file is set aside as found.
    // The store is small; the full check costs little more than the quick one.
    {
        Statement check(db_, "PRAGMA integrity_check(1)");
        rc = check.PrepareResult();
        if (rc == SQLITE_OK) rc = sqlite3_step(check.Get());
        if (rc == SQLITE_ROW) {
            std::string verdict = ColumnText(check.Get(), 0);
            if (verdict != "ok") {
                problem = verdict;
                return OpenStatus::Damaged;
            }
        } else {
            return fail(rc);
        }
    }

    // Read before anything writes, so a file laid out by someone else is set aside as found.
    if (OpenStatus s = LoadAll(problem); s != OpenStatus::Ok) return s;

    // WAL: a commit is one append to the log. synchronous=NORMAL syncs the log only at
    // checkpoints, so a flushed write is in the operating system's hands when Flush returns
    // and survives a crash or kill of the process; only a power cut or kernel crash can
    // lose the last few flushes (never corrupting the file). FULL adds an fsync to every
    // Flush: 5-8x slower in bench/PreferencesBench.cpp (about 0.2 ms against 0.03 ms on
    // the development machine), and the fsync is the part that grows on slow storage.
    {
        Statement mode(db_, "PRAGMA journal_mode=WAL");
        rc = mode.PrepareResult();
        if (rc == SQLITE_OK) rc = sqlite3_step(mode.Get());
        if (rc != SQLITE_ROW) return fail(rc);
        if (ColumnText(mode.Get(), 0) != "wal") {
            Log::Warning("Preferences file " + path_ +
                         " cannot use write-ahead logging; flushes will be slower");
        }
    }
    if ((rc = Exec(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    rc = Exec(db_,
              "CREATE TABLE IF NOT EXISTS prefs("
              "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
    if (rc != SQLITE_OK) return fail(rc);
    // Kept for the life of the connection: every Flush runs them.
    rc =
        sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1,
                                SQLITE_PREPARE_PERSISTENT, &remove_, nullptr);
    }
    return rc == SQLITE_OK ? OpenStatus::Ok : fail(rc);
}

Preferences::OpenStatus Preferences::LoadAll(std::string& problem) {
    Statement select(db_, "SELECT key, kind, value FROM prefs");
    if (!select.Ok()) {
        const int rc = select.PrepareResult();
        problem = sqlite3_errmsg(db_);
        if ((rc & 0xff) != SQLITE_ERROR) {
            return IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
        }
        // No table yet is a new store; a table of that name with other columns is
        // someone else's database.
        Statement named(db_, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'");
        const int found = named.Ok() ? sqlite3_step(named.Get()) : named.PrepareResult();
        if (found == SQLITE_DONE) return OpenStatus::Ok;
        if (found == SQLITE_ROW) problem = "not a preferences database: " + problem;
        return found == SQLITE_ROW || IsDamage(found) ? OpenStatus::Damaged : OpenStatus::Failed;
    }
    sqlite3_stmt* st = select.Get();
    // Filled aside and kept only when the whole table was read: a failing read leaves the
    // values already shown as they were.
    decltype(values_) read;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = ColumnText(st, 0);
        const int kind = sqlite3_column_int(st, 1);
        const int type = sqlite3_column_type(st, 2);
        std::optional<Value> value;
        if (kind == kInt && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v >= INT_MIN && v <= INT_MAX) value = static_cast<int>(v);
        } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            value = static_cast<float>(sqlite3_column_double(st, 2));
        } else if (kind == kFloat && type == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
        } else if (kind == kString && type == SQLITE_TEXT) {
            value = ColumnText(st, 2);
        }
        if (value) {
            read.emplace(std::move(key), std::move(*value));
        } else {
            // Left on disk untouched: it only goes when the key is set or deleted.
            Log::Warning("Preferences file " + path_ + ": the value of key '" + key +
                         "' is unreadable and is ignored");
        }
    }
    if (rc != SQLITE_DONE) {
        problem = sqlite3_errmsg(db_);
        return IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
    }
    values_ = std::move(read);
    return OpenStatus::Ok;
}

bool Preferences::SetAside(std::string& setAsideAs, const std::string& problem) {
    // The file goes away exactly as found: no checkpoint folds the log into it.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseDb();

    static constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string candidate = path_ + ".damaged-" + std::to_string(n);
        bool taken = fs::exists(fs::symlink_status(candidate, ec));
        for (const char* sidecar : kSidecars) {
            taken = taken || fs::exists(fs::symlink_status(candidate + sidecar, ec));
        }
        if (!taken) {
            setAsideAs = std::move(candidate);
            break;
        }
    }
    fs::rename(path_, setAsideAs, ec);
    if (ec) {
        Log::Error("Preferences file " + path_ + " is damaged (" + problem +
                   ") and could not be set aside (" + ec.message() +
                   "); changes will not be saved");
        return false;
    }
    for (const char* sidecar : kSidecars) {
        const std::string from = path_ + sidecar;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, setAsideAs + sidecar, ec);
        // A log left behind would be replayed into the new, empty file.
        if (ec && !fs::remove(from, ec)) {
            Log::Error("Preferences file " + path_ + ": could not move or remove " + from);
        }
    }
    return true;
}

void Preferences::CloseDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::SetInt(std::string_view key, int value) {
    SetValue(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    SetValue(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    SetValue(key, std::string(value));
}

void Preferences::SetValue(std::string_view key, Value v) {
    if (auto it = pending_.find(key); it != pending_.end()) {
        it->second = v;
    } else {
        pending_.emplace(std::string(key), v);
    }
    if (auto it = values_.find(key); it != values_.end()) {
        it->second = std::move(v);
    } else {
        values_.emplace(std::string(key), std::move(v));
    }
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;  // memory mirrors the file: nothing to delete there either
    values_.erase(it);
    if (auto p = pending_.find(key); p != pending_.end()) {
        p->second.reset();
    } else {
        pending_.emplace(std::string(key), std::nullopt);
    }
}

void Preferences::DeleteAll() {
    values_.clear();
    pending_.clear();
    pendingDeleteAll_ = true;
}

bool Preferences::Flush() {
    if (pending_.empty() && !pendingDeleteAll_) return true;
    if (path_.empty()) {
        pending_.clear();
        pendingDeleteAll_ = false;
        return true;
    }
    if (readOnly_) return false;  // said once when the store was opened
    if (!db_) {
        Log::Error("Preferences not saved: " + path_ + " is not open");
        return false;
    }

    auto refuse = [&](sqlite3_stmt* failed = nullptr) {
        const std::string why = sqlite3_errmsg(db_);
        if (failed) sqlite3_reset(failed);
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        Log::Error("Preferences not saved to " + path_ + ": " + why);
        return false;
    };

    if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return refuse();
    if (pendingDeleteAll_ && Exec(db_, "DELETE FROM prefs") != SQLITE_OK) return refuse();
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* st = value ? upsert_ : remove_;
        int rc = BindText(st, 1, key);
        if (rc == SQLITE_OK && value) rc = BindValue(st, *value);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) return refuse(st);
        sqlite3_reset(st);
    }
    if (Exec(db_, "COMMIT") != SQLITE_OK) return refuse();
    pending_.clear();
    pendingDeleteAll_ = false;
    return true;
}

}  // namespace tw
