/*
 * Packs asset folders, or entries already in memory, into a zip archive whose entry order and time
 * stamps do not depend on the file system. Folders are first turned into a sorted, checked list of
 * entry names and files; the writing functions then open an archive, add each entry and close it.
 * Functions that can fail put a message in `error` and return false or null, and an archive that
 * could not be completed is discarded.
 */
#include "Bundler.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace twbundler {

namespace {

// 1 January 2000, so archives do not change with the files' dates.
constexpr time_t kFixedTime = 946684800;

// Changes only the ASCII letters, so the bytes of UTF-8 characters pass through and the result
// does not depend on the locale.
std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// These formats are compressed already, so deflating them again would gain next to nothing. The
// comparison is case-sensitive and expects lower-case names, as CollectEntries makes them.
bool Compressed(const std::string& name) {
    for (const char* ext : {".png", ".jpg", ".jpeg", ".ogg"}) {
        const std::string e = ext;
        // The length is tested first because the subtraction is unsigned and would wrap for a name
        // shorter than the extension.
        if (name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
            return true;
    }
    return false;
}

// `why` must be empty on entry, since any text in it counts as a refusal.
bool SafeName(const std::string& name, std::string& why) {
    for (char c : name) {
        // Where char is signed, UTF-8 bytes would be negative and pass for control characters
        // without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') why = "a backslash";
        if (c == ':') why = "a colon";
        if (u < 0x20 || u == 0x7f) why = "a control character";
        if (!why.empty()) return false;
    }
    return true;
}

std::string ZipMessage(zip_t* zip) {
    return zip ? zip_strerror(zip) : "unknown error";
}

// Adds `source` under `name`; the archive takes the source.
bool Add(zip_t* zip, const std::string& name, zip_source_t* source, std::string& error) {
    const zip_int64_t index =
        zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // libzip takes over the source only when the call succeeds, so here it still has to be
        // freed. After this point the archive owns it and it must not be freed again.
        zip_source_free(source);
        error = name + ": " + ZipMessage(zip);
        return false;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    const zip_int32_t method = Compressed(name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(zip, i, method, 9) != 0 ||
        zip_file_set_mtime(zip, i, kFixedTime, 0) != 0) {
        error = name + ": " + ZipMessage(zip);
        return false;
    }
    return true;
}

zip_t* Create(const std::string& output, std::string& error) {
    std::error_code ec;
    const fs::path parent = fs::path(output).parent_path();
    // A failure here is not reported by itself; it shows up when zip_open cannot create the
    // archive.
    if (!parent.empty()) fs::create_directories(parent, ec);
    int code = 0;
    zip_t* zip = zip_open(output.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        // There is no archive to ask for a message, so it is built from the bare code.
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        error = output + ": " + zip_error_strerror(&e);
        zip_error_fini(&e);
    }
    return zip;
}

bool Close(zip_t* zip, const std::string& output, std::string& error) {
    if (zip_close(zip) != 0) {
        // A failed zip_close leaves the archive open. The message belongs to it and has to be read
        // before the discard.
        error = output + ": " + ZipMessage(zip);
        zip_discard(zip);
        return false;
    }
    return true;
}

}  // namespace

bool CollectEntries(const std::string& root, const std::vector<std::string>& folders,
                    std::vector<Entry>& entries, std::string& error) {
    entries.clear();
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(root, ec);
    if (ec || !fs::is_directory(base)) {
        error = root + ": not a folder";
        return false;
    }
    // Sorts the entries by name, whatever order the folders are listed in, and reveals two files
    // that want the same name.
    std::map<std::string, std::string> byName;
    for (const std::string& folder : folders) {
        const fs::path top = fs::weakly_canonical(folder, ec);
        if (ec || !fs::is_directory(top)) {
            error = folder + ": not a folder";
            return false;
        }
        for (auto it = fs::recursive_directory_iterator(top, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const fs::path& path = it->path();
            if (path.filename().string().front() == '.') {
                // Skipping the entry alone would still descend into a hidden folder.
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file()) continue;
            const fs::path relative = path.lexically_relative(base);
            const std::string rel = relative.generic_string();
            // The slash matters: "../x" lies outside, while a folder named "..x" does not.
            if (relative.empty() || rel == ".." || rel.rfind("../", 0) == 0) {
                error = path.string() + ": lies outside the root " + root;
                return false;
            }
            // With root "data", the file "data/UI/A.png" becomes "assets/ui/a.png".
            const std::string name = "assets/" + Lower(rel);
            std::string why;
            if (!SafeName(name, why)) {
                error =
                    path.string() + ": its name has " + why + ", which no bundle entry may hold";
                return false;
            }
            auto [at, added] = byName.emplace(name, path.string());
            // The same file met twice through overlapping folders is fine; "Icon.png" beside
            // "icon.png" is an error.
            if (!added && at->second != path.string()) {
                error = path.string() + " and " + at->second + " both become the entry " + name;
                return false;
            }
        }
        // An iteration error ends the loop above like a normal end, so it has to be told apart
        // here.
        if (ec) {
            error = folder + ": " + ec.message();
            return false;
        }
    }
    // Filled only after every folder has passed, so a failure leaves `entries` empty.
    for (auto& [name, file] : byName)
        entries.push_back({name, file});
    return true;
}

bool WriteBundle(const std::string& output, const std::vector<Entry>& entries, std::string& error) {
    zip_t* zip = Create(output, error);
    if (!zip) return false;
    for (const Entry& entry : entries) {
        // Start 0 and length -1 mean the whole file. It is read when the archive is closed, so it
        // must stay in place until then.
        zip_source_t* source = zip_source_file(zip, entry.file.c_str(), 0, -1);
        if (!source) {
            error = entry.file + ": " + ZipMessage(zip);
            zip_discard(zip);
            return false;
        }
        if (!Add(zip, entry.name, source, error)) {
            zip_discard(zip);
            return false;
        }
    }
    return Close(zip, output, error);
}

bool WriteBundleFromMemory(const std::string& output,
                           const std::vector<std::pair<std::string, std::string>>& entries,
                           std::string& error) {
    zip_t* zip = Create(output, error);
    if (!zip) return false;
    for (const auto& [name, bytes] : entries) {
        // The archive reads the bytes when it is closed; `entries` outlives that.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        if (!source || !Add(zip, name, source, error)) {
            // Add has set its own message; only a source that was never made needs one here.
            if (!source) error = name + ": " + ZipMessage(zip);
            zip_discard(zip);
            return false;
        }
    }
    return Close(zip, output, error);
}

bool PackFolders(const std::string& root, const std::vector<std::string>& folders,
                 const std::string& output, std::string& error) {
    std::vector<Entry> entries;
    // If collecting fails, the output is never opened, so an existing bundle stays as it was.
    return CollectEntries(root, folders, entries, error) && WriteBundle(output, entries, error);
}

}  // namespace twbundler
