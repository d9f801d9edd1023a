/*
 * Turns raw picture files into textures and cuts them into sprites as their meta texts say. Load
 * decodes a picture but does not remember it; ExtractSprites, called next with that texture,
 * stores texture and sprites together under the path. From then on both calls answer from that
 * entry, until Unload removes it or the texture is destroyed. The path must be spelled the same in
 * both calls, since entries are matched by exact text.
 */
#include "resources/ResourcesLoaderBytes.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/Engine.h"
#include "platform/display/Image.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteMeta.h"
#include "resources/RawBytes.h"
#include "resources/ResourcesLoaderDefault.h"
#include "resources/YAMLParser.h"

namespace tw {

// The function-local static is built on the first call and is the one list that all instances work
// on.
std::vector<ResourcesLoaderBytes::CacheEntry>& ResourcesLoaderBytes::_texturesFromBytes() {
    static std::vector<CacheEntry> cache;
    return cache;
}

// The returned pointer goes into the vector, so it is good only until an entry is added or erased.
// A path has at most one entry, because ExtractSprites adds one only after this lookup has found
// none.
ResourcesLoaderBytes::CacheEntry* ResourcesLoaderBytes::FindCached(std::string_view path) {
    auto& cache = _texturesFromBytes();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->path != path) continue;
        if (it->texture) return &*it;
        // Destroyed elsewhere (or left from an engine that is gone): not cached any more.
        cache.erase(it);
        // Returns at once, since the erase has invalidated the iterator.
        return nullptr;
    }
    return nullptr;
}

TextureWrapMode ResourcesLoaderBytes::ReadWrapModeFromMeta(const std::string& path) {
    std::optional<RawBytes> raw = ReadRawBytes(path);
    if (!raw) return TextureWrapMode::Clamp;
    return YAMLParser::ParseWrapMode(raw->bytes);
}

// Serves whole-picture sprites only; sheets with a sprite list take their sizes in ExtractSprites.
float ResourcesLoaderBytes::ReadSpriteSizeFromMeta(const std::string& path) {
    std::optional<RawBytes> raw = ReadRawBytes(path);
    if (!raw) return 100.0f;
    return YAMLParser::ParseSpriteSize(raw->bytes, path);
}

Asset* ResourcesLoaderBytes::Load(std::string_view path, const TypeInfo& type) {
    if (!type.IsA(Texture::StaticType())) return ResourcesLoaderDefault::LoadBuiltIn(path, type);
    if (CacheEntry* cached = FindCached(path)) return cached->texture.Get();

    std::optional<RawBytes> raw;
    // For "Images/a" this tries "Images/a.png", then "Images/a.jpg" and so on. The first file that
    // can be read decides: if it does not decode, later extensions are not tried.
    for (std::string_view extension : kImageExtensions) {
        raw = ReadRawBytes(std::string(path) + std::string(extension));
        if (raw) break;
    }
    if (!raw) throw std::invalid_argument("Incorrect asset name:" + std::string(path));

    // Decoded before the texture exists, so a file that is no picture leaves nothing.
    Image image;
    std::string why;
    if (!DecodeImage(raw->bytes.data(), raw->bytes.size(), image, why)) {
        Log::Error("ResourcesLoaderBytes: " + raw->file + " is not a picture (" + why + ")");
        return nullptr;
    }
    const TextureWrapMode wrap = ReadWrapModeFromMeta(std::string(path) + ".png.meta");
    // The 2 by 2 size is only a starting value; SetImage below supplies the decoded picture.
    Texture* texture = Texture::Create(2, 2, FileNameWithoutExtension(path));
    texture->SetFormat(TextureFormat::ARGB32);
    texture->SetFilterMode(FilterMode::Bilinear);
    texture->SetWrapMode(wrap);
    texture->SetImage(std::move(image));
    return texture;
}

std::vector<Ref<Sprite>> ResourcesLoaderBytes::ExtractSprites(std::string_view path,
                                                              Texture* texture) {
    // Hands out a copy of the cached list. The texture argument is not looked at in this case, so
    // it may be null or differ from the cached one.
    if (CacheEntry* cached = FindCached(path)) return cached->sprites;

    // The first meta text with a list, kept for the sheet's size.
    std::optional<std::vector<SpriteInfo>> list;
    std::string listFile;
    std::string listText;
    // A meta text without a sprite list does not end the search; the next extension may still have
    // one.
    for (std::string_view extension : kImageExtensions) {
        listFile = std::string(path) + std::string(extension) + ".meta";
        std::optional<RawBytes> raw = ReadRawBytes(listFile);
        if (!raw) continue;
        list = YAMLParser::ParseSpritesRect(raw->bytes, listFile);
        if (list) {
            listText = std::move(raw->bytes);
            break;
        }
    }
    // Tested only after the cache, because a new sheet cannot be cut without its picture. Nothing
    // is cached, so a later call with a texture can succeed.
    if (!texture) {
        Log::Error("ResourcesLoaderBytes.ExtractSprites: no texture given for \"" +
                   std::string(path) + "\"; load it first");
        return {};
    }

    std::vector<Ref<Sprite>> sprites;
    if (list) {
        // A sprite without its own size takes the sheet's, else 100.
        float sheetSize = 100.0f;
        // The sheet's size is looked up once at most, and only if some sprite has size 0. With
        // sizes 0 and 50 and a sheet size of 32, the sprites get 32 and 50.
        for (const SpriteInfo& info : *list) {
            if (info.Size != 0) continue;
            sheetSize = SpriteMeta::FindPixelsPerUnit(listText, listFile).value_or(100.0f);
            break;
        }
        const auto width = static_cast<float>(texture->GetWidth());
        const auto height = static_cast<float>(texture->GetHeight());
        // All rectangles are checked before the first sprite is created, so a bad one leaves no
        // half-cut sheet behind. Touching the edge is allowed: in a picture 64 wide, x 32 with
        // width 32 ends at 64 and passes, while x 33 throws.
        for (const SpriteInfo& info : *list) {
            const Rect& r = info.Rect;
            if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + r.width > width ||
                r.y + r.height > height) {
                throw std::invalid_argument(listFile + ": sprite '" + info.Name +
                                            "' does not lie inside the " +
                                            std::to_string(texture->GetWidth()) + " x " +
                                            std::to_string(texture->GetHeight()) + " picture");
            }
        }
        for (const SpriteInfo& info : *list) {
            const float size = info.Size != 0 ? info.Size : sheetSize;
            sprites.emplace_back(Sprite::Create(texture, info.Rect, {0.5f, 0.5f}, size, info.Name));
        }
    } else {
        // Without a list the whole picture is one sprite. Its meta text is looked for at the path
        // plus ".meta", with no image extension between.
        const float size = ReadSpriteSizeFromMeta(std::string(path) + ".meta");
        Rect whole(0, 0, static_cast<float>(texture->GetWidth()),
                   static_cast<float>(texture->GetHeight()));
        sprites.emplace_back(
            Sprite::Create(texture, whole, {0.5f, 0.5f}, size, FileNameWithoutExtension(path)));
    }
    // Reached only when nothing above has thrown, so an entry always holds a complete result.
    _texturesFromBytes().push_back({std::string(path), Ref<Texture>(texture), sprites});
    return sprites;
}

void ResourcesLoaderBytes::Unload(Object* T) {
    auto& cache = _texturesFromBytes();
    // Entries whose texture is gone count as absent, so they never stand in for T.
    std::erase_if(cache, [](const CacheEntry& e) { return !e.texture; });
    // Null for anything that is not a texture; the search below then matches no entry and T is
    // simply destroyed.
    auto* texture = dynamic_cast<Texture*>(T);
    auto it = std::find_if(cache.begin(), cache.end(), [&](const CacheEntry& e) {
        return texture && e.texture.Get() == texture;
    });
    if (it == cache.end()) {
        if (T) Destroy(T);
        return;
    }
    // Removing the entry also drops its references to the sprites. The next Load of this path
    // decodes the file again.
    cache.erase(it);
    Destroy(texture);
}

void ResourcesLoaderBytes::SetNavigationController(std::shared_ptr<NavigationControllerBase>) {}

}  // namespace tw
