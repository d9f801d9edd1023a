#pragma once
// Asset files that arrive while the game runs, in packs (the browser build's: a page
// fetches its first pack before the game starts and the others as the game needs them).
//
// An index (the build's "packs.json") names each pack, the files it holds (paths under
// the assets folder: "Resources/Map/Decor.png", "Scenes/Game.json"), whether it is there
// from the start, and the packs a scene needs beyond its own file's. Without an index
// (desktop builds) every file is where it lies and nothing here acts.
//
// A file of a pack that has not arrived counts as existing: the asset store and the
// scene manager wait for it. AssetStore::LoadAsync asks for its pack and reads once it is
// in; a queued scene load waits for the scene's packs; AssetStore::WhenAvailable runs code
// once resources are in. A plain Load of such a file fails, naming the pack, and asks for
// it (a fault of the pack layout, or of a caller that should have waited).
//
// Fetching is the platform's (SetFetcher: the page's script); it calls Arrived when a
// pack's files are in place, and the waiting code runs on the main thread at the start
// of the next frame (Deliver, from AssetStore::ProcessAsyncLoads), so arrivals between
// frames never land in the middle of one. A failed fetch is reported to the waiters too
// (ok false): their loads then fail with the usual "cannot be read"; the pack may be
// asked for again. Main thread only. Costs: one hash lookup per file question.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw {

class AssetPacks {
public:
    struct Pack {
        std::string name;
        uint64_t bytes = 0;  // its download, for progress
        std::vector<std::string> files;
        std::vector<std::string> needs;  // packs it is used with (their files refer to them)
        bool present = false;
    };
    // Asks the platform for a pack; `blocking`: something waits on screen for it (the page
    // shows its loading screen), else it is fetched in the background.
    using Fetcher = std::function<void(const Pack& pack, bool blocking)>;

    // The process's packs (the engine's stores and scene managers ask these).
    static AssetPacks& Shared();

    // Takes an index: {"packs": [{"name", "bytes", "files": [path or [path, ...]],
    // "needs": [...], "present"}], "scenes": {"Game": ["game"]}}. `root` is the folder the
    // paths are under ("/assets"). False and a reason (the index before stays) on bad JSON,
    // a pack without a name, a file in two packs or a scene naming an unknown pack.
    bool SetIndex(std::string_view json, std::string root, std::string& error);
    // No index: everything present.
    void Clear();
    bool Active() const { return !packs_.empty(); }
    void SetFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }

    // The pack holding `file` (a full path under the root, or one relative to it); none
    // for a file in no pack.
    const Pack* PackOf(std::string_view file) const;
    const Pack* Find(std::string_view name) const;
    // In a pack, arrived or not.
    bool Holds(std::string_view file) const { return PackOf(file) != nullptr; }
    // In a pack that has not arrived.
    bool Waiting(std::string_view file) const;
    // The pack and the packs it needs (theirs too) have arrived; true for an unknown name.
    bool Ready(const std::string& pack) const;
    // The packs a scene needs beyond the one holding its file.
    std::vector<std::string> ScenePacks(const std::string& scene) const;

    // Runs `then(ok)` at a delivery once `pack` (and the packs it needs) arrived, or at
    // once when they are here; asks the fetcher for each missing one (once while in
    // flight; again with blocking set when a blocking request joins a background one).
    // `why` names what asked (a file, a scene) in the log line of the fetch.
    void Request(const std::string& pack, bool blocking, std::function<void(bool ok)> then = {},
                 const std::string& why = {});
    // The same for every pack holding one of `files` (files in no pack are here).
    void WhenPresent(const std::vector<std::string>& files, bool blocking,
                     std::function<void(bool ok)> then);

    // The platform's side: the pack's files are in place (ok), or the fetch failed.
    void Arrived(const std::string& pack, bool ok, const std::string& error = {});
    // Runs the waiters of packs that arrived since the last call; returns how many.
    size_t Deliver();
    // Packs asked for and not arrived.
    size_t InFlight() const;

private:
    struct State {
        Pack pack;
        bool requested = false, blocking = false;
        std::vector<std::function<void(bool)>> waiters;
    };
    State* FindState(std::string_view name);
    std::string Relative(std::string_view file) const;
    // The pack and the packs it needs, missing ones first asked for.
    void Collect(const std::string& name, std::vector<std::string>& out) const;

    std::string root_;
    std::vector<State> packs_;
    std::unordered_map<std::string, size_t> packOfFile_;  // relative path -> index
    std::unordered_map<std::string, std::vector<std::string>> scenes_;
    std::vector<std::pair<size_t, bool>> arrived_;  // pack index, ok; for Deliver
    Fetcher fetcher_;
};

}  // namespace tw
