/*
 * Keeps a picture's pixels in memory and tells users of the texture about changes through
 * revision_. Files and byte buffers are decoded into a separate Image that SetImage then moves in.
 * Pixel access takes y from the bottom, while rows are stored top first, so GetPixel and SetPixel
 * both flip y.
 */
#include "platform/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/AssetStore.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TypeBuilder.h"

namespace tw {

TW_REGISTER_ENUM(FilterMode, {"Point", 0}, {"Bilinear", 1}, {"Trilinear", 2})
TW_REGISTER_ENUM(TextureWrapMode, {"Repeat", 0}, {"Clamp", 1}, {"Mirror", 2}, {"MirrorOnce", 3})

TW_REGISTER_TYPE(Texture) {}

namespace {

// Clamps first, so out-of-range colours saturate instead of wrapping; 0.5 becomes 127.5 and rounds
// to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Initialising this constant runs the registration during static initialisation; the loader
// returns none with the file name put before the reason.
const bool registered = [] {
    AssetStore::RegisterKind({&Texture::StaticType(),
                              {".png", ".jpg", ".jpeg"},
                              [](const std::string& file, const std::string&,
                                 std::string& error) -> std::unique_ptr<Asset> {
                                  Image image;
                                  if (!DecodeImageFile(file, image, error)) {
                                      error = file + ": " + error;
                                      return nullptr;
                                  }
                                  auto texture = std::make_unique<Texture>();
                                  texture->SetImage(std::move(image));
                                  return texture;
                              }});
    return true;
}();

}  // namespace

Texture::Texture(int width, int height) {
    image_.width = std::max(width, 0);
    image_.height = std::max(height, 0);
    // The cast makes the product size_t: 50000 x 50000 would overflow an int.
    image_.pixels.assign(static_cast<size_t>(image_.width) * image_.height, Rgba8{});
}

Texture* Texture::Create(int width, int height, std::string name) {
    auto texture = std::make_unique<Texture>(width, height);
    texture->SetName(std::move(name));
    return Engine::Current().Assets().Add(std::move(texture));
}

void Texture::SetFilterMode(FilterMode mode) {
    // Setting the same mode again leaves the revision alone, so it does not count as a change.
    if (filterMode_ == mode) return;
    filterMode_ = mode;
    ++revision_;
}

bool Texture::LoadImage(const void* data, size_t size) {
    // Decoding into a local keeps the current picture and revision intact on failure.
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
    SetImage(std::move(image));
    return true;
}

void Texture::SetImage(Image image) {
    image_ = std::move(image);
    ++revision_;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return Color::Clear();
    // In a picture 4 rows high, y = 0 reads stored row 3 and y = 3 reads row 0.
    const Rgba8& p = image_.At(x, image_.height - 1 - y);
    return Color::FromBytes(p.r, p.g, p.b, p.a);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    image_.At(x, image_.height - 1 - y) = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    // Each pixel written counts as one change, while Fill counts once for the whole picture.
    ++revision_;
}

void Texture::Fill(Color c) {
    std::fill(image_.pixels.begin(), image_.pixels.end(),
              Rgba8{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
    ++revision_;
}

}  // namespace tw
