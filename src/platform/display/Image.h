#pragma once
// Decoded pictures in 8-bit RGBA, and the codecs behind them (PNG and JPEG in, PNG out).
// PNG is decoded by display/PngDecode.h, JPEG and PNG writing by the SDL backend
// (SDL2_image); this header is all the rest sees. Decoding is safe on any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    // width * height pixels, the top row first (file order).
    std::vector<Rgba8> pixels;

    bool Empty() const { return pixels.empty(); }
    // `y` counts from the top row, as in the file.
    const Rgba8& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    Rgba8& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The largest picture the engine takes: at most kMaxImageSide pixels on a side and
// kMaxImagePixels in all (64 M pixels, 256 MB decoded). The decoders read the size a file
// declares before decoding and refuse a larger picture without allocating for it.
inline constexpr int kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{64} << 20;

// PNG, JPEG or WebP bytes to pixels. Other formats, damaged data and pictures over the limits
// above give false and a reason (the caller adds the file's name).
bool DecodeImage(const void* data, size_t size, Image& out, std::string& error);
bool DecodeImageFile(const std::string& path, Image& out, std::string& error);
// Writes a PNG file (replacing it); false and a reason on failure.
bool WritePng(const Image& image, const std::string& path, std::string& error);

}  // namespace tw
