#pragma once
// Packs folders of the project's assets into an asset bundle: a zip archive whose entry
// names are the files' project paths, lower-cased, with their extensions
// ("assets/resources/sounds/a.ogg" for <root>/Resources/Sounds/a.ogg). Entries are
// written in name order with a fixed date, so the same files give the same archive.
// Pictures and sounds (already compressed) are stored, everything else deflated.
// Hidden files (".keep") are left out. Refused, with a message naming the file: a file
// outside the root, a name that would not be a safe entry name (a backslash, a colon, a
// control character), and two files whose names differ only in case.

#include <string>
#include <utility>
#include <vector>

namespace twbundler {

struct Entry {
    std::string name;  // the entry name
    std::string file;  // the file it is read from
};

// The entries for `folders` (each inside `root`), in name order.
bool CollectEntries(const std::string& root, const std::vector<std::string>& folders,
                    std::vector<Entry>& entries, std::string& error);
// Writes the archive at `output` (replacing it) from files on disk.
bool WriteBundle(const std::string& output, const std::vector<Entry>& entries, std::string& error);
// The same from bytes in memory: (entry name, content) pairs, written in the given order.
bool WriteBundleFromMemory(const std::string& output,
                           const std::vector<std::pair<std::string, std::string>>& entries,
                           std::string& error);
// CollectEntries, then WriteBundle.
bool PackFolders(const std::string& root, const std::vector<std::string>& folders,
                 const std::string& output, std::string& error);

}  // namespace twbundler
