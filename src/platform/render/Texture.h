#pragma once
// A picture in 8-bit RGBA held by the engine: made empty at a size, or decoded from PNG
// or JPEG or WebP bytes or files. Load<Texture>("Images/x") reads Images/x.png, .jpg, .jpeg or
// .webp from the resources folder.
//
// A picture may be a sprite sheet: its meta text beside it ("Images/x.png.meta", format
// in SpriteMeta.h) lists named rectangles, the sheet's pixels per unit and the wrap mode.
// Load<Texture> reads it with the picture; a meta text that cannot be read, or a sprite
// reaching outside the picture, fails the load with an error naming the meta file.
// GetSprites() gives the sheet's sprites (made on first use, owned by the asset store,
// not held by the texture: releasing unused assets frees those nothing refers to, and
// they are made again when asked for); without a list the picture is one sprite.
//
// Pixel coordinates have their origin at the bottom-left corner (y up), like the rest
// of the engine. Changes show at the next rendered frame (the renderer uploads a
// texture again when its revision changed).
//
// Pictures are held once. A picture loaded from a resource (a file, or a bundle's entry
// while the bundle is open) lets its decoded pixels go once the renderer has uploaded
// them (width * height * 4 bytes; the renderer's copy is the one that stays), and reads
// and decodes its data again when they are needed:
//   - the renderer lost its textures (a device reset, a headless display resized): the
//     next draw decodes the file again and uploads it (a decode on the main thread, 1 to
//     40 ms for the game's pictures, only on such a reset);
//   - pixel reads: GetPixel (the alpha hit test of UI images; content checks) or
//     GetImage decode them again, and a texture read by GetPixel keeps them from then on
//     (a hit test reads on every touch);
//   - KeepPixels() keeps them for code that reads a picture often.
// Textures made at run time, or whose pixels were changed (SetPixel, Fill, SetImage,
// LoadImage), have nothing to read again and keep their pixels. Until the first upload
// (headless runs that draw nothing, pictures loaded ahead of being shown) the pixels are
// in memory too.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/TypeInfo.h"
#include "platform/display/Image.h"
#include "platform/math/Color.h"

namespace tw {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
// The SDL renderer clamps texture coordinates whatever the mode; sprites only sample
// inside their rectangle, so the mode matters only to code that reads it.
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

// The format a texture was asked for. Pixels are always held as 8-bit RGBA; the format
// is kept for the code that reads it.
enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

TW_DECLARE_ENUM(FilterMode)
TW_DECLARE_ENUM(TextureWrapMode)
TW_DECLARE_ENUM(TextureFormat)

class Sprite;
struct SpriteMetaEntry;

class Texture final : public Asset {
    TW_OBJECT(Texture, Asset)
public:
    Texture() = default;
    // Transparent black pixels; sizes below 0 count as 0.
    Texture(int width, int height);
    // A large picture's pixels are freed on another thread (see core/BackgroundFree.h).
    ~Texture() override;

    // A run-time texture owned by the asset store.
    static Texture* Create(int width, int height, std::string name = "Texture");

    int GetWidth() const { return image_.width; }
    int GetHeight() const { return image_.height; }

    FilterMode GetFilterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode GetWrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }

    // Replaces size and pixels with the decoded picture. Bad data: false, an error in
    // the log, the texture unchanged.
    bool LoadImage(const void* data, size_t size);
    bool LoadImage(const std::vector<uint8_t>& bytes) {
        return LoadImage(bytes.data(), bytes.size());
    }
    bool LoadImageFile(const std::string& path);
    // Takes decoded pixels as they are.
    void SetImage(Image image);

    // Outside the texture: GetPixel gives transparent black, SetPixel does nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    void Fill(Color color);

    // Top row first, as uploaded (decoded again first if they were let go).
    const Image& GetImage() const;
    // Whether the decoded pixels are in memory now.
    bool HasPixelsInMemory() const {
        return !image_.pixels.empty() || image_.width == 0 || image_.height == 0;
    }
    // True while the pixels can be let go and read again (a resource's picture not
    // changed since, and nothing asked to keep them).
    bool CanReleasePixels() const { return reread_ && !keepPixels_; }
    // Keeps the pixels in memory from now on (decoding them again if they were let go).
    void KeepPixels();
    // The renderer calls this once it holds the pixels: they go when they can be read
    // again. Changes nothing that is drawn (the revision stays).
    void ReleasePixelsAfterUpload() const;
    // Where a resource's picture is read from again: bytes of a PNG or JPEG. Set by the
    // loader; none for textures made at run time.
    using Reread = std::function<bool(std::string& bytes, std::string& error)>;
    void SetReread(Reread reread) { reread_ = std::move(reread); }
    // Counts changes of pixels and filter mode.
    uint64_t Revision() const { return revision_; }

    TextureFormat GetFormat() const { return format_; }
    void SetFormat(TextureFormat format) { format_ = format; }

    // Sprite sheet. Reads the sheet from a meta text (after the picture, whose size the
    // sprites are checked against): the sprite list, the wrap mode, and the pixels per
    // unit of the whole picture and of sprites without their own ("spritePixelsToUnits: "
    // anywhere in the text, else 100). False and a reason (naming `label` and the line)
    // when the text cannot be read or a sprite is empty or reaches outside the picture;
    // the texture is then unchanged.
    bool ReadSpriteMeta(std::string_view metaText, std::string_view label, std::string& error);
    // The sheet's sprites in list order, or the whole picture as one sprite (centred pivot,
    // named like the texture) when there is no list; empty for a list without a complete
    // sprite. Asking again gives the same sprites while they live.
    std::vector<Sprite*> GetSprites() const;
    // One of them by position (making only that one), or none past the end.
    Sprite* GetSprite(size_t index) const;
    size_t GetSpriteCount() const;
    // The sprites made so far that still live (GetSprites makes none).
    std::vector<Sprite*> GetLiveSprites() const;
    // The sheet's sprite of that name, or none.
    Asset* GetSubAsset(const std::string& name) const override;
    std::vector<Asset*> GetSubAssets() const override;
    std::vector<Asset*> GetLiveSubAssets() const override;
    // True once a meta text with a sprite list was read.
    bool HasSpriteList() const { return sheet_ != nullptr; }
    // Pixels per unit of the whole picture (100 unless a meta text says otherwise).
    float GetSheetPixelsPerUnit() const { return sheetPixelsPerUnit_; }

private:
    Sprite* SpriteAt(size_t index) const;
    // Decodes the pixels again if they were let go; false (and an error, once) when the
    // data cannot be read any more.
    bool EnsurePixels() const;
    // The pixels are about to change: they become the texture's own.
    void TakePixels();

    mutable Image image_;
    Reread reread_;
    mutable bool keepPixels_ = false;
    mutable bool rereadFailed_ = false;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    TextureFormat format_ = TextureFormat::RGBA32;
    uint64_t revision_ = 1;
    std::shared_ptr<const std::vector<SpriteMetaEntry>> sheet_;  // none: the whole picture
    float sheetPixelsPerUnit_ = 100.0f;
    // Weak: the sprites must not keep themselves alive through their texture.
    mutable std::vector<std::weak_ptr<detail::Anchor>> made_;
};

}  // namespace tw
