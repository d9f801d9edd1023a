/*
 * Turns PNG bytes in memory into an Image. The data passes a chain of checks (size, header and
 * limits, format, chunk checksums) before stb_image, compiled privately into this source, decodes
 * it. The picture is built in a local Image and moved to `out` as the last step, so a failure
 * returns false and leaves `out` as it was.
 */
#include "platform/display/PngDecode.h"

#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/display/ImageHeader.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// stb_image reads this while it is being included, so it must be defined above the include.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tw {

// Changing one of the two side limits without the other stops the build.
static_assert(STBI_MAX_DIMENSIONS == kMaxImageSide);

namespace {

// PNG stores numbers with the high byte first: 0, 0, 1, 2 reads as 258. Each byte is widened
// before its shift, so a top byte of 128 or more can't overflow a signed int.
uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Walks the chunks up to IEND: each must fit the data and match its CRC.
bool CheckChunks(const uint8_t* p, size_t size, std::string& error) {
    size_t at = 8;
    // 12 bytes is the smallest chunk: length, type and CRC take four each, around the data.
    while (at + 12 <= size) {
        const uint32_t length = Be32(p + at);
        // Compared by subtraction, which can't wrap because the loop condition holds, whereas
        // adding a huge length to `at` could.
        if (length > size - at - 12) break;
        // The CRC covers the type and the data but not the length field, hence the start at +4 and
        // the four extra bytes.
        const uLong crc = crc32(crc32(0L, nullptr, 0), p + at + 4, length + 4);
        if (crc != Be32(p + at + 8 + length)) {
            error = "damaged PNG data (a chunk's checksum does not match)";
            return false;
        }
        // IEND's own CRC has been checked by now; bytes after it are not looked at.
        if (std::memcmp(p + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t{length};
    }
    error = "damaged PNG data (cut short)";
    return false;
}

}  // namespace

bool DecodePng(const void* data, size_t size, Image& out, std::string& error) {
    // stb_image takes the size as an int, so a larger one would not survive the cast below.
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        error = size == 0 ? "no data" : "too large";
        return false;
    }
    ImageHeader header;
    if (!ReadImageHeader(data, size, header, error) || !CheckImageLimits(header, error))
        return false;
    if (header.format != ImageFormat::Png) {
        error = "not a PNG picture";
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!CheckChunks(bytes, size, error)) return false;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA output whatever the file holds; `channels` only receives the
    // file's own count.
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("damaged PNG data (") + stbi_failure_reason() + ")";
        return false;
    }
    if (w != header.width || h != header.height) {
        stbi_image_free(pixels);
        error = "the decoded picture differs in size from its header";
        return false;
    }
    Image image;
    image.width = w;
    image.height = h;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    // Relies on Rgba8 being exactly four bytes in the order R, G, B, A.
    const auto* first = reinterpret_cast<const Rgba8*>(pixels);
    image.pixels.assign(first, first + count);
    stbi_image_free(pixels);
    out = std::move(image);
    return true;
}

}  // namespace tw
