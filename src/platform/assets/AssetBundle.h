#pragma once
// An asset bundle: a zip archive holding assets under lower-case project paths with
// their extensions ("assets/resources/sounds/a.ogg"), usually opened from the
// streaming-assets folder (AppServices::StreamingAssetsPath). tools/bundler packs them.
//
// Opening reads the archive's directory and checks every entry; entry names are data.
// The whole archive is refused (none, and a reason naming the file and the entry) when
// it is not a zip archive or is damaged or truncated; when an entry name is empty,
// absolute, or holds a backslash, a colon, a control character, an empty part, "." or
// ".."; when a name appears twice; when an entry is encrypted or packed with a method
// this build cannot unpack; or when an entry declares more bytes than the archive can
// hold (packed: more than the archive's size; unpacked: more than its packed size
// allows, or more than 256 MiB). Folder entries ("a/") are skipped. Entries stay packed
// until an asset is asked for; a damaged entry then fails alone, with an error. Opening
// reads the whole directory on the calling thread: about 7 us per entry.
//
// Assets by entry name and type. The entry's suffix decides what it can be: ".png",
// ".jpg", ".jpeg" a texture and its sprites (the picture's sprite description is the
// entry of the same name plus ".meta", see SpriteMeta.h; such entries are not assets of
// their own); ".ogg", ".wav" an audio clip; ".template.json" a template; ".asset.json"
// a designer asset; ".txt", ".json", ".bytes", ".csv", ".xml", ".yaml", ".yml", ".html"
// a text asset. A template's own references to assets load from the built-in resources.
// Asking again gives the same asset while it lives. Taken assets are run-time assets of
// the asset store; the bundle does not hold them, so releasing unused assets frees those
// nothing refers to (asking again then decodes them anew).
//
// The bundle's name is its path relative to the streaming-assets folder when it was
// opened from inside it ("pages/menu"), else its file name.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/TypeInfo.h"

namespace tw {

class AssetBundle final : public Asset {
    TW_OBJECT(AssetBundle, Asset)
public:
    // An empty bundle with nothing open; use the openers below.
    AssetBundle();
    ~AssetBundle() override;

    // Opens the archive and hands the bundle to the asset store. None and a reason on
    // failure (the LoadFromFile without `error` logs it).
    static AssetBundle* LoadFromFile(const std::string& path, std::string& error);
    static AssetBundle* LoadFromFile(const std::string& path);
    // The same, owned by the caller (tools, tests). The bytes are kept while it is open.
    static std::unique_ptr<AssetBundle> Open(const std::string& path, std::string& error);
    static std::unique_ptr<AssetBundle> OpenMemory(std::vector<uint8_t> bytes, std::string name,
                                                   std::string& error);

    // Asset entry names in archive order (sprite descriptions left out).
    const std::vector<std::string>& GetAllAssetNames() const { return names_; }
    bool Contains(std::string_view name) const;
    // False once unloaded.
    bool IsOpen() const { return archive_ != nullptr; }

    // The asset at entry `name` as `type` (or a type derived from it): none when there is
    // no such entry or it cannot be that type; none and an error (logged by the form
    // without `error`) when the entry or its data is damaged.
    Asset* LoadAsset(std::string_view name, const TypeInfo& type, std::string& error);
    Asset* LoadAsset(std::string_view name, const TypeInfo& type);
    template <class T>
    T* LoadAsset(std::string_view name) {
        return dynamic_cast<T*>(LoadAsset(name, T::StaticType()));
    }
    // The asset and its parts that are `type`s: for a picture its texture and then its
    // sprites in sheet order (for sprites: every sprite of the sheet). Empty when none.
    std::vector<Asset*> LoadAssetWithSubAssets(std::string_view name, const TypeInfo& type);
    template <class T>
    std::vector<T*> LoadAssetWithSubAssets(std::string_view name) {
        std::vector<T*> out;
        for (Asset* a : LoadAssetWithSubAssets(name, T::StaticType()))
            out.push_back(static_cast<T*>(a));
        return out;
    }
    // The raw bytes of any entry (sprite descriptions included). False and a reason when
    // there is none or it is damaged.
    bool ReadEntry(std::string_view name, std::string& bytes, std::string& error) const;

    // Closes the archive; with `unloadAllLoadedObjects` also destroys every asset taken
    // from it that still lives (a picture's sprites too), otherwise they stay with the
    // store. The bundle itself is destroyed (at the end of a running frame): handles to
    // it read none. Unloading twice does nothing.
    void Unload(bool unloadAllLoadedObjects);

    // An open bundle waits for Unload.
    bool IsUnused() const override { return !IsOpen() && HandleCount() == 0; }

    // Whether `name` may name an entry; `why` says what is wrong with it.
    static bool IsSafeEntryName(std::string_view name, std::string& why);

    // Largest unpacked entry accepted.
    static constexpr uint64_t kMaxEntryBytes = 256ull << 20;

private:
    struct Archive;
    static std::unique_ptr<AssetBundle> Finish(std::unique_ptr<Archive> archive, std::string name,
                                               std::string& error);
    std::string Label(std::string_view entry) const;
    Asset* Decode(size_t kind, const std::string& entry, std::string& error);

    std::unique_ptr<Archive> archive_;
    std::vector<std::string> names_;
    std::map<std::string, uint64_t, std::less<>> entries_;  // every file entry -> index
    // "<kind>:<entry>" -> what was taken, weakly.
    std::map<std::string, std::weak_ptr<detail::Anchor>, std::less<>> taken_;
};

}  // namespace tw
