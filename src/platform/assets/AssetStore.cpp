/*
 * Loads resources by path, shares each loaded asset through a cache, counts its uses and destroys
 * it when they end. Load does everything at once on the main thread; LoadAsync has RunWork read
 * and prepare the file, perhaps on a worker, and HandOffAsync turns the result into an asset on
 * the main thread. Both ways end in Register, which enters the asset in owned_, cache_ and
 * cacheKeyOf_; DestroyAsset takes it out of them. ProcessAsyncLoads has to be called regularly for
 * requests to finish, and ProcessUnloads for unloads put off during a frame.
 */
#include "platform/assets/AssetStore.h"

#include <algorithm>
#include <cassert>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "platform/assets/AssetPacks.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"
#include "platform/core/TypeInfo.h"

namespace fs = std::filesystem;

namespace tw {

namespace {
// The store made last. Stores form a chain through previous_, so destroying the newest one makes
// the one before it current again.
AssetStore* current = nullptr;
}

// One background load, shared by the requests for the same key. The inFlight_ table, the posted
// work and its hand-off hold it by shared_ptr, so it lives until the last of them lets go.
struct AssetStore::InFlight {
    Located at;
    const TypeInfo* type = nullptr;
    std::function<std::shared_ptr<void>(std::string, const std::string&, std::string&)> prepare;
    std::vector<AssetLoadPtr> requests;
    // Guarded by `mutex` until `done`; the main thread owns the results after that.
    std::mutex mutex;
    std::condition_variable finished;
    // claimed is set by whichever thread does the reading, so it is done once; done says that the
    // results below are complete.
    bool claimed = false, done = false;
    std::string bytes, error;
    std::shared_ptr<void> prepared;
    // The main thread built the asset from the results (a Load could not wait).
    bool taken = false;
};

AssetStore::AssetStore(std::string resourcesFolder)
    : folder_(std::move(resourcesFolder)),
      previous_(current),
      mainThread_(std::this_thread::get_id()) {
    current = this;
}

AssetStore::~AssetStore() {
    *alive_ = false;
    // Runs after alive_ is cleared: callbacks still held by the shared packs, which outlive the
    // store, check that flag before they touch it.
    DestroyAll();
    if (current == this) current = previous_;
}

AssetStore* AssetStore::Current() {
    return current;
}

// Destroys the asset whatever its use count, through the host's hook if there is one.
void AssetStore::Destroy(Asset* asset) {
    if (!asset) return;
    if (host_.destroy) {
        host_.destroy(asset);
    } else {
        DestroyAsset(asset);
    }
}

// A kind's position in this list is part of the cache keys and of Located, so kinds may be
// appended but not removed or reordered. Registering one can move the list in memory and must not
// happen while a load holds a reference into it.
std::vector<ResourceKind>& AssetStore::Kinds() {
    static std::vector<ResourceKind> kinds;
    return kinds;
}

void AssetStore::RegisterKind(ResourceKind kind) {
    Kinds().push_back(std::move(kind));
}

// Gives equal resources one spelling, since the path becomes part of the cache key: "Map//Decor/"
// turns into "Map/Decor". Use out only if the result is true.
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
    // start may equal the size after a trailing slash; substr then gives an empty part, which is
    // skipped.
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

// Bundles what a decoder may ask for beyond its bytes. The file and path are copied into the
// callbacks, but loadAs keeps a pointer to this store, so a source must not be used after the
// store is gone.
ResourceSource AssetStore::MakeSource(const std::string& file, const std::string& path,
                                      const std::string& suffix) {
    ResourceSource source;
    source.name = file;
    source.resourceName = path + suffix;
    const size_t slash = path.rfind('/');
    source.stem = slash == std::string::npos ? path : path.substr(slash + 1);
    source.readCompanion = [file](std::string_view companionSuffix, std::string& out,
                                  std::string& why) {
        const std::string companion = file + std::string(companionSuffix);
        std::error_code ec;
        // A companion that does not exist returns false and leaves why alone; one that exists but
        // cannot be read fills it. Callers can tell the two apart by that.
        if (!fs::is_regular_file(companion, ec)) return false;
        if (!ReadTextFile(companion, out)) {
            why = companion + ": cannot be read";
            return false;
        }
        return true;
    };
    source.loadAs = [this, path](const TypeInfo& type, std::string& why) {
        return Load(path, type, why);
    };
    source.reread = [file](std::string& out, std::string& why) {
        if (ReadTextFile(file, out)) return true;
        why = file + ": cannot be read";
        return false;
    };
    return source;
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
    // Counted before decoding, so failed attempts count too. A part adds nothing here; its
    // container is counted when it is read.
    if (!kind.partOf) ++decodes_;
    return kind.decode(std::move(bytes), MakeSource(file, path, suffix), error);
}

// Finds the first registered kind that fits the type and has a file for the path. Kinds match in
// both directions, so a base type finds derived kinds and the other way round; the asset's real
// type is checked later, in Load or Register. Kind 3 and "Map/Decor" give the key "3:Map/Decor".
bool AssetStore::Locate(const std::string& path, const TypeInfo& type, Located& out) const {
    auto& kinds = Kinds();
    for (size_t k = 0; k < kinds.size(); ++k) {
        const ResourceKind& kind = kinds[k];
        if (!kind.type->IsA(type) && !type.IsA(*kind.type)) continue;
        // Loaded already: asking the file system again (a stat per suffix) would cost
        // a template of a hundred references a millisecond.
        std::string key = std::to_string(k) + ":" + path;
        if (cache_.count(key)) {
            // The file and suffix stay empty here, so callers must look in the cache before they
            // use them.
            out = {k, path, {}, {}, std::move(key)};  // the cache is all its users need
            return true;
        }
        const std::string* suffix = FileSuffix(kind, key, path);
        if (!suffix) continue;
        out = {k, path, *suffix, folder_ + "/" + path + *suffix, std::move(key)};
        return true;
    }
    return false;
}

// Returns the first suffix in the kind's order that has a file, on disk or in a pack, arrived or
// not. The pointer leads into the kind's own list.
const std::string* AssetStore::FileSuffix(const ResourceKind& kind, const std::string& key,
                                          const std::string& path) const {
    auto stat = [&] {
        for (size_t i = 0; i < kind.suffixes.size(); ++i) {
            std::error_code ec;
            const std::string file = folder_ + "/" + path + kind.suffixes[i];
            if (fs::is_regular_file(file, ec) || AssetPacks::Shared().Holds(file))
                return static_cast<int>(i);
        }
        return -1;
    };
    int found;
    // Outside a batch the disk is asked every time, so new files are noticed. Inside one the
    // answer is remembered, misses included (as -1), and a file that appears meanwhile is not seen
    // until the batch ends.
    if (batchDepth_ == 0) {
        found = stat();
    } else if (auto it = suffixOf_.find(key); it != suffixOf_.end()) {
        found = it->second;
    } else {
        found = stat();
        suffixOf_.emplace(key, found);
    }
    return found < 0 ? nullptr : &kind.suffixes[static_cast<size_t>(found)];
}

AssetStore::LookupBatch::LookupBatch(AssetStore& store) : store_(store) {
    ++store_.batchDepth_;
}

AssetStore::LookupBatch::~LookupBatch() {
    // Batches may nest; the remembered answers go when the outermost one ends.
    if (--store_.batchDepth_ == 0) store_.suffixOf_.clear();
}

// The common end of loading: checks the result, then enters it with one use counted for the
// caller. A null or wrongly typed asset is dropped here and not cached, so the next Load reads the
// file again.
Asset* AssetStore::Register(std::unique_ptr<Asset> asset, const std::string& key,
                            const std::string& path, const std::string& file, const TypeInfo& type,
                            std::string& error) {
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

Asset* AssetStore::Load(std::string_view path, const TypeInfo& type) {
    std::string error;
    Asset* a = Load(path, type, error);
    // A resource that was not found gives null with an empty error and logs nothing; other
    // failures carry a reason.
    if (!a && !error.empty()) Log::Error(error);
    return a;
}

// The order of the checks matters: cache, pack, cycle, background work, and the disk last. A hit
// adds a use that the caller gives back with Unload.
Asset* AssetStore::Load(std::string_view rawPath, const TypeInfo& type, std::string& error) {
    assert(OnMainThread() && "the asset store is main-thread only (LoadAsync for workers)");
    error.clear();
    std::string path;
    if (!NormalizePath(rawPath, path, error)) return nullptr;
    Located at;
    if (!Locate(path, type, at)) return nullptr;
    const std::string& key = at.key;
    if (auto it = cache_.find(key); it != cache_.end()) {
        Asset* cached = it->second;
        if (!cached->GetType().IsA(type)) {
            error = "resource \"" + path + "\" is a " + cached->GetType().Name() + ", not a " +
                    type.Name();
            return nullptr;
        }
        cached->loadCount_++;
        return cached;
    }
    if (AssetPacks& packs = AssetPacks::Shared(); packs.Waiting(at.file)) {
        const std::string pack = packs.PackOf(at.file)->name;
        error = at.file + ": its pack \"" + pack +
                "\" has not arrived (wait for it: LoadAsync or WhenAvailable)";
        // Asks in the background so that a later try can succeed, but does not wait for it.
        packs.Request(pack, false, {}, at.file);
        return nullptr;
    }
    // An asset enters the cache after its decoding ends, so meeting its key here means that it
    // refers back to itself. While A loads B and B loads A, the message reads "A -> B -> A". The
    // check precedes the one for background work because StepWork runs with its work still in
    // flight.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        std::string chain;
        for (auto& l : loading_)
            chain += l.substr(l.find(':') + 1) + " -> ";
        error = "reference cycle through templates: " + chain + path;
        return nullptr;
    }
    if (auto it = inFlight_.find(key); it != inFlight_.end() && !it->second->taken) {
        // Decoding it a second time would cost the frame the background load saves.
        InFlight& work = *it->second;
        // Does the work right here if no worker has begun it; otherwise it returns at once and the
        // wait below lasts until the worker is done.
        RunWork(work);
        {
            std::unique_lock<std::mutex> lock(work.mutex);
            work.finished.wait(lock, [&] { return work.done; });
        }
        // Set before finishing, so that nested loads and the later hand-off do not use these
        // results a second time.
        work.taken = true;
        return FinishWork(work, type, error);
    }
    loading_.push_back(key);
    std::unique_ptr<Asset> asset;
    try {
        asset = LoadFile(Kinds()[at.kindIndex], at.file, path, at.suffix, error);
    } catch (const std::exception& e) {
        // An exception from a decoder becomes an ordinary error, and the key still leaves loading_
        // below; left in, it would make each later load of this path look like a cycle.
        asset.reset();
        error = at.file + ": " + e.what();
    }
    loading_.pop_back();
    return Register(std::move(asset), key, path, at.file, type, error);
}

// No path finishes the request inside this call, so the caller can still subscribe to Completed.
// The type is captured by reference and has to live until the delivery.
AssetLoadPtr AssetStore::LoadAsync(std::string_view rawPath, const TypeInfo& type) {
    assert(OnMainThread() && "the asset store is main-thread only");
    auto request = std::make_shared<AssetLoad>();
    std::string path, error;
    Located at;
    const bool found = NormalizePath(rawPath, path, error) && Locate(path, type, at);
    const ResourceKind* kind = found ? &Kinds()[at.kindIndex] : nullptr;
    if (!found || cache_.count(at.key)) {
        // Nothing to read: the answer Load gives, at the next delivery like the rest.
        readyLoads_.push_back([this, request, path, &type, error] {
            std::string why = error;
            Asset* asset = path.empty() ? nullptr : Load(path, type, why);
            if (!asset && !why.empty()) Log::Error(why);
            request->Finish(asset, why);
        });
        return request;
    }
    // Loads the container in the background and then the part with a plain Load, which finds the
    // container in the cache. If the container failed, its error is passed on without logging it
    // again.
    if (kind->partOf) {
        // A sprite: its texture is what takes the time.
        AssetLoadPtr container = LoadAsync(path, *kind->partOf);
        container->Completed += [this, request, path, &type](AssetLoad* done) {
            std::string why = done->Error();
            Asset* asset = why.empty() ? Load(path, type, why) : nullptr;
            // The container's use was the request's; the part holds its own.
            if (Asset* c = done->GetAsset()) Unload(c);
            if (!asset && !why.empty() && done->Error().empty()) Log::Error(why);
            request->Finish(asset, why);
        };
        return request;
    }
    // Joins a load already under way. One whose results a Load has taken is not joined; a new
    // entry replaces it below.
    if (auto it = inFlight_.find(at.key); it != inFlight_.end() && !it->second->taken) {
        it->second->requests.push_back(request);
        return request;
    }
    auto work = std::make_shared<InFlight>();
    work->at = at;
    work->type = &type;
    work->prepare = kind->prepare;
    work->requests.push_back(request);
    inFlight_[at.key] = work;
    if (AssetPacks& packs = AssetPacks::Shared(); packs.Waiting(at.file)) {
        // Read once its pack is in; a failed fetch makes the read fail as for a lost file.
        packs.Request(
            packs.PackOf(at.file)->name, false,
            [this, work, alive = alive_](bool) {
                // The result of the fetch is ignored on purpose, as the read reports a missing
                // file itself, but the store may be gone by now.
                if (*alive)
                    loader_.Post([work] { RunWork(*work); }, [this, work] { HandOffAsync(work); });
            },
            at.file);
        return request;
    }
    loader_.Post([work] { RunWork(*work); }, [this, work] { HandOffAsync(work); });
    return request;
}

// Collects the files still waiting for a pack; unknown, loaded or local resources are passed over.
// With nothing to wait for, the callback runs before this returns. It also runs after a failed
// fetch, so the loads it makes can still fail.
void AssetStore::WhenAvailable(
    const std::vector<std::pair<std::string, const TypeInfo*>>& resources,
    std::function<void()> then, bool blocking) {
    AssetPacks& packs = AssetPacks::Shared();
    std::vector<std::string> files;
    for (const auto& [raw, type] : resources) {
        std::string path, error;
        Located at;
        if (type && NormalizePath(raw, path, error) && Locate(path, *type, at) &&
            !at.file.empty() && packs.Waiting(at.file))
            files.push_back(at.file);
    }
    packs.WhenPresent(files, blocking, [then = std::move(then), alive = alive_](bool) {
        if (*alive && then) then();
    });
}

// Runs on a worker or on the main thread and uses nothing but the work itself. The lock covers the
// claim and the handing over of results, not the reading, so a second caller finds the claim and
// leaves without waiting for the disk.
void AssetStore::RunWork(InFlight& work) {
    {
        std::lock_guard<std::mutex> lock(work.mutex);
        if (work.claimed) return;
        work.claimed = true;
    }
    const std::string& file = work.at.file;
    std::string bytes, error;
    std::shared_ptr<void> prepared;
    if (!ReadTextFile(file, bytes)) {
        error = file + ": cannot be read";
    } else if (work.prepare) {
        try {
            prepared = work.prepare(std::move(bytes), file, error);
        } catch (const std::exception& e) {
            prepared.reset();
            error = file + ": " + e.what();
        }
        if (!prepared && error.empty()) error = file + ": could not be read";
    }
    {
        std::lock_guard<std::mutex> lock(work.mutex);
        work.bytes = std::move(bytes);
        work.error = std::move(error);
        work.prepared = std::move(prepared);
        work.done = true;
    }
    work.finished.notify_all();
}

// Returns true when no steps are left. An exception also ends the stepping: done keeps its true,
// and the stored error makes FinishWork give up.
bool AssetStore::StepWork(InFlight& work) {
    const ResourceKind& kind = Kinds()[work.at.kindIndex];
    if (!kind.finishStep || !work.prepared) return true;
    loading_.push_back(work.at.key);  // as in FinishWork
    bool done = true;
    try {
        done =
            kind.finishStep(work.prepared, MakeSource(work.at.file, work.at.path, work.at.suffix));
    } catch (const std::exception& e) {
        work.error = work.at.file + ": " + e.what();
    }
    loading_.pop_back();
    return done;
}

// Builds the asset from the results, from prepared data if the kind has a finish function, else
// from the raw bytes. A Load may call it before the steps are through, so finish must cope with
// data that was stepped partly or not at all.
Asset* AssetStore::FinishWork(InFlight& work, const TypeInfo& type, std::string& error) {
    const Located& at = work.at;
    error = work.error;
    if (!error.empty()) return nullptr;
    const ResourceKind& kind = Kinds()[at.kindIndex];
    std::unique_ptr<Asset> made;
    ++decodes_;
    loading_.push_back(at.key);  // a template's references may lead back to it
    try {
        ResourceSource source = MakeSource(at.file, at.path, at.suffix);
        made = kind.finish ? kind.finish(std::move(work.prepared), source, error)
                           : kind.decode(std::move(work.bytes), source, error);
    } catch (const std::exception& e) {
        made.reset();
        error = at.file + ": " + e.what();
    }
    loading_.pop_back();
    // The work can stay referenced until its hand-off, so its buffers are freed now.
    work.prepared.reset();
    work.bytes.clear();
    return Register(std::move(made), at.key, at.path, at.file, type, error);
}

void AssetStore::HandOffAsync(const std::shared_ptr<InFlight>& work) {
    // Main-thread work in steps: one now, the rest in later frames. The work stays in
    // flight meanwhile, so a Load that cannot wait takes it and finishes it at once.
    if (!work->taken && work->error.empty() && !cache_.count(work->at.key) && !StepWork(*work)) {
        loader_.PostHandOff([this, work] { HandOffAsync(work); });
        return;
    }
    // The entry may by now belong to a newer load of the same key, which must stay in flight.
    if (auto it = inFlight_.find(work->at.key); it != inFlight_.end() && it->second == work)
        inFlight_.erase(it);
    const Located& at = work->at;
    std::string error;
    Asset* asset = nullptr;
    if (cache_.count(at.key) || (work->taken && work->error.empty())) {
        // Entered meanwhile (by a Load that took this work, or another way): share it;
        // if it has been freed again since, this loads it afresh.
        asset = Load(at.path, *work->type, error);
    } else if (work->taken) {
        error = work->error;  // the Load that took the work reported it
    } else {
        asset = FinishWork(*work, *work->type, error);
        if (!asset && !error.empty()) Log::Error(error);
    }
    // The first request holds the use just counted, every other one a use of its own.
    for (size_t i = 0; i < work->requests.size(); ++i) {
        // With three requests the count starts at 1 and ends at 3, so each of them can call Unload
        // once.
        if (asset && i > 0) asset->loadCount_++;
        work->requests[i]->Finish(asset, asset ? std::string() : error);
    }
}

// Packs come first, so reads that waited for one are posted before the loader delivers and can run
// in this same call if there are no worker threads.
void AssetStore::ProcessAsyncLoads() {
    assert(OnMainThread());
    AssetPacks::Shared().Deliver();
    // Taken out of the member because finishing a request may start new loads; those join the
    // emptied list and wait for the next call.
    auto ready = std::move(readyLoads_);
    readyLoads_.clear();
    for (auto& finish : ready)
        finish();
    loader_.Deliver();
}

// Asks the disk and the packs directly, past the cache and the batch memory. A file whose pack has
// not arrived counts as existing.
bool AssetStore::Exists(std::string_view rawPath, const TypeInfo& type) const {
    std::string path, error;
    if (!NormalizePath(rawPath, path, error)) return false;
    for (const ResourceKind& kind : Kinds()) {
        if (!kind.type->IsA(type) && !type.IsA(*kind.type)) continue;
        for (const std::string& suffix : kind.suffixes) {
            std::error_code ec;
            const std::string file = folder_ + "/" + path + suffix;
            if (fs::is_regular_file(file, ec) || AssetPacks::Shared().Holds(file)) return true;
        }
    }
    return false;
}

bool AssetStore::EmptyWhenDamaged(std::string_view rawPath, const TypeInfo& type) const {
    std::string path, error;
    Located at;
    if (!NormalizePath(rawPath, path, error) || !Locate(path, type, at)) return false;
    return Kinds()[at.kindIndex].emptyWhenDamaged;
}

Asset* AssetStore::FindLoaded(std::string_view rawPath, const TypeInfo& type) const {
    std::string path, error;
    if (!NormalizePath(rawPath, path, error)) return nullptr;
    // Keys start with the kind's number, so this scans the whole cache and compares what follows
    // the colon. No use is counted for the caller.
    for (auto& [key, asset] : cache_) {
        if (key.substr(key.find(':') + 1) == path && asset->GetType().IsA(type)) return asset;
    }
    return nullptr;
}

// The store owns the asset but gives it no cache entry, so no path leads to it. It must not be
// null, since sweeps call into each owned entry.
void AssetStore::Adopt(std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    owned_.emplace(raw, std::move(asset));
}

// Gives back one use. At zero the asset goes at once, or waits for ProcessUnloads if a frame is
// running. Further calls during the frame bring the count back to 0 and do not queue it twice.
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

// Ignores assets it does not own, so a caller's list may name one that was destroyed meanwhile.
// The table entries go before Kill, so code that Kill sets off cannot find the asset by its path.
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
    // The list keeps its room between sweeps (taken out while used, should a destructor
    // sweep again): a sweep that finds nothing allocates nothing.
    std::vector<Asset*> unused = std::move(sweepList_);
    unused.clear();
    for (auto& [raw, owned] : owned_) {
        if (raw->IsUnused()) unused.push_back(raw);
    }
    // Destroying erases from owned_, which would break the loop above, hence the separate list.
    for (Asset* a : unused)
        DestroyAsset(a);
    // Freeing a template releases the handles its objects held; look again after that.
    FlushGraveyard();
    // True asks the caller to sweep again. If a template held the last handle to a texture, the
    // first sweep frees the template, the second the texture, and the third finds nothing and ends
    // the loop.
    const bool found = !unused.empty();
    unused.clear();
    sweepList_ = std::move(unused);
    return found;
}

void AssetStore::ProcessUnloads() {
    auto queue = std::move(unloadQueue_);
    unloadQueue_.clear();
    for (auto& ref : queue) {
        if (Asset* a = ref.Get()) {
            a->unloadQueued_ = false;
            // A Load may have taken the asset again since it was queued, bringing its count from 0
            // to 1; it then stays.
            if (a->loadCount_ <= 0) {
                // Lets go of the queue's own handle before the asset is destroyed.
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
    // Repeats until nothing is owned, because destroying assets can run code that adds others.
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
