#pragma once
// The store of loaded and run-time assets.
//
// Built-in resources live under one resources folder. Load(path, type): the path is
// relative to that folder, with forward slashes and no extension; the requested type
// decides which files qualify (each asset kind registers its file suffixes). A missing
// resource gives none; a file that exists but cannot be read gives none and an error
// naming the file. Loaded assets are shared: loading the same resource again returns
// the same asset and counts one more use.
//
// Unload(asset) releases one use; at zero the asset is freed at the end of the frame.
// UnloadUnusedAssets() frees, at the end of the frame, every asset that no handle
// refers to. Assets made at run time (Add) are owned here too.
//
// LoadAsync(path, type) loads in the background (AssetLoad.h): reading and decoding run
// on up to two loader workers (a big picture decodes into tens of megabytes; more at
// once would raise the peak), the asset joins the store on the main thread at the
// start of a later frame. A resource is decoded once however it is asked for: a second
// LoadAsync of one in flight shares its work, and a Load of one in flight waits for it
// (or runs it on the spot if no worker has taken it yet) and enters it at once; the
// request still completes at its delivery, with the same asset. The store itself is
// main-thread only (asserted).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <thread>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetLoad.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/Ref.h"

namespace tw {

class TypeInfo;

// Where a resource's bytes come from: a file under the resources folder, or an entry of
// an asset bundle. Kinds decode from it, so both places give the same assets.
struct ResourceSource {
    std::string name;          // names the data in errors: the file's path, or "bundle:entry"
    std::string resourceName;  // the resource path with the kind's suffix, or "bundle:entry"
    std::string stem;          // the file name without the kind's suffix
    // Reads the data's companion (its name + `suffix`, ".meta" beside a picture): false
    // with `error` empty when there is none, false with `error` set when it is unreadable.
    std::function<bool(std::string_view suffix, std::string& bytes, std::string& error)>
        readCompanion;
    // The same data loaded as another kind (a sprite's texture), from the same place and
    // counted there.
    std::function<Asset*(const TypeInfo& type, std::string& error)> loadAs;
    // Reads the same bytes again later (a picture whose decoded pixels were let go once
    // the renderer had them): a file is read from its path, a bundle's entry while the
    // bundle is open. Outlives the load; false and `error` when the data is gone.
    std::function<bool(std::string& bytes, std::string& error)> reread;
};

struct ResourceKind {
    const TypeInfo* type = nullptr;     // what the kind produces (or its base)
    std::vector<std::string> suffixes;  // tried in order, e.g. ".png", ".jpg"
    // Builds the asset from the data's bytes (none for a part kind, below); on failure
    // returns none and sets `error`.
    std::function<std::unique_ptr<Asset>(std::string bytes, const ResourceSource& source,
                                         std::string& error)>
        decode{};
    // Set for a kind that is a part of another kind's asset (a sprite of its texture):
    // bundles, which keep one object per part, hand out the part this picks from the
    // container instead of decoding a copy.
    const TypeInfo* partOf = nullptr;
    std::function<Asset*(Asset* container, std::string& error)> pickPart{};
    // Optional, for LoadAsync: the part of decoding that touches no engine object, run on
    // a loader worker (bytes to pixels or samples), and the rest, run on the main thread
    // with its result. A kind without them is read on a worker and decoded on the main
    // thread. `name` is the file's, for errors.
    std::function<std::shared_ptr<void>(std::string bytes, const std::string& name,
                                        std::string& error)>
        prepare{};
    std::function<std::unique_ptr<Asset>(std::shared_ptr<void> prepared,
                                         const ResourceSource& source, std::string& error)>
        finish{};
    // Optional, with `finish`: main-thread work on the prepared result done in steps,
    // one a frame among the store's hand-offs, before `finish` runs; returns true when
    // none is left. `finish` does what is left when a plain Load takes the work early.
    std::function<bool(std::shared_ptr<void>& prepared, const ResourceSource& source)> finishStep{};
    // Set for pictures: a damaged file of this kind named by a scene or template field
    // leaves the field empty, with the error logged, instead of failing the whole file,
    // so that one bad picture cannot keep the game from starting.
    bool emptyWhenDamaged = false;
};

class AssetStore {
public:
    // What the store needs of its owner, the engine: unloads asked for during a frame
    // wait for its end, and destroyed assets are freed at the owner's next safe point.
    // Without a host (a store on its own) both happen at once.
    struct Host {
        std::function<bool()> inFrame;
        std::function<void(std::unique_ptr<Asset>)> bury;
        std::function<void()> flushGraveyard;
        // The folder asset bundles are named relative to.
        std::function<std::string()> streamingAssetsPath;
        // Destroys at the end of the running frame (see Destroy in scene/Engine.h).
        std::function<void(Object*)> destroy;
    };

    explicit AssetStore(std::string resourcesFolder);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    const std::string& ResourcesFolder() const { return folder_; }
    // The store of the running engine (the last made that still lives), or none.
    static AssetStore* Current();
    std::string StreamingAssetsPath() const {
        return host_.streamingAssetsPath ? host_.streamingAssetsPath() : std::string();
    }

    template <class T>
    T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path, T::StaticType()));
    }
    // Logs an error when the file exists but fails.
    Asset* Load(std::string_view path, const TypeInfo& type);
    // Says why it failed; `error` stays empty for a plain missing resource.
    Asset* Load(std::string_view path, const TypeInfo& type, std::string& error);
    // Starts loading in the background; see AssetLoad.h. A resource already loaded, or
    // missing, is done at the start of the next frame.
    AssetLoadPtr LoadAsync(std::string_view path, const TypeInfo& type);
    // Runs `then` once every listed resource (path and type, as for Load) can be loaded
    // with Load: at once when they can, else at a later frame's start once the packs
    // holding them have arrived (AssetPacks.h; the page shows its loading screen
    // meanwhile; with `blocking` false they are fetched in the background, as LoadAsync
    // does). Not run when the store is gone by then.
    void WhenAvailable(const std::vector<std::pair<std::string, const TypeInfo*>>& resources,
                       std::function<void()> then, bool blocking = true);
    // Runs `work` on a loader worker and `handOff` on the main thread at a later frame's
    // delivery, as the store's own loads do (AssetLoader.h): for decoding that is not a
    // resource (a downloaded picture). The work touches no engine object. Dropped, the
    // hand-off too, when the store goes first.
    void RunOnWorker(std::function<void()> work, std::function<void()> handOff) {
        loader_.Post(std::move(work), std::move(handOff));
    }
    // Loads asked for (and RunOnWorker work posted) and not yet handed over.
    size_t PendingLoads() const { return loader_.Pending(); }
    // Times a resource's bytes were decoded (by Load or a loader worker), for tests and
    // benchmarks that check nothing is decoded twice.
    size_t Decodes() const { return decodes_; }
    // True when a file of a kind for `type` exists at `path`.
    bool Exists(std::string_view path, const TypeInfo& type) const;
    // True when the file `path` resolves to for `type` is of a kind marked
    // emptyWhenDamaged (ResourceKind).
    bool EmptyWhenDamaged(std::string_view path, const TypeInfo& type) const;
    // The loaded asset for `path` of `type`, without counting a use; none if not loaded.
    Asset* FindLoaded(std::string_view path, const TypeInfo& type) const;

    void Unload(Asset* asset);
    void UnloadUnusedAssets();

    // Takes a run-time asset (a texture or sprite made by code).
    template <class T>
    T* Add(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        Adopt(std::unique_ptr<Asset>(std::move(asset)));
        return raw;
    }
    void DestroyAsset(Asset* asset);
    // Through the host's deferred destruction; at once without a host.
    void Destroy(Asset* asset);
    size_t AssetCount() const { return owned_.size(); }

    static void RegisterKind(ResourceKind kind);
    // Every registered kind, in registration order (asset bundles decode through them).
    static const std::vector<ResourceKind>& RegisteredKinds() { return Kinds(); }
    // "Images/a": relative, forward slashes, no "." or ".." parts; false (and a reason)
    // for anything else.
    static bool NormalizePath(std::string_view path, std::string& normalized, std::string& error);

    // While one lives (main thread), the folder's files are taken not to change: where a
    // resource lies is asked of the file system once per path and kind. A template's
    // build refers to a hundred assets, each "any asset" reference trying every kind in
    // turn: a few hundred stats of missing files otherwise, a third of the build. Nests.
    class LookupBatch {
    public:
        explicit LookupBatch(AssetStore& store);
        ~LookupBatch();
        LookupBatch(const LookupBatch&) = delete;
        LookupBatch& operator=(const LookupBatch&) = delete;

    private:
        AssetStore& store_;
    };

    // Engine internals.
    void SetHost(Host host) { host_ = std::move(host); }
    void ProcessUnloads();
    void DestroyAll();
    // Hands finished background loads to the store and their requests (main thread).
    void ProcessAsyncLoads();

private:
    struct Located {
        size_t kindIndex = 0;
        std::string path, suffix, file, key;
    };
    // The kind and file `path` resolves to for `type`; false when there is none. An
    // asset already loaded gives its kind and key, not its file.
    bool Locate(const std::string& path, const TypeInfo& type, Located& out) const;
    // The first of the kind's suffixes with a file at `path`, or none; `key` is
    // "<kind>:<path>". Remembered inside a LookupBatch.
    const std::string* FileSuffix(const ResourceKind& kind, const std::string& key,
                                  const std::string& path) const;
    ResourceSource MakeSource(const std::string& file, const std::string& path,
                              const std::string& suffix);
    // Enters a freshly made asset under `key`.
    Asset* Register(std::unique_ptr<Asset> asset, const std::string& key, const std::string& path,
                    const std::string& file, const TypeInfo& type, std::string& error);
    // One resource being read and prepared in the background, and the requests waiting
    // for it. The worker or the main thread, whichever claims it first, runs the work.
    struct InFlight;
    static void RunWork(InFlight& work);
    // One step of the kind's main-thread work on finished work; true when none is left.
    bool StepWork(InFlight& work);
    // Builds the asset from finished work on the main thread and enters it.
    Asset* FinishWork(InFlight& work, const TypeInfo& type, std::string& error);
    void HandOffAsync(const std::shared_ptr<InFlight>& work);
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

    std::unique_ptr<Asset> LoadFile(const ResourceKind& kind, const std::string& file,
                                    const std::string& path, const std::string& suffix,
                                    std::string& error);
    void Adopt(std::unique_ptr<Asset> asset);
    void Release(Asset* asset);
    bool DestroyUnused();
    static std::vector<ResourceKind>& Kinds();

    bool InFrame() const { return host_.inFrame && host_.inFrame(); }
    void FlushGraveyard() {
        if (host_.flushGraveyard) host_.flushGraveyard();
    }

    std::string folder_;
    AssetStore* previous_;  // the store that was current before this one
    Host host_;
    std::map<Asset*, std::unique_ptr<Asset>> owned_;
    std::vector<Asset*> sweepList_;                     // DestroyUnused's, kept for its room
    std::map<std::string, Asset*, std::less<>> cache_;  // "<kind>:<path>"
    // Inside a LookupBatch, what FileSuffix found for "<kind>:<path>": the index of the
    // kind's suffix, or -1.
    mutable std::unordered_map<std::string, int> suffixOf_;
    int batchDepth_ = 0;
    std::map<Asset*, std::string> cacheKeyOf_;
    std::vector<Ref<Asset>> unloadQueue_;
    bool unloadUnusedQueued_ = false;
    std::vector<std::string> loading_;  // keys being loaded, for cycle detection
    std::thread::id mainThread_;
    // Requests done without a worker (cached, missing), finished at the next delivery.
    std::vector<std::function<void()>> readyLoads_;
    std::map<std::string, std::shared_ptr<InFlight>, std::less<>> inFlight_;  // by key
    size_t decodes_ = 0;
    // False once the store is gone, for pack arrivals that outlive it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    AssetLoader loader_{
        AssetLoader::DefaultWorkers()};  // last: its workers stop before the rest goes
};

}  // namespace tw
