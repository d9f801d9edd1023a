#pragma once
// The raw-bytes strategy: pictures are raw encoded files in the built-in resources
// (RawBytes.h: the picture at path P is P plus one of the image extensions, its meta
// text P plus the extension plus ".meta"), decoded into textures on the main thread when
// first asked for and cut into sprites by their meta text (YAMLParser). Everything that
// is not a texture loads as with ResourcesLoaderDefault.
//
//   Load<Texture>(P)  the texture cut by ExtractSprites(P) while it is cached; otherwise
//                     the first picture found for P, decoded into a new texture (not
//                     cached: loading again decodes again), bilinear, with the wrap mode
//                     of P.png.meta (clamp without one), named after P's file name. No
//                     picture: std::invalid_argument "Incorrect asset name:" + P. A file
//                     that is no picture: none and an error naming it.
//   ExtractSprites(P, texture)  the cached sprites of P; otherwise the sprites of the
//                     first meta text found for P that has a sprite list (cut from
//                     `texture`, centred pivots; a sprite without its own pixels per unit
//                     takes the text's "spritePixelsToUnits: " anywhere, else 100), or,
//                     when none has a list, one sprite of the whole texture with the
//                     pixels per unit of P.meta (100 without one). The result is cached
//                     for P, an empty list too. Bad numbers: NumberFormatError; a sprite
//                     outside the texture: std::invalid_argument. Nothing is cached then.
//   Unload(T)         a cached texture leaves the cache and is destroyed (its sprites are
//                     left to the engine); anything else is destroyed.
//
// The cache is process-wide, shared by every instance; an entry whose texture was
// destroyed by other means counts as absent. Main thread only.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "resources/ResourcesLoaderBase.h"
#include "resources/SpriteInfo.h"

namespace tw {

class ResourcesLoaderBytes : public ResourcesLoaderBase {
public:
    ResourcesLoaderBytes() = default;

    // Image extensions, tried in this order. The engine decodes PNG and JPEG; the other
    // kinds are found but fail to decode.
    static constexpr std::string_view kImageExtensions[] = {".png", ".jpg", ".jpeg", ".bmp",
                                                            ".tif", ".tga", ".psd",  ".webp"};

    using ResourcesLoaderBase::Load;
    Asset* Load(std::string_view path, const TypeInfo& type) override;
    void Unload(Object* T) override;
    std::vector<Ref<Sprite>> ExtractSprites(std::string_view path, Texture* texture) override;
    void SetNavigationController(
        std::shared_ptr<NavigationControllerBase> navigationController) override;

private:
    struct CacheEntry {
        std::string path;
        Ref<Texture> texture;
        std::vector<Ref<Sprite>> sprites;
    };
    // In insertion order.
    static std::vector<CacheEntry>& _texturesFromBytes();
    static CacheEntry* FindCached(std::string_view path);

    static TextureWrapMode ReadWrapModeFromMeta(const std::string& path);
    static float ReadSpriteSizeFromMeta(const std::string& path);
};

}  // namespace tw
