#include "platform/assets/AssetBundle.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>

#include "platform/assets/AssetStore.h"
#include "platform/assets/TextAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/DesignerAsset.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Template.h"
#include "platform/system/AppServices.h"

namespace fs = std::filesystem;

namespace tw {

TW_REGISTER_TYPE(AssetBundle) {}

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

enum Kind : size_t { kTexture, kSprite, kAudio, kTemplate, kDesigner, kText, kKindCount };

struct KindInfo {
    const TypeInfo& (*type)();
    std::vector<std::string_view> suffixes;
};

const std::vector<KindInfo>& Kinds() {
    static const std::vector<KindInfo> kinds = {
        {&Texture::StaticType, {".png", ".jpg", ".jpeg"}},
        {&Sprite::StaticType, {".png", ".jpg", ".jpeg"}},
        {&AudioClip::StaticType, {".ogg", ".wav"}},
        {&Template::StaticType, {".template.json"}},
        {&DesignerAsset::StaticType, {".asset.json"}},
        {&TextAsset::StaticType,
         {".txt", ".json", ".bytes", ".csv", ".xml", ".yaml", ".yml", ".html"}},
    };
    return kinds;
}

constexpr std::string_view kMetaSuffix = ".meta";
// Deflate cannot unpack more than about 1032 bytes from one packed byte.
constexpr uint64_t kDeflateRatio = 1032;

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The suffix of `kind` that `name` ends with, or none.
std::string_view SuffixOf(std::string_view name, size_t kind) {
    for (std::string_view suffix : Kinds()[kind].suffixes) {
        if (EndsWith(name, suffix)) return suffix;
    }
    return {};
}

// File name without the kind's suffix: "assets/resources/sounds/a.ogg" -> "a".
std::string StemOf(std::string_view name, std::string_view suffix) {
    std::string_view file = name.substr(name.rfind('/') + 1);
    return std::string(file.substr(0, file.size() - std::min(suffix.size(), file.size())));
}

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
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Names relative to the streaming-assets folder when `path` lies inside it.
std::string BundleNameOf(const std::string& path) {
    std::error_code ec;
    fs::path file = fs::weakly_canonical(path, ec);
    if (ec) file = fs::path(path);
    if (Engine* engine = Engine::CurrentOrNull()) {
        const std::string& streaming = engine->App().StreamingAssetsPath();
        if (!streaming.empty()) {
            fs::path root = fs::weakly_canonical(streaming, ec);
            if (!ec) {
                fs::path rel = file.lexically_relative(root);
                std::string text = rel.generic_string();
                if (!rel.empty() && text != "." && text.rfind("..", 0) != 0) return text;
            }
        }
    }
    return file.filename().string();
}

}  // namespace

AssetBundle::AssetBundle() = default;
AssetBundle::~AssetBundle() = default;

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
    if (!fs::is_regular_file(path, ec)) {
        error = path + ": no such bundle file";
        return nullptr;
    }
    auto archive = std::make_unique<Archive>();
    archive->size = fs::file_size(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return nullptr;
    }
    int code = 0;
    archive->zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive->zip) {
        error = path + ": not a readable zip archive (" + ZipError(code) + ")";
        return nullptr;
    }
    auto bundle = Finish(std::move(archive), BundleNameOf(path), error);
    if (!bundle) error = path + ": " + error;
    return bundle;
}

std::unique_ptr<AssetBundle> AssetBundle::OpenMemory(std::vector<uint8_t> bytes, std::string name,
                                                     std::string& error) {
    error.clear();
    auto archive = std::make_unique<Archive>();
    archive->memory = std::move(bytes);
    archive->size = archive->memory.size();
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* source =
        zip_source_buffer_create(archive->memory.data(), archive->memory.size(), 0, &zerr);
    if (source) {
        archive->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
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

std::unique_ptr<AssetBundle> AssetBundle::Finish(std::unique_ptr<Archive> archive, std::string name,
                                                 std::string& error) {
    auto bundle = std::make_unique<AssetBundle>();
    bundle->SetName(std::move(name));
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
        if (EndsWith(entry, "/")) continue;  // a folder
        const std::string what = "entry \"" + entry + "\"";
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            error = what + " is encrypted";
            return nullptr;
        }
        if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE) ||
            !(st.valid & ZIP_STAT_COMP_METHOD)) {
            error = what + " does not declare its size";
            return nullptr;
        }
        if (!zip_compression_method_supported(st.comp_method, 0)) {
            error = what + " is packed with method " + std::to_string(st.comp_method) +
                    ", which this build cannot unpack";
            return nullptr;
        }
        if (st.comp_size > archive->size) {
            error = what + " declares " + std::to_string(st.comp_size) +
                    " packed bytes in an archive of " + std::to_string(archive->size);
            return nullptr;
        }
        const bool stored = st.comp_method == ZIP_CM_STORE;
        const bool deflated = st.comp_method == ZIP_CM_DEFLATE;
        if (st.size > kMaxEntryBytes || (stored && st.size != st.comp_size) ||
            (deflated && st.size > st.comp_size * kDeflateRatio + 64)) {
            error = what + " declares " + std::to_string(st.size) + " bytes from " +
                    std::to_string(st.comp_size) + " packed ones, more than it can hold";
            return nullptr;
        }
        if (!bundle->entries_.emplace(entry, static_cast<uint64_t>(i)).second) {
            error = what + " appears twice";
            return nullptr;
        }
        if (!EndsWith(entry, kMetaSuffix)) bundle->names_.push_back(entry);
    }
    bundle->archive_ = std::move(archive);
    return bundle;
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path, std::string& error) {
    std::unique_ptr<AssetBundle> bundle = Open(path, error);
    if (!bundle) return nullptr;
    return Engine::Current().Assets().Add(std::move(bundle));
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
    std::string error;
    AssetBundle* bundle = LoadFromFile(path, error);
    if (!bundle) Log::Error("AssetBundle: " + error);
    return bundle;
}

bool AssetBundle::Contains(std::string_view name) const {
    return !EndsWith(name, kMetaSuffix) && entries_.find(name) != entries_.end();
}

std::string AssetBundle::Label(std::string_view entry) const {
    return GetName() + ":" + std::string(entry);
}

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
    std::string data(static_cast<size_t>(st.size), '\0');
    uint64_t done = 0;
    bool ok = true;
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
    if (!asset && !error.empty()) Log::Error("AssetBundle: " + error, this);
    return asset;
}

Asset* AssetBundle::LoadAsset(std::string_view name, const TypeInfo& type, std::string& error) {
    error.clear();
    if (!archive_) {
        error = "bundle " + GetName() + " is unloaded";
        return nullptr;
    }
    if (!Contains(name)) return nullptr;
    const std::string entry(name);
    for (size_t kind = 0; kind < kKindCount; ++kind) {
        const TypeInfo& produced = Kinds()[kind].type();
        if (!produced.IsA(type) && !type.IsA(produced)) continue;
        if (SuffixOf(entry, kind).empty()) continue;
        Asset* asset = nullptr;
        const std::string key = std::to_string(kind) + ":" + entry;
        if (auto it = taken_.find(key); it != taken_.end()) asset = AliveAsset(it->second);
        if (!asset) {
            asset = Decode(kind, entry, error);
            if (!asset) return nullptr;
            taken_[key] = asset->GetAnchor();
        }
        return asset->GetType().IsA(type) ? asset : nullptr;
    }
    return nullptr;
}

Asset* AssetBundle::Decode(size_t kind, const std::string& entry, std::string& error) {
    AssetStore& store = Engine::Current().Assets();
    if (kind == kSprite) {
        auto* texture = static_cast<Texture*>(LoadAsset(entry, Texture::StaticType(), error));
        if (!texture) return nullptr;
        return texture->GetSprite(0);
    }
    std::string bytes;
    if (!ReadEntry(entry, bytes, error)) return nullptr;
    const std::string label = Label(entry);
    const std::string stem = StemOf(entry, SuffixOf(entry, kind));
    std::unique_ptr<Asset> asset;
    switch (kind) {
        case kTexture: {
            Image image;
            std::string why;
            if (!DecodeImage(bytes.data(), bytes.size(), image, why)) {
                error = label + ": not a picture (" + why + ")";
                return nullptr;
            }
            auto texture = std::make_unique<Texture>();
            texture->SetImage(std::move(image));
            const std::string meta = entry + std::string(kMetaSuffix);
            if (entries_.count(meta)) {
                std::string text;
                if (!ReadEntry(meta, text, error)) return nullptr;
                if (!texture->ReadSpriteMeta(text, Label(meta), error)) return nullptr;
            }
            asset = std::move(texture);
            break;
        }
        case kAudio: {
            std::string why;
            asset = AudioClip::FromBytes(bytes.data(), bytes.size(), stem, why);
            if (!asset) {
                error = label + ": " + why;
                return nullptr;
            }
            break;
        }
        case kTemplate: {
            auto result = SceneFileReader::Read(bytes, label, SceneFileReader::Mode::Template);
            if (!result.Ok()) {
                error = result.error;
                return nullptr;
            }
            asset = std::make_unique<Template>(std::move(result.roots.front()));
            break;
        }
        case kDesigner: {
            asset = SceneFileReader::ReadDesignerAsset(bytes, label, error);
            if (!asset) {
                if (error.empty()) error = label + ": cannot be read";
                return nullptr;
            }
            break;
        }
        case kText:
            asset = std::make_unique<TextAsset>(std::move(bytes));
            break;
        default:
            return nullptr;
    }
    if (asset->GetName().empty()) asset->SetName(stem);
    return store.Add(std::move(asset));
}

std::vector<Asset*> AssetBundle::LoadAssetWithSubAssets(std::string_view name,
                                                        const TypeInfo& type) {
    std::vector<Asset*> out;
    Asset* main = LoadAsset(name, type);
    if (main) out.push_back(main);
    if (!SuffixOf(name, kTexture).empty()) {
        if (auto* texture = dynamic_cast<Texture*>(LoadAsset(name, Texture::StaticType()))) {
            for (Sprite* sprite : texture->GetSprites()) {
                if (sprite->GetType().IsA(type) &&
                    std::find(out.begin(), out.end(), sprite) == out.end()) {
                    out.push_back(sprite);
                }
            }
        }
    }
    return out;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!archive_) return;
    archive_.reset();
    if (unloadAllLoadedObjects) {
        for (auto& [key, weak] : taken_) {
            Asset* asset = AliveAsset(weak);
            if (!asset) continue;
            if (auto* texture = dynamic_cast<Texture*>(asset)) {
                for (Sprite* sprite : texture->GetLiveSprites())
                    tw::Destroy(sprite);
            }
            tw::Destroy(asset);
        }
    }
    taken_.clear();
    tw::Destroy(this);
}

}  // namespace tw
