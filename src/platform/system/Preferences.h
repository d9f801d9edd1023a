#pragma once
// The preferences store: int, float and string values by key, backed by SQLite.
//
// Reads come from memory. Set* changes memory and marks the key; Flush() writes every
// marked change in one transaction, and a flushed write survives a crash of the
// process. Destroying the store does not flush: unflushed changes are dropped, so the
// owner flushes at quit. A store opened on a damaged database file (not a database,
// failing the integrity check, or not laid out as a preferences store) sets the file and
// its -wal/-shm/-journal companions aside (renamed to "<file>.damaged-<n>", first free n
// from 1, logged as an error) and starts empty. A file that can be read but not written
// (a read-only folder or file, a full disk) is read once read-only: its values show, one
// error says that changes will not be saved, and Flush() returns false without logging
// again (ReadOnly()). A file that cannot be opened for another reason is left alone: the
// store runs from memory, logs, and Flush() returns false. An empty path keeps the store in
// memory only (tests); no file is made.
//
// Costs: Get* is a hash lookup; Flush is one SQLite transaction (see docs/benchmarks.md).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

class Preferences {
public:
    // Opens (or creates) the store at `path`; "" for memory only.
    explicit Preferences(std::string path = {});
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // A key stored with another type reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes pending changes; returns false (and logs) when the database refused them,
    // in which case they stay pending.
    bool Flush();

    const std::string& Path() const { return path_; }
    // True when opening found a damaged file and set it aside.
    bool RecoveredFromDamage() const { return recovered_; }
    // True when the file could be read but not written: changes stay in memory.
    bool ReadOnly() const { return readOnly_; }

private:
    using Value = std::variant<int, float, std::string>;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    enum class OpenStatus { Ok, Damaged, Failed };
    void Open();
    OpenStatus OpenFile(std::string& problem);
    OpenStatus LoadAll(std::string& problem);
    bool LoadReadOnly(std::string& problem);
    bool SetAside(std::string& setAsideAs, const std::string& problem);
    void CloseDb();
    void SetValue(std::string_view key, Value v);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    bool recovered_ = false;
    bool readOnly_ = false;
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
    // Keys changed since the last flush; none = deleted.
    std::unordered_map<std::string, std::optional<Value>, Hash, std::equal_to<>> pending_;
    bool pendingDeleteAll_ = false;
};

}  // namespace tw
