#pragma once
// The size a PNG or JPEG file declares, read from its header without decoding, so a
// picture too large for the engine is refused before any pixel memory is taken. Costs a
// few byte reads (a JPEG: one per segment before its frame header).

#include <cstddef>
#include <string>

namespace tw {

enum class ImageFormat { Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Png;
    int width = 0;
    int height = 0;
};

// The format and declared size of PNG bytes (from IHDR) or JPEG bytes (from the first
// frame header, found the way the JPEG decoder finds it). False and a reason when the
// bytes are neither, or the header is damaged or cut short.
bool ReadImageHeader(const void* data, size_t size, ImageHeader& out, std::string& error);

// False and a reason ("46341 x 46341 pixels is larger than ...") when the declared size is
// above kMaxImageSide or kMaxImagePixels (Image.h).
bool CheckImageLimits(const ImageHeader& header, std::string& error);

}  // namespace tw
