#pragma once
// A picture in 8-bit RGBA held by the engine: made empty at a size, or decoded from PNG
// or JPEG bytes or files. Load<Texture>("Images/x") reads Images/x.png, .jpg or .jpeg
// from the resources folder.
//
// Pixel coordinates have their origin at the bottom-left corner (y up), like the rest
// of the engine. Changes show at the next rendered frame (the renderer uploads a
// texture again when its revision changed). The pixels stay in memory beside the
// renderer's copy: width * height * 4 bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Color.h"
#include "platform/Image.h"
#include "platform/TypeInfo.h"

namespace tw {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
// The SDL renderer clamps texture coordinates whatever the mode; sprites only sample
// inside their rectangle, so the mode matters only to code that reads it.
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

TW_DECLARE_ENUM(FilterMode)
TW_DECLARE_ENUM(TextureWrapMode)

class Texture final : public Asset {
    TW_OBJECT(Texture, Asset)
public:
    Texture() = default;
    // Transparent black pixels; sizes below 0 count as 0.
    Texture(int width, int height);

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

    // Top row first, as uploaded.
    const Image& GetImage() const { return image_; }
    // Counts changes of pixels and filter mode.
    uint64_t Revision() const { return revision_; }

private:
    Image image_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    uint64_t revision_ = 1;
};

}  // namespace tw
