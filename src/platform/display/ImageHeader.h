#pragma once
// The size a PNG, JPEG or WebP file declares, read from its header without decoding, so a
// picture too large for the engine is refused before any pixel memory is taken. Costs a
// few byte reads (a JPEG: one per segment before its frame header).

#include <cstddef>
#include <string>

namespace tw {

enum class ImageFormat { Png, Jpeg, Webp };

struct ImageHeader {
    ImageFormat format = ImageFormat::Png;
    int width = 0;
    int height = 0;
};

// The format and declared size of PNG bytes (from IHDR), JPEG bytes (from the first
// frame header, found the way the JPEG decoder finds it) or WebP bytes (from the first
// chunk: VP8, VP8L or VP8X). False and a reason when the bytes are none of them, or the
// header is damaged or cut short.
bool ReadImageHeader(const void* data, size_t size, ImageHeader& out, std::string& error);

// False and a reason when PNG bytes do not hold every chunk whole up to IEND. The PNG
// decoder reads past the end of cut-short data without noticing and then loops for
// seconds or for ever (a 43-byte file whose "bKGD" chunk is cut short, a 174-byte one
// whose "bKGD" declares 1.5 GB). Walks the chunk headers; costs one read each. Data that
// is not PNG passes.
bool CheckPngChunks(const void* data, size_t size, std::string& error);

// False and a reason ("46341 x 46341 pixels is larger than ...") when the declared size is
// above kMaxImageSide or kMaxImagePixels (Image.h).
bool CheckImageLimits(const ImageHeader& header, std::string& error);

}  // namespace tw
