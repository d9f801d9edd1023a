#include "platform/assets/AssetStore.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/TextFile.h"
#include "platform/core/TypeInfo.h"

namespace fs = std::filesystem;

namespace tw {

namespace {
AssetStore* current = nullptr;
}

AssetStore::AssetStore(std::string resourcesFolder)
    : folder_(std::move(resourcesFolder)), previous_(current) {
    current = this;
}

AssetStore::~AssetStore() {
    DestroyAll();
    if (current == this) current = previous_;
}

AssetStore* AssetStore::Current() {
    return current;
}

void AssetStore::Destroy(Asset* asset) {
    if (!asset) return;
    if (host_.destroy) {
        host_.destroy(asset);
    } else {
        DestroyAsset(asset);
    }
}

std::vector<ResourceKind>& AssetStore::Kinds() {
    static std::vector<ResourceKind> kinds;
    return kinds;
}

void AssetStore::RegisterKind(ResourceKind kind) {
    Kinds().push_back(std::move(kind));
}

bool AssetStore::NormalizePath(std::string_view path, std::string& out, std::string& error) {
    out.clear();
    if (path.empty()) {
        error = "empty resource path";
        return false;
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos) {
        error = "resource path \"" + std::string(path) + "\" must be relative with forward slashes";
        return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "." || part == "..") {
            error = "resource path \"" + std::string(path) + "\" may not contain \".\" or \"..\"";
            return false;
        }
        if (!part.empty()) {
            if (!out.empty()) out += '/';
            out += part;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (out.empty()) {
        error = "empty resource path";
        return false;
    }
    return true;
}

std::unique_ptr<Asset> AssetStore::LoadFile(const ResourceKind& kind, const std::string& file,
                                            const std::string& path, const std::string& suffix,
                                            std::string& error) {
    // A part kind reads its container instead (loadAs).
    std::string bytes;
    if (!kind.partOf && !ReadTextFile(file, bytes)) {
        error = file + ": cannot be read";
        return nullptr;
    }
    ResourceSource source;
    source.name = file;
    source.resourceName = path + suffix;
    const size_t slash = path.rfind('/');
    source.stem = slash == std::string::npos ? path : path.substr(slash + 1);
    source.readCompanion = [&file](std::string_view companionSuffix, std::string& out,
                                   std::string& why) {
        const std::string companion = file + std::string(companionSuffix);
        std::error_code ec;
        if (!fs::is_regular_file(companion, ec)) return false;
        if (!ReadTextFile(companion, out)) {
            why = companion + ": cannot be read";
            return false;
        }
        return true;
    };
    source.loadAs = [this, &path](const TypeInfo& type, std::string& why) {
        return Load(path, type, why);
    };
    return kind.decode(std::move(bytes), source, error);
}

Asset* AssetStore::Load(std::string_view path, const TypeInfo& type) {
    std::string error;
    Asset* a = Load(path, type, error);
    if (!a && !error.empty()) Log::Error(error);
    return a;
}

Asset* AssetStore::Load(std::string_view rawPath, const TypeInfo& type, std::string& error) {
    error.clear();
    std::string path;
    if (!NormalizePath(rawPath, path, error)) return nullptr;
    auto& kinds = Kinds();
    for (size_t k = 0; k < kinds.size(); ++k) {
        const ResourceKind& kind = kinds[k];
        if (!kind.type->IsA(type) && !type.IsA(*kind.type)) continue;
        for (const std::string& suffix : kind.suffixes) {
            std::string file = folder_ + "/" + path + suffix;
            std::error_code ec;
            if (!fs::is_regular_file(file, ec)) continue;
            std::string key = std::to_string(k) + ":" + path;
            if (auto it = cache_.find(key); it != cache_.end()) {
                Asset* cached = it->second;
                if (!cached->GetType().IsA(type)) {
                    error = "resource \"" + path + "\" is a " + cached->GetType().Name() +
                            ", not a " + type.Name();
                    return nullptr;
                }
                cached->loadCount_++;
                return cached;
            }
            if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
                std::string chain;
                for (auto& l : loading_)
                    chain += l.substr(l.find(':') + 1) + " -> ";
                error = "reference cycle through templates: " + chain + path;
                return nullptr;
            }
            loading_.push_back(key);
            std::unique_ptr<Asset> asset;
            try {
                asset = LoadFile(kind, file, path, suffix, error);
            } catch (const std::exception& e) {
                asset.reset();
                error = file + ": " + e.what();
            }
            loading_.pop_back();
            if (!asset) {
                if (error.empty()) error = file + ": could not be read";
                return nullptr;
            }
            if (!asset->GetType().IsA(type)) {
                error = file + ": is a " + asset->GetType().Name() + ", not a " + type.Name();
                return nullptr;
            }
            Asset* raw = asset.get();
            raw->path_ = path;
            raw->loadCount_ = 1;
            if (raw->GetName().empty()) {
                size_t slash = path.rfind('/');
                raw->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
            }
            owned_.emplace(raw, std::move(asset));
            cache_.emplace(key, raw);
            cacheKeyOf_.emplace(raw, key);
            return raw;
        }
    }
    return nullptr;
}

bool AssetStore::Exists(std::string_view rawPath, const TypeInfo& type) const {
    std::string path, error;
    if (!NormalizePath(rawPath, path, error)) return false;
    for (const ResourceKind& kind : Kinds()) {
        if (!kind.type->IsA(type) && !type.IsA(*kind.type)) continue;
        for (const std::string& suffix : kind.suffixes) {
            std::error_code ec;
            if (fs::is_regular_file(folder_ + "/" + path + suffix, ec)) return true;
        }
    }
    return false;
}

Asset* AssetStore::FindLoaded(std::string_view rawPath, const TypeInfo& type) const {
    std::string path, error;
    if (!NormalizePath(rawPath, path, error)) return nullptr;
    for (auto& [key, asset] : cache_) {
        if (key.substr(key.find(':') + 1) == path && asset->GetType().IsA(type)) return asset;
    }
    return nullptr;
}

void AssetStore::Adopt(std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    owned_.emplace(raw, std::move(asset));
}

void AssetStore::Unload(Asset* asset) {
    if (!asset || asset->IsDead() || !owned_.count(asset)) return;
    if (--asset->loadCount_ > 0) return;
    asset->loadCount_ = 0;
    if (InFrame()) {
        if (!asset->unloadQueued_) {
            asset->unloadQueued_ = true;
            unloadQueue_.push_back(Ref<Asset>(asset));
        }
        return;
    }
    DestroyAsset(asset);
}

void AssetStore::UnloadUnusedAssets() {
    if (InFrame()) {
        unloadUnusedQueued_ = true;
        return;
    }
    while (DestroyUnused()) {
    }
}

void AssetStore::DestroyAsset(Asset* asset) {
    auto it = owned_.find(asset);
    if (it == owned_.end()) return;
    if (auto k = cacheKeyOf_.find(asset); k != cacheKeyOf_.end()) {
        cache_.erase(k->second);
        cacheKeyOf_.erase(k);
    }
    std::unique_ptr<Asset> owned = std::move(it->second);
    owned_.erase(it);
    owned->Kill();
    if (host_.bury) host_.bury(std::move(owned));  // freed at the next safe point
}

bool AssetStore::DestroyUnused() {
    std::vector<Asset*> unused;
    for (auto& [raw, owned] : owned_) {
        if (raw->IsUnused()) unused.push_back(raw);
    }
    for (Asset* a : unused)
        DestroyAsset(a);
    // Freeing a template releases the handles its objects held; look again after that.
    FlushGraveyard();
    return !unused.empty();
}

void AssetStore::ProcessUnloads() {
    auto queue = std::move(unloadQueue_);
    unloadQueue_.clear();
    for (auto& ref : queue) {
        if (Asset* a = ref.Get()) {
            a->unloadQueued_ = false;
            if (a->loadCount_ <= 0) {
                ref.Reset();
                DestroyAsset(a);
            }
        }
    }
    if (unloadUnusedQueued_) {
        unloadUnusedQueued_ = false;
        while (DestroyUnused()) {
        }
    }
}

void AssetStore::DestroyAll() {
    unloadQueue_.clear();
    while (!owned_.empty()) {
        std::vector<Asset*> all;
        for (auto& [raw, owned] : owned_)
            all.push_back(raw);
        for (Asset* a : all)
            DestroyAsset(a);
        FlushGraveyard();
    }
}

}  // namespace tw
