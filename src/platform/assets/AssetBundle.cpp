/*
 * Opens zip archives as bundles and turns their entries into assets on request. Both openers build
 * an Archive and pass it to Finish, which checks the whole directory and fills the name-to-index
 * map that Contains and ReadEntry search later. LoadAsset picks a registered kind by type and
 * suffix; Decode then unpacks the entry for that kind's decoder, or goes back through LoadAsset
 * for the container and picks a part of it. New assets go to the current asset store, while taken_
 * keeps weak anchors so that a repeated request finds the living one. Unload drops the archive,
 * after which reads and loads fail on the null archive_.
 */
#include "platform/assets/AssetBundle.h"

#include <zip.h>

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"

namespace fs = std::filesystem;

namespace tw {

TW_REGISTER_TYPE(AssetBundle) {}

// Owns the zip handle together with the bytes it may read from. The destructor body runs before
// the members go, so the handle is closed while memory still exists. Copying is deleted because
// two owners would discard one handle twice.
struct AssetBundle::Archive {
    zip_t* zip = nullptr;
    std::vector<uint8_t> memory;  // the archive itself when opened from memory
    uint64_t size = 0;            // bytes in the archive file

    Archive() = default;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive() {
        if (zip) zip_discard(zip);
    }
};

namespace {

// Whole kinds first, then the kinds that are parts of them, so an entry asked for as any
// asset is its container (a texture), not one of its parts.
std::vector<size_t> KindOrder() {
    const auto& kinds = AssetStore::RegisteredKinds();
    // Each pass keeps registration order: if kind 1 is part of kind 0 and kinds 0 and 2 are whole,
    // the result is 0, 2, 1.
    std::vector<size_t> order;
    for (size_t k = 0; k < kinds.size(); ++k)
        if (!kinds[k].partOf) order.push_back(k);
    for (size_t k = 0; k < kinds.size(); ++k)
        if (kinds[k].partOf) order.push_back(k);
    return order;
}

constexpr std::string_view kMetaSuffix = ".meta";
// Deflate cannot unpack more than about 1032 bytes from one packed byte.
constexpr uint64_t kDeflateRatio = 1032;

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The suffix of `kind` that `name` ends with, or none.
std::string_view SuffixOf(std::string_view name, size_t kind) {
    for (std::string_view suffix : AssetStore::RegisteredKinds()[kind].suffixes) {
        if (EndsWith(name, suffix)) return suffix;
    }
    // Callers test for this empty view to learn that the entry cannot be of that kind.
    return {};
}

// File name without the kind's suffix: "assets/resources/sounds/a.ogg" -> "a".
std::string StemOf(std::string_view name, std::string_view suffix) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is taken.
    std::string_view file = name.substr(name.rfind('/') + 1);
    return std::string(file.substr(0, file.size() - std::min(suffix.size(), file.size())));
}

// An anchor that can still be locked may have no object any more, hence the second test. The cast
// relies on taken_ holding anchors of assets alone.
Asset* AliveAsset(const std::weak_ptr<detail::Anchor>& weak) {
    std::shared_ptr<detail::Anchor> anchor = weak.lock();
    return anchor && anchor->object ? static_cast<Asset*>(anchor->object) : nullptr;
}

std::string ZipError(zip_error_t* error) {
    return zip_error_strerror(error);
}

std::string ZipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied before zip_error_fini, which releases the text that zip_error_strerror returned.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Needed for adding and destroying assets. Open and OpenMemory do not come here, so a bundle can
// be opened and its entries read without a store.
AssetStore& Store() {
    AssetStore* store = AssetStore::Current();
    assert(store && "asset bundles need a running engine (its asset store)");
    return *store;
}

// Names relative to the streaming-assets folder when `path` lies inside it.
std::string BundleNameOf(const std::string& path) {
    std::error_code ec;
    // Both paths are brought to canonical form, since lexically_relative compares text and would
    // be misled by links or dot parts.
    fs::path file = fs::weakly_canonical(path, ec);
    if (ec) file = fs::path(path);
    if (AssetStore* store = AssetStore::Current()) {
        const std::string streaming = store->StreamingAssetsPath();
        if (!streaming.empty()) {
            fs::path root = fs::weakly_canonical(streaming, ec);
            if (!ec) {
                // With root /app/data, the file /app/data/pages/menu gives "pages/menu".
                // /app/other/menu gives "../other/menu" and falls through to the bare file name
                // "menu". An empty result means the paths have no common root.
                fs::path rel = file.lexically_relative(root);
                std::string text = rel.generic_string();
                if (!rel.empty() && text != "." && text.rfind("..", 0) != 0) return text;
            }
        }
    }
    return file.filename().string();
}

}  // namespace

// Defaulted here and not in the header because destroying the unique_ptr needs the complete
// Archive type.
AssetBundle::AssetBundle() = default;
AssetBundle::~AssetBundle() = default;

// Sets why on refusal and leaves it alone otherwise; its wording continues the phrase "its name
// has" in Finish.
bool AssetBundle::IsSafeEntryName(std::string_view name, std::string& why) {
    if (name.empty()) {
        why = "an empty name";
        return false;
    }
    if (name.front() == '/') {
        why = "an absolute path";
        return false;
    }
    for (char c : name) {
        // Plain char may be signed; without the cast, bytes from 0x80 up (UTF-8 letters) would be
        // negative and count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            why = "a backslash";
            return false;
        }
        if (c == ':') {
            why = "a colon (a drive letter or stream name)";
            return false;
        }
        if (u < 0x20 || u == 0x7f) {
            why = "a control character";
            return false;
        }
    }
    // A folder entry ends with one slash; every part before it must be a real name.
    std::string_view rest = EndsWith(name, "/") ? name.substr(0, name.size() - 1) : name;
    size_t start = 0;
    // "a/b/" was trimmed to "a/b" and passes. "a//" was trimmed to "a/", whose last part is empty,
    // so it is refused, as is "a//b" at its middle part.
    while (true) {
        size_t slash = rest.find('/', start);
        std::string_view part = rest.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) {
            why = "an empty path part";
            return false;
        }
        if (part == "." || part == "..") {
            why = "a \"" + std::string(part) + "\" part";
            return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::unique_ptr<AssetBundle> AssetBundle::Open(const std::string& path, std::string& error) {
    error.clear();
    std::error_code ec;
    // A folder, a missing path and a failed query all give false here, so they share one message.
    if (!fs::is_regular_file(path, ec)) {
        error = path + ": no such bundle file";
        return nullptr;
    }
    auto archive = std::make_unique<Archive>();
    // Finish holds the packed size declared by each entry against this number.
    archive->size = fs::file_size(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return nullptr;
    }
    int code = 0;
    // The consistency checks make libzip compare the central directory with the local
    // headers, so a truncated or spliced archive fails here and not at some later read.
    archive->zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive->zip) {
        error = path + ": not a readable zip archive (" + ZipError(code) + ")";
        return nullptr;
    }
    auto bundle = Finish(std::move(archive), BundleNameOf(path), error);
    // Finish knows the entry but not the path, so its reason gets the path in front.
    if (!bundle) error = path + ": " + error;
    return bundle;
}

std::unique_ptr<AssetBundle> AssetBundle::OpenMemory(std::vector<uint8_t> bytes, std::string name,
                                                     std::string& error) {
    error.clear();
    auto archive = std::make_unique<Archive>();
    // The bytes must reach their final home before the source is made: the source only points at
    // this buffer (the 0 tells libzip not to free it) and reads from it as long as the archive is
    // open.
    archive->memory = std::move(bytes);
    archive->size = archive->memory.size();
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* source =
        zip_source_buffer_create(archive->memory.data(), archive->memory.size(), 0, &zerr);
    if (source) {
        archive->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
        // zip_open_from_source takes over the source only when it succeeds; after a failure it is
        // still ours to free.
        if (!archive->zip) zip_source_free(source);
    }
    if (!archive->zip) {
        error = name + ": not a readable zip archive (" + ZipError(&zerr) + ")";
        zip_error_fini(&zerr);
        return nullptr;
    }
    zip_error_fini(&zerr);
    auto bundle = Finish(std::move(archive), name, error);
    if (!bundle) error = name + ": " + error;
    return bundle;
}

// Takes over the archive and builds the bundle around it. An early return destroys both, which
// closes the zip, so no half-checked bundle gets out.
std::unique_ptr<AssetBundle> AssetBundle::Finish(std::unique_ptr<Archive> archive, std::string name,
                                                 std::string& error) {
    auto bundle = std::make_unique<AssetBundle>();
    bundle->SetName(std::move(name));
    // libzip can treat zero-length input as an archive without entries, so emptiness is tested
    // separately for both openers.
    if (archive->size == 0) {
        error = "not a readable zip archive (the file is empty)";
        return nullptr;
    }
    zip_t* zip = archive->zip;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0) {
        error = "cannot read the archive's directory";
        return nullptr;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Raw names: checked as stored, not converted from another character set.
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !st.name) {
            error = "entry " + std::to_string(i) + ": " + zip_strerror(zip);
            return nullptr;
        }
        const std::string entry = st.name;
        std::string why;
        if (!IsSafeEntryName(entry, why)) {
            error = "entry \"" + entry + "\" is refused: its name has " + why;
            return nullptr;
        }
        // Folders carry no data; their names were still checked above, since an
        // extracting tool would create them.
        if (EndsWith(entry, "/")) continue;
        const std::string what = "entry \"" + entry + "\"";
        // Refused now rather than when read: a bundle either opens whole or not at all.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            error = what + " is encrypted";
            return nullptr;
        }
        // libzip marks in valid which fields it filled in; the sizes and the method are used
        // below, so all three must be present.
        if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE) ||
            !(st.valid & ZIP_STAT_COMP_METHOD)) {
            error = what + " does not declare its size";
            return nullptr;
        }
        // The second argument 0 asks about unpacking, not packing.
        if (!zip_compression_method_supported(st.comp_method, 0)) {
            error = what + " is packed with method " + std::to_string(st.comp_method) +
                    ", which this build cannot unpack";
            return nullptr;
        }
        // The declared sizes decide the buffers ReadEntry makes, so they are held to what
        // the archive can really contain before anything is allocated.
        if (st.comp_size > archive->size) {
            error = what + " declares " + std::to_string(st.comp_size) +
                    " packed bytes in an archive of " + std::to_string(archive->size);
            return nullptr;
        }
        const bool stored = st.comp_method == ZIP_CM_STORE;
        const bool deflated = st.comp_method == ZIP_CM_DEFLATE;
        // A stored entry must have equal sizes. A deflated one of 10 packed bytes may declare at
        // most 10 * 1032 + 64 = 10384. Other methods are held to kMaxEntryBytes alone. The packed
        // size was limited just above, which also keeps the product small.
        if (st.size > kMaxEntryBytes || (stored && st.size != st.comp_size) ||
            (deflated && st.size > st.comp_size * kDeflateRatio + 64)) {
            error = what + " declares " + std::to_string(st.size) + " bytes from " +
                    std::to_string(st.comp_size) + " packed ones, more than it can hold";
            return nullptr;
        }
        // Two entries of one name would make which one loads depend on the packer.
        if (!bundle->entries_.emplace(entry, static_cast<uint64_t>(i)).second) {
            error = what + " appears twice";
            return nullptr;
        }
        // A meta text belongs to its picture; listing it would offer it as an asset.
        if (!EndsWith(entry, kMetaSuffix)) bundle->names_.push_back(entry);
    }
    // Set last, so IsOpen is true only for a bundle whose entries all passed.
    bundle->archive_ = std::move(archive);
    return bundle;
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path, std::string& error) {
    std::unique_ptr<AssetBundle> bundle = Open(path, error);
    if (!bundle) return nullptr;
    // The store becomes the owner; callers get a plain pointer.
    return Store().Add(std::move(bundle));
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
    std::string error;
    AssetBundle* bundle = LoadFromFile(path, error);
    if (!bundle) Log::Error("AssetBundle: " + error);
    return bundle;
}

// A ".meta" entry is in entries_ but is denied here, which keeps LoadAsset from taking it, while
// ReadEntry looks in entries_ directly and can still read it.
bool AssetBundle::Contains(std::string_view name) const {
    return !EndsWith(name, kMetaSuffix) && entries_.find(name) != entries_.end();
}

std::string AssetBundle::Label(std::string_view entry) const {
    return GetName() + ":" + std::string(entry);
}

// On failure bytes is left empty: the data is collected in a local string and moved out only after
// the length and checksum tests.
bool AssetBundle::ReadEntry(std::string_view name, std::string& bytes, std::string& error) const {
    bytes.clear();
    if (!archive_) {
        error = "bundle " + GetName() + " is unloaded";
        return false;
    }
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        error = Label(name) + ": no such entry";
        return false;
    }
    zip_t* zip = archive_->zip;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, it->second, ZIP_FL_ENC_RAW, &st) != 0) {
        error = Label(name) + ": " + zip_strerror(zip);
        return false;
    }
    zip_file_t* file = zip_fopen_index(zip, it->second, 0);
    if (!file) {
        error = Label(name) + ": cannot be opened (" + zip_strerror(zip) + ")";
        return false;
    }
    // Finish bounded this size when the bundle was opened.
    std::string data(static_cast<size_t>(st.size), '\0');
    uint64_t done = 0;
    bool ok = true;
    // One zip_fread may deliver less than asked for, so reading goes on until the declared size is
    // reached. A return of 0 is an early end, reported below.
    while (done < st.size) {
        zip_int64_t n = zip_fread(file, data.data() + done, st.size - done);
        if (n < 0) {
            error = Label(name) + ": damaged (" + zip_file_strerror(file) + ")";
            ok = false;
            break;
        }
        if (n == 0) break;
        done += static_cast<uint64_t>(n);
    }
    if (ok && done != st.size) {
        error = Label(name) + ": ends after " + std::to_string(done) + " of its " +
                std::to_string(st.size) + " bytes";
        ok = false;
    }
    if (ok) {
        // Reading on to the end makes the archive check the entry's checksum.
        char extra;
        // For an entry of 0 bytes the loop above never runs, and this is its only read.
        zip_int64_t n = zip_fread(file, &extra, 1);
        if (n < 0) {
            error = Label(name) + ": damaged (" + zip_file_strerror(file) + ")";
            ok = false;
        } else if (n > 0) {
            error = Label(name) + ": holds more than the " + std::to_string(st.size) +
                    " bytes it declares";
            ok = false;
        }
    }
    zip_fclose(file);
    if (ok) bytes = std::move(data);
    return ok;
}

Asset* AssetBundle::LoadAsset(std::string_view name, const TypeInfo& type) {
    std::string error;
    Asset* asset = LoadAsset(name, type, error);
    // An empty error means there is no such entry or it cannot be this type; that is an ordinary
    // answer and is not logged.
    if (!asset && !error.empty()) Log::Error("AssetBundle: " + error, this);
    return asset;
}

// Takes the first kind that fits both type and suffix and looks no further. An asset already taken
// from the entry is returned while it lives; otherwise it is decoded and remembered.
Asset* AssetBundle::LoadAsset(std::string_view name, const TypeInfo& type, std::string& error) {
    error.clear();
    if (!archive_) {
        error = "bundle " + GetName() + " is unloaded";
        return nullptr;
    }
    if (!Contains(name)) return nullptr;
    const std::string entry(name);
    for (size_t kind : KindOrder()) {
        const TypeInfo& produced = *AssetStore::RegisteredKinds()[kind].type;
        // Either direction may fit: the caller may ask for a base (any Asset), or for a type
        // derived from what the kind declares. In the second case only the finished asset can
        // tell, so its real type is tested before returning.
        if (!produced.IsA(type) && !type.IsA(produced)) continue;
        if (SuffixOf(entry, kind).empty()) continue;
        Asset* asset = nullptr;
        const std::string key = std::to_string(kind) + ":" + entry;
        if (auto it = taken_.find(key); it != taken_.end()) asset = AliveAsset(it->second);
        if (!asset) {
            asset = Decode(kind, entry, error);
            // Nothing is remembered after a failure, so the next request tries again.
            if (!asset) return nullptr;
            // Assignment, not insertion, since the key may still hold the anchor of an asset that
            // has died.
            taken_[key] = asset->GetAnchor();
        }
        return asset->GetType().IsA(type) ? asset : nullptr;
    }
    return nullptr;
}

Asset* AssetBundle::Decode(size_t kindIndex, const std::string& entry, std::string& error) {
    const ResourceKind& kind = AssetStore::RegisteredKinds()[kindIndex];
    if (kind.partOf) {
        // Going through LoadAsset lets a part share the container already taken, so asking for a
        // texture and then its sprite decodes the picture once while the texture lives.
        Asset* container = LoadAsset(entry, *kind.partOf, error);
        return container ? kind.pickPart(container, error) : nullptr;
    }
    std::string bytes;
    if (!ReadEntry(entry, bytes, error)) return nullptr;
    ResourceSource source;
    source.name = Label(entry);
    source.resourceName = source.name;
    source.stem = StemOf(entry, SuffixOf(entry, kindIndex));
    // For "a.png" and ".meta" this reads "a.png.meta". An absent companion gives false with the
    // reason untouched, a damaged one false with a reason.
    source.readCompanion = [this, &entry](std::string_view suffix, std::string& out,
                                          std::string& why) {
        const std::string companion = entry + std::string(suffix);
        return entries_.count(companion) && ReadEntry(companion, out, why);
    };
    source.loadAs = [this, &entry](const TypeInfo& type, std::string& why) {
        return LoadAsset(entry, type, why);
    };
    // Unlike the two callbacks above, which borrow this and entry and are valid only during the
    // decode call, this one holds a handle and its own copy of the name, so it can be kept. IsOpen
    // covers the time between Unload and the bundle's actual destruction.
    source.reread = [bundle = Ref<AssetBundle>(this), name = entry](std::string& out,
                                                                    std::string& why) {
        if (bundle && bundle->IsOpen()) return bundle->ReadEntry(name, out, why);
        why = name + ": its bundle is closed";
        return false;
    };
    std::unique_ptr<Asset> asset = kind.decode(std::move(bytes), source, error);
    if (!asset) {
        // A failure without a reason would look like a missing entry to LoadAsset and go unlogged.
        if (error.empty()) error = source.name + ": cannot be read";
        return nullptr;
    }
    // A name given by the decoder wins over the file name.
    if (asset->GetName().empty()) asset->SetName(source.stem);
    return Store().Add(std::move(asset));
}

std::vector<Asset*> AssetBundle::LoadAssetWithSubAssets(std::string_view name,
                                                        const TypeInfo& type) {
    std::vector<Asset*> out;
    Asset* main = LoadAsset(name, type);
    if (main) out.push_back(main);
    // Parts come with their container, whatever kind was asked for.
    const auto& kinds = AssetStore::RegisteredKinds();
    for (size_t k = 0; k < kinds.size(); ++k) {
        if (!kinds[k].partOf || SuffixOf(name, k).empty()) continue;
        Asset* container = LoadAsset(name, *kinds[k].partOf);
        if (!container) continue;
        for (Asset* part : container->GetSubAssets()) {
            // The main asset may itself be one of the parts, as when sprites are asked for, so it
            // must not be added twice.
            if (part->GetType().IsA(type) && std::find(out.begin(), out.end(), part) == out.end())
                out.push_back(part);
        }
    }
    return out;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!archive_) return;
    // Dropped first, so that from here on IsOpen is false and a kept reread callback reports a
    // closed bundle.
    archive_.reset();
    if (unloadAllLoadedObjects) {
        for (auto& [key, weak] : taken_) {
            Asset* asset = AliveAsset(weak);
            if (!asset) continue;
            // Parts go before their container, because the container is what lists them.
            for (Asset* part : asset->GetLiveSubAssets())
                Store().Destroy(part);
            Store().Destroy(asset);
        }
    }
    taken_.clear();
    // Must stay last: the bundle may be gone when this returns, so no member can be touched after
    // it.
    Store().Destroy(this);
}

}  // namespace tw
