/*
 * Keeps track of which asset files sit in packs that are not here yet, and calls back the code
 * waiting for them. SetIndex fills the tables that the lookups read: file to pack, scene to packs,
 * and one state per pack. Request marks the missing packs and hands them to the fetcher; Arrived
 * just notes the outcome, and Deliver later turns the pack present and runs its waiters. Between
 * those two calls a pack still counts as missing. The tables have no lock, and pointers into them
 * last until the next SetIndex or Clear.
 */
#include "platform/assets/AssetPacks.h"

#include <algorithm>
#include <memory>

#include "platform/core/JsonParse.h"
#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/core/TextFile.h"
#endif

namespace tw {

#ifdef __EMSCRIPTEN__
namespace {
// The page's script (web/pre.js) writes the index before the game starts and fetches
// packs when asked; it calls tracewild_pack_arrived when one is in place.
void InstallPagePacks(AssetPacks& packs) {
    std::string json, error;
    if (!ReadTextFile("/assets/packs.json", json)) return;  // a build without packs
    // After a refused index no fetcher is set and the tables stay empty, so lookups find no pack
    // and files are read from where they lie.
    if (!packs.SetIndex(json, "/assets", error)) {
        Log::Error("Asset packs: " + error);
        return;
    }
    packs.SetFetcher([](const AssetPacks::Pack& pack, bool blocking) {
        EM_ASM({ Module.tracewildFetchPack(UTF8ToString($0), !!$1); }, pack.name.c_str(), blocking);
    });
}
}  // namespace
#endif

// The lambda runs on the first call alone, so the page's index is read when something first asks
// for the packs.
AssetPacks& AssetPacks::Shared() {
    static AssetPacks* packs = [] {
        auto* p = new AssetPacks();  // lives as long as the process: stores outlive main
#ifdef __EMSCRIPTEN__
        InstallPagePacks(*p);
#endif
        return p;
    }();
    return *packs;
}

// Builds the new tables in locals and moves them into the members at the very end, which is why an
// early return leaves the previous index whole. Keep new checks above that point.
bool AssetPacks::SetIndex(std::string_view json, std::string root, std::string& error) {
    Json doc;
    if (!ParseJson(json, doc, error)) return false;
    if (!doc.is_object() || !doc.contains("packs") || !doc["packs"].is_array()) {
        error = "the index has no \"packs\" list";
        return false;
    }
    std::vector<State> packs;
    std::unordered_map<std::string, size_t> packOf;
    std::unordered_map<std::string, size_t> byName;
    for (const Json& p : doc["packs"]) {
        State s;
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
            p["name"].get<std::string>().empty()) {
            error = "a pack of the index has no name";
            return false;
        }
        s.pack.name = p["name"].get<std::string>();
        // packs.size() is the index this pack gets when it is pushed at the end of the loop body:
        // the first pack maps to 0, the second to 1.
        if (!byName.emplace(s.pack.name, packs.size()).second) {
            error = "the pack \"" + s.pack.name + "\" is listed twice";
            return false;
        }
        if (p.contains("bytes") && p["bytes"].is_number_unsigned())
            s.pack.bytes = p["bytes"].get<uint64_t>();
        // A missing or non-boolean value counts as not present, so the pack has to be fetched
        // before its files are read.
        s.pack.present =
            p.contains("present") && p["present"].is_boolean() && p["present"].get<bool>();
        for (const char* list : {"files", "needs"}) {
            if (!p.contains(list)) continue;
            if (!p[list].is_array()) {
                error = "the pack \"" + s.pack.name + "\" has a \"" + list + "\" that is no list";
                return false;
            }
            for (const Json& f : p[list]) {
                // A file is its path, or [path, offset, size] (the page's reader wants those).
                const Json& name = f.is_array() && !f.empty() ? f[0] : f;
                // An entry ["Map/Decor.png", 0, 512] gives the name "Map/Decor.png". An empty
                // array is kept as it is and rejected here, since it is no string.
                if (!name.is_string()) {
                    error = "the pack \"" + s.pack.name + "\" lists a " + list +
                            " entry that is no name";
                    return false;
                }
                (list[0] == 'f' ? s.pack.files : s.pack.needs).push_back(name.get<std::string>());
            }
        }
        for (const std::string& f : s.pack.files) {
            if (auto [it, fresh] = packOf.emplace(f, packs.size()); !fresh) {
                error = "\"" + f + "\" is in two packs, \"" + packs[it->second].pack.name +
                        "\" and \"" + s.pack.name + "\"";
                return false;
            }
        }
        packs.push_back(std::move(s));
    }
    std::unordered_map<std::string, std::vector<std::string>> scenes;
    if (doc.contains("scenes") && doc["scenes"].is_object()) {
        for (const auto& [scene, list] : doc["scenes"].items()) {
            for (const Json& n : list) {
                if (!n.is_string() || !byName.count(n.get<std::string>())) {
                    error = "the scene \"" + scene + "\" needs a pack the index does not have";
                    return false;
                }
                scenes[scene].push_back(n.get<std::string>());
            }
        }
    }
    // Checked after the whole list is read, so a pack may need one that is listed further down.
    for (const State& s : packs) {
        for (const std::string& n : s.pack.needs) {
            if (!byName.count(n)) {
                error = "the pack \"" + s.pack.name + "\" needs \"" + n + "\", which is not listed";
                return false;
            }
        }
    }
    root_ = std::move(root);
    // Relative expects the slash right after the root, so "/assets/" is stored as "/assets".
    while (!root_.empty() && root_.back() == '/')
        root_.pop_back();
    packs_ = std::move(packs);
    packOfFile_ = std::move(packOf);
    scenes_ = std::move(scenes);
    // Arrivals are stored as indices into packs_; old ones would point at the wrong pack of the
    // new index.
    arrived_.clear();
    return true;
}

void AssetPacks::Clear() {
    root_.clear();
    packs_.clear();
    packOfFile_.clear();
    scenes_.clear();
    arrived_.clear();
    fetcher_ = nullptr;
}

// With the root "/assets", "/assets/Scenes/Game.json" becomes "Scenes/Game.json", while
// "/assets2/a.png" stays unchanged because the character after the root is no slash. A path that
// is already relative passes through too.
std::string AssetPacks::Relative(std::string_view file) const {
    if (!root_.empty() && file.size() > root_.size() && file.starts_with(root_) &&
        file[root_.size()] == '/')
        file.remove_prefix(root_.size() + 1);
    return std::string(file);
}

const AssetPacks::Pack* AssetPacks::PackOf(std::string_view file) const {
    if (packs_.empty()) return nullptr;
    auto it = packOfFile_.find(Relative(file));
    return it == packOfFile_.end() ? nullptr : &packs_[it->second].pack;
}

AssetPacks::State* AssetPacks::FindState(std::string_view name) {
    for (State& s : packs_) {
        if (s.pack.name == name) return &s;
    }
    return nullptr;
}

const AssetPacks::Pack* AssetPacks::Find(std::string_view name) const {
    for (const State& s : packs_) {
        if (s.pack.name == name) return &s.pack;
    }
    return nullptr;
}

bool AssetPacks::Waiting(std::string_view file) const {
    const Pack* p = PackOf(file);
    return p && !p->present;
}

std::vector<std::string> AssetPacks::ScenePacks(const std::string& scene) const {
    auto it = scenes_.find(scene);
    return it == scenes_.end() ? std::vector<std::string>{} : it->second;
}

// Collect leaves out names the index lacks, so Find cannot return null here, and an unknown pack
// gives an empty list, for which all_of is true.
bool AssetPacks::Ready(const std::string& pack) const {
    std::vector<std::string> names;
    Collect(pack, names);
    return std::all_of(names.begin(), names.end(),
                       [&](const std::string& n) { return Find(n)->present; });
}

// Walks the needs depth first. The check for names already in the list also ends loops: if a needs
// b and b needs a, the result is a, b.
void AssetPacks::Collect(const std::string& name, std::vector<std::string>& out) const {
    if (std::find(out.begin(), out.end(), name) != out.end()) return;
    const Pack* p = Find(name);
    if (!p) return;
    out.push_back(name);
    for (const std::string& n : p->needs)
        Collect(n, out);
}

// Gathers the missing packs first, then registers one waiter on each and asks for those not yet on
// their way. The State pointers are held across the fetcher calls, so a fetcher must not replace
// or clear the index.
void AssetPacks::Request(const std::string& pack, bool blocking, std::function<void(bool)> then,
                         const std::string& why) {
    std::vector<std::string> names;
    Collect(pack, names);
    std::vector<State*> missing;
    for (const std::string& n : names) {
        State* s = FindState(n);
        if (s && !s->pack.present) missing.push_back(s);
    }
    if (missing.empty()) {
        if (then) then(true);
        return;
    }
    // One answer once every missing pack has arrived; ok only if all did.
    struct Join {
        // With two packs missing, left goes 2, 1, 0 and the callback runs at 0. One failure keeps
        // ok false, yet the answer still waits for the other pack.
        size_t left;
        bool ok = true;
        std::function<void(bool)> then;
    };
    auto join = then ? std::make_shared<Join>(Join{missing.size(), true, std::move(then)})
                     : std::shared_ptr<Join>();
    for (State* s : missing) {
        if (join) {
            s->waiters.push_back([join](bool ok) {
                join->ok = join->ok && ok;
                if (--join->left == 0) join->then(join->ok);
            });
        }
        // A background request for a pack already in flight asks nothing new. A blocking one asks
        // again if the earlier requests were all background ones, and a second blocking one does
        // not.
        const bool ask = !s->requested || (blocking && !s->blocking);
        s->requested = true;
        s->blocking = s->blocking || blocking;
        if (!ask) continue;
        Log::Info("Asset packs: fetching \"" + s->pack.name + "\"" +
                  (blocking ? " (waited for" : " (ahead") +
                  (why.empty() ? std::string(")") : ", for " + Relative(why) + ")"));
        if (fetcher_) {
            fetcher_(s->pack, blocking);
        } else {
            Log::Error("Asset packs: nothing fetches the pack \"" + s->pack.name + "\"");
            // This only queues the failure. The waiter added above hears of it at the next
            // Deliver, not inside this call.
            Arrived(s->pack.name, false, "no fetcher");
        }
    }
}

void AssetPacks::WhenPresent(const std::vector<std::string>& files, bool blocking,
                             std::function<void(bool)> then) {
    std::vector<std::string> packs;
    for (const std::string& f : files) {
        const Pack* p = PackOf(f);
        if (p && !p->present && std::find(packs.begin(), packs.end(), p->name) == packs.end())
            packs.push_back(p->name);
    }
    if (packs.empty()) {
        if (then) then(true);
        return;
    }
    // Holds the packs still to answer and whether all went well so far. The count is complete
    // before the first Request, so no answer can bring it to 0 early.
    auto left = std::make_shared<std::pair<size_t, bool>>(packs.size(), true);
    // The callback is shared because each Request gets its own lambda, while the caller must be
    // answered once.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(then));
    for (const std::string& p : packs) {
        // Picks the first file of this pack, as the reason shown in the log line.
        const auto first = std::find_if(files.begin(), files.end(), [&](const std::string& f) {
            const Pack* of = PackOf(f);
            return of && of->name == p;
        });
        Request(
            p, blocking,
            [left, shared](bool ok) {
                left->second = left->second && ok;
                if (--left->first == 0 && *shared) (*shared)(left->second);
            },
            first == files.end() ? std::string() : *first);
    }
}

void AssetPacks::Arrived(const std::string& pack, bool ok, const std::string& error) {
    State* s = FindState(pack);
    if (!s) {
        Log::Warning("Asset packs: \"" + pack + "\" arrived but the index has no such pack");
        return;
    }
    if (!ok)
        Log::Error("Asset packs: the pack \"" + pack + "\" could not be fetched" +
                   (error.empty() ? std::string() : ": " + error));
    // Notes the pack's index and leaves its state alone, so Waiting and Ready keep their answers
    // until Deliver.
    arrived_.emplace_back(static_cast<size_t>(s - packs_.data()), ok);
}

size_t AssetPacks::Deliver() {
    if (arrived_.empty()) return 0;
    std::vector<std::pair<size_t, bool>> arrived;
    // Arrivals reported while the waiters run land in the emptied list and are handled by the next
    // call.
    arrived.swap(arrived_);
    std::vector<std::function<void(bool)>> run;
    std::vector<bool> oks;
    for (auto [index, ok] : arrived) {
        State& s = packs_[index];
        if (ok) s.pack.present = true;
        // Cleared after a failure as well, so that a later Request asks the fetcher again. A
        // failure does not take back a pack that is already present.
        s.requested = s.blocking = false;
        for (auto& w : s.waiters) {
            run.push_back(std::move(w));
            oks.push_back(ok);
        }
        s.waiters.clear();
    }
    // Waiters may ask for more packs (and so touch the states): run after the bookkeeping.
    for (size_t i = 0; i < run.size(); ++i)
        run[i](oks[i]);
    return arrived.size();
}

// A pack that has arrived but is not delivered yet still counts, since both flags change in
// Deliver.
size_t AssetPacks::InFlight() const {
    return static_cast<size_t>(std::count_if(packs_.begin(), packs_.end(), [](const State& s) {
        return s.requested && !s.pack.present;
    }));
}

}  // namespace tw

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void tracewild_pack_arrived(const char* name, int ok,
                                                            const char* error) {
    // A std::string must not be built from a null pointer, so null turns into an empty string
    // first.
    tw::AssetPacks::Shared().Arrived(name ? name : "", ok != 0, error ? error : "");
}
#endif
