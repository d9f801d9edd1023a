/*
 * Holds a picture's pixels, lets them go after upload and brings them back on demand, and makes
 * the sprites cut from it. Loading decodes the bytes, then attaches the means of reading them
 * again and any sheet description. Code that needs pixels goes through EnsurePixels, and code that
 * edits them through TakePixels, which cuts the tie to the source. A rising revision tells the
 * renderer to upload again. Sprites are made one at a time by SpriteAt and remembered weakly in
 * `made_`.
 */
#include "platform/render/Texture.h"

#include "platform/core/TextFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/assets/AssetStore.h"
#include "platform/core/BackgroundFree.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMeta.h"
#include "platform/scene/Engine.h"

namespace tw {

TW_REGISTER_ENUM(FilterMode, {"Point", 0}, {"Bilinear", 1}, {"Trilinear", 2})
TW_REGISTER_ENUM(TextureWrapMode, {"Repeat", 0}, {"Clamp", 1}, {"Mirror", 2}, {"MirrorOnce", 3})
TW_REGISTER_ENUM(TextureFormat, {"Alpha8", 1}, {"RGB24", 3}, {"RGBA32", 4}, {"ARGB32", 5})

TW_REGISTER_TYPE(Texture) {}

namespace {

// Out-of-range values are clamped first, then rounded to nearest: 0.5 becomes 127.5 and so 128,
// while 1.7 becomes 255.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// First half of a load: it only decodes, and touches no texture or store. The shared_ptr<void>
// hides the type but still destroys the Image properly.
std::shared_ptr<void> PrepareImage(std::string bytes, const std::string& name, std::string& error) {
    auto image = std::make_shared<Image>();
    std::string why;
    if (!DecodeImage(bytes.data(), bytes.size(), *image, why)) {
        error = name + ": not a picture (" + why + ")";
        return nullptr;
    }
    return image;
}

// Second half of a load. `prepared` must come from PrepareImage, as the cast back to Image is
// unchecked; its pixels are moved out.
std::unique_ptr<Asset> FinishTexture(std::shared_ptr<void> prepared, const ResourceSource& source,
                                     std::string& error) {
    auto texture = std::make_unique<Texture>();
    texture->SetImage(std::move(*static_cast<Image*>(prepared.get())));
    // Has to follow SetImage, which clears the reread function. The meta text comes later still,
    // because its sprites are checked against the picture's size.
    texture->SetReread(source.reread);
    // A sheet's description lies beside its picture.
    std::string text;
    if (source.readCompanion(".meta", text, error)) {
        // A companion that is merely absent leaves `error` empty and the load goes on; one that
        // failed to read sets it and fails the load.
        if (!texture->ReadSpriteMeta(text, source.name + ".meta", error)) return nullptr;
    } else if (!error.empty()) {
        return nullptr;
    }
    return texture;
}

const bool registered = [] {
    ResourceKind kind{&Texture::StaticType(),
                      {".png", ".jpg", ".jpeg", ".webp"},
                      [](std::string bytes, const ResourceSource& source,
                         std::string& error) -> std::unique_ptr<Asset> {
                          // The one-step route runs the same two halves in a row, so both ways of
                          // loading give the same texture.
                          std::shared_ptr<void> image =
                              PrepareImage(std::move(bytes), source.name, error);
                          return image ? FinishTexture(std::move(image), source, error) : nullptr;
                      }};
    kind.prepare = PrepareImage;
    kind.finish = FinishTexture;
    kind.emptyWhenDamaged = true;
    AssetStore::RegisterKind(std::move(kind));
    return true;
}();

}  // namespace

Texture::~Texture() {
    FreeInBackground(image_.pixels);
}

Texture::Texture(int width, int height) {
    image_.width = std::max(width, 0);
    image_.height = std::max(height, 0);
    // Widening before the multiplication keeps large sizes from overflowing int: 65536 x 65536 is
    // already 2^32.
    image_.pixels.assign(static_cast<size_t>(image_.width) * image_.height, Rgba8{});
}

Texture* Texture::Create(int width, int height, std::string name) {
    auto texture = std::make_unique<Texture>(width, height);
    texture->SetName(std::move(name));
    return Engine::Current().Assets().Add(std::move(texture));
}

void Texture::SetFilterMode(FilterMode mode) {
    // Setting the same mode again must not raise the revision, or the texture would be uploaded
    // for nothing.
    if (filterMode_ == mode) return;
    filterMode_ = mode;
    ++revision_;
}

bool Texture::LoadImage(const void* data, size_t size) {
    // Decoding into a local image leaves the current pixels in place if it fails.
    Image image;
    std::string error;
    if (!DecodeImage(data, size, image, error)) {
        Log::Error("Texture '" + GetName() + "': cannot decode the picture: " + error, this);
        return false;
    }
    SetImage(std::move(image));
    return true;
}

bool Texture::LoadImageFile(const std::string& path) {
    Image image;
    std::string error;
    if (!DecodeImageFile(path, image, error)) {
        Log::Error("Texture '" + GetName() + "': cannot read " + path + ": " + error, this);
        return false;
    }
    // SetImage leaves no way to read the file again, so a picture loaded this way stays in memory.
    SetImage(std::move(image));
    return true;
}

// Every check runs before the first member is assigned, which is what leaves the texture unchanged
// on failure. Keep new checks above SetWrapMode.
bool Texture::ReadSpriteMeta(std::string_view text, std::string_view label, std::string& error) {
    SpriteMeta::Sheet sheet;
    try {
        sheet = SpriteMeta::ParseSheet(text, label);
    } catch (const NumberFormatError& e) {
        error = e.what();
        return false;
    }
    std::optional<std::vector<SpriteMetaEntry>>& list = sheet.sprites;
    const float fallback = sheet.pixelsPerUnit.value_or(100.0f);
    // Written as a negation so that NaN is refused too.
    if (!(fallback > 0)) {
        error = std::string(label) + ": spritePixelsToUnits must be above 0";
        return false;
    }
    if (list) {
        for (SpriteMetaEntry& entry : *list) {
            const Rect& r = entry.rect;
            const std::string what = std::string(label) + ": sprite '" + entry.name + "' (" +
                                     std::to_string(static_cast<long long>(r.x)) + ", " +
                                     std::to_string(static_cast<long long>(r.y)) + ", " +
                                     std::to_string(static_cast<long long>(r.width)) + " x " +
                                     std::to_string(static_cast<long long>(r.height)) + ")";
            if (r.width <= 0 || r.height <= 0) {
                error = what + " is empty";
                return false;
            }
            // Values past 2^24 round as floats, but lie far outside any picture either way.
            if (r.x < 0 || r.y < 0 || r.x + r.width > static_cast<float>(GetWidth()) ||
                r.y + r.height > static_cast<float>(GetHeight())) {
                error = what + " reaches outside the " + std::to_string(GetWidth()) + " x " +
                        std::to_string(GetHeight()) + " picture";
                return false;
            }
            if (entry.pixelsPerUnit < 0) {
                error = what + ": spritePixelsToUnits must be above 0";
                return false;
            }
            // A sprite without its own size takes the sheet's.
            if (entry.pixelsPerUnit == 0) entry.pixelsPerUnit = fallback;
        }
    }
    SetWrapMode(sheet.wrapMode);
    sheetPixelsPerUnit_ = fallback;
    sheet_ =
        list ? std::make_shared<const std::vector<SpriteMetaEntry>>(std::move(*list)) : nullptr;
    // The remembered sprites were cut by the old sheet. Forgetting them makes later requests build
    // new ones; those already handed out keep their old rectangles.
    made_.clear();
    return true;
}

namespace {

// Gives null both when the anchor itself is gone and when it remains but its object does not. The
// cast is valid because `made_` holds only anchors of sprites.
Sprite* Alive(const std::weak_ptr<detail::Anchor>& weak) {
    std::shared_ptr<detail::Anchor> anchor = weak.lock();
    return anchor && anchor->object ? static_cast<Sprite*>(anchor->object) : nullptr;
}

}  // namespace

// The index must be below GetSpriteCount; callers check this. A sprite still alive is returned
// again, otherwise a new one is made and remembered in the same slot.
Sprite* Texture::SpriteAt(size_t i) const {
    // ReadSpriteMeta leaves `made_` empty, so it is brought to the right length here on demand.
    made_.resize(GetSpriteCount());
    if (Sprite* sprite = Alive(made_[i])) return sprite;
    auto* self = const_cast<Texture*>(this);
    Sprite* sprite;
    if (sheet_) {
        const SpriteMetaEntry& e = (*sheet_)[i];
        // An entry with an empty name gets the texture's name from Sprite::Create.
        sprite = Sprite::Create(self, e.rect, {0.5f, 0.5f}, e.pixelsPerUnit, e.name);
    } else {
        Rect whole(0, 0, static_cast<float>(GetWidth()), static_cast<float>(GetHeight()));
        sprite = Sprite::Create(self, whole, {0.5f, 0.5f}, sheetPixelsPerUnit_, GetName());
    }
    made_[i] = sprite->GetAnchor();
    return sprite;
}

size_t Texture::GetSpriteCount() const {
    // A list without any complete sprite counts 0, whereas no list at all counts 1 for the whole
    // picture.
    return sheet_ ? sheet_->size() : 1;
}

Sprite* Texture::GetSprite(size_t index) const {
    return index < GetSpriteCount() ? SpriteAt(index) : nullptr;
}

std::vector<Sprite*> Texture::GetSprites() const {
    const size_t count = GetSpriteCount();
    std::vector<Sprite*> sprites;
    sprites.reserve(count);
    for (size_t i = 0; i < count; ++i)
        sprites.push_back(SpriteAt(i));
    return sprites;
}

std::vector<Sprite*> Texture::GetLiveSprites() const {
    std::vector<Sprite*> sprites;
    for (const auto& weak : made_) {
        if (Sprite* s = Alive(weak)) sprites.push_back(s);
    }
    return sprites;
}

Asset* Texture::GetSubAsset(const std::string& name) const {
    if (sheet_) {
        for (size_t i = 0; i < sheet_->size(); ++i) {
            // If two sprites share a name, the first in the list is found. Only the match is made,
            // not those before it.
            if ((*sheet_)[i].name == name) return SpriteAt(i);
        }
        return nullptr;
    }
    return name == GetName() ? SpriteAt(0) : nullptr;
}

void Texture::SetImage(Image image) {
    FreeInBackground(image_.pixels);
    image_ = std::move(image);
    // The old source no longer describes these pixels. Without this they could be released and the
    // former picture read back in their place.
    reread_ = nullptr;
    rereadFailed_ = false;
    ++revision_;
}

// The size stays known while the pixels are away, so callers can do their bounds checks before
// paying for a decode.
bool Texture::EnsurePixels() const {
    if (HasPixelsInMemory()) return true;
    if (!reread_ || rereadFailed_) return false;
    std::string bytes, error;
    Image image;
    // The size is compared only if reading and decoding both worked. A picture of another size is
    // refused, since sprite rectangles and the reported width and height rest on the first one.
    if (reread_(bytes, error) && DecodeImage(bytes.data(), bytes.size(), image, error) &&
        (image.width != image_.width || image.height != image_.height)) {
        error = "it is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " now, not " + std::to_string(image_.width) + "x" + std::to_string(image_.height);
    }
    if (!error.empty()) {
        // Once: a draw asks every frame.
        rereadFailed_ = true;
        Log::Error("Texture '" + GetName() + "': cannot read its picture again: " + error, this);
        return false;
    }
    // The revision stays as it is, because this is the same picture coming back and not a change.
    image_.pixels = std::move(image.pixels);
    return true;
}

const Image& Texture::GetImage() const {
    // If the pixels cannot be restored, the returned image still has its width and height but no
    // pixels.
    EnsurePixels();
    return image_;
}

void Texture::KeepPixels() {
    keepPixels_ = true;
    EnsurePixels();
}

void Texture::ReleasePixelsAfterUpload() const {
    // Pixels without a source, or that were asked to stay, are left alone; so is a buffer that is
    // already empty.
    if (!CanReleasePixels() || image_.pixels.empty()) return;
    FreeInBackground(image_.pixels);
}

void Texture::TakePixels() {
    // When the old pixels cannot be read, a transparent buffer of full size takes their place, so
    // the caller's writes land inside it.
    if (!EnsurePixels())
        image_.pixels.assign(static_cast<size_t>(image_.width) * image_.height, Rgba8{});
    // Dropping the source also makes CanReleasePixels false, so the edit cannot be lost after an
    // upload.
    reread_ = nullptr;
}

Color Texture::GetPixel(int x, int y) const {
    // Reads outside return before anything is decoded or marked to be kept.
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return Color::Clear();
    keepPixels_ = true;
    if (!EnsurePixels()) return Color::Clear();
    // Rows are stored top first while y counts upwards: in a picture 4 high, y 0 reads row 3.
    const Rgba8& p = image_.At(x, image_.height - 1 - y);
    return Color::FromBytes(p.r, p.g, p.b, p.a);
}

void Texture::SetPixel(int x, int y, Color c) {
    // A write outside returns before TakePixels, so it does not cost the texture its source.
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    TakePixels();
    image_.At(x, image_.height - 1 - y) = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    ++revision_;
}

void Texture::Fill(Color c) {
    // The pixels may have been released; this gives the buffer its full size again before it is
    // overwritten.
    TakePixels();
    std::fill(image_.pixels.begin(), image_.pixels.end(),
              Rgba8{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
    ++revision_;
}

std::vector<Asset*> Texture::GetSubAssets() const {
    // Makes any sprite that does not exist yet, whereas GetLiveSubAssets only reports those
    // already alive.
    const std::vector<Sprite*> sprites = GetSprites();
    return {sprites.begin(), sprites.end()};
}

std::vector<Asset*> Texture::GetLiveSubAssets() const {
    const std::vector<Sprite*> sprites = GetLiveSprites();
    return {sprites.begin(), sprites.end()};
}

}  // namespace tw
