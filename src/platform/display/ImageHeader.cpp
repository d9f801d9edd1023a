/*
 * Finds a picture's format from its leading bytes and its declared size from the header fields
 * behind them. ReadImageHeader picks the reader for PNG, JPEG or WebP; each checks that enough
 * bytes are there before it reads them, and fills `out` only on success, otherwise `error`.
 * CheckImageLimits and CheckPngChunks are separate steps that ReadImageHeader does not run, so a
 * caller that needs them calls them itself. Nothing here keeps state between calls.
 */
#include "platform/display/ImageHeader.h"

#include <cstdint>
#include <cstring>

#include "platform/display/Image.h"

namespace tw {

namespace {

uint32_t Big32(const uint8_t* p) {
    // Each byte is widened before its shift; a plain int could not hold a top byte of 0x80 or more
    // shifted by 24. Bytes 00 00 01 00 give 256.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint32_t Big16(const uint8_t* p) {
    return (uint32_t{p[0]} << 8) | p[1];
}

uint32_t Little32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint32_t Little24(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
}

// Bytes 4 to 7 hold the RIFF size, which is not looked at.
bool IsWebp(const uint8_t* p, size_t size) {
    return p && size >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WEBP", 4) == 0;
}

// The first chunk after "RIFF" size "WEBP" says the size: VP8 (lossy) in its key frame
// header, VP8L (lossless) in its first bits, VP8X (extended) as its canvas.
bool ReadWebp(const uint8_t* p, size_t size, ImageHeader& out, std::string& error) {
    // The VP8 and VP8X branches read up to byte 29, so this one check covers every fixed offset
    // below.
    if (size < 30) {
        error = "WebP header cut short";
        return false;
    }
    uint32_t width = 0, height = 0;
    if (std::memcmp(p + 12, "VP8 ", 4) == 0) {
        // The chunk's data starts at byte 20 with a three-byte frame tag; the start code follows
        // it.
        if (p[23] != 0x9D || p[24] != 0x01 || p[25] != 0x2A) {
            error = "damaged WebP header (no VP8 start code)";
            return false;
        }
        // The low 14 bits are the size and the top two a scaling hint, which the mask drops: bytes
        // 80 42 make 0x4280, masked to 0x280 = 640.
        width = (p[26] | (uint32_t{p[27]} << 8)) & 0x3FFF;
        height = (p[28] | (uint32_t{p[29]} << 8)) & 0x3FFF;
    } else if (std::memcmp(p + 12, "VP8L", 4) == 0) {
        if (p[20] != 0x2F) {
            error = "damaged WebP header (no VP8L signature)";
            return false;
        }
        // Width and height are packed as 14 bits each, stored less one: a 100 x 50 picture holds
        // 99 in the low bits and 49 in the next 14.
        const uint32_t bits = Little32(p + 21);
        width = (bits & 0x3FFF) + 1;
        height = ((bits >> 14) & 0x3FFF) + 1;
    } else if (std::memcmp(p + 12, "VP8X", 4) == 0) {
        // 24-bit values, also stored less one, so the largest side is 16,777,216 and fits an int.
        width = Little24(p + 24) + 1;
        height = Little24(p + 27) + 1;
    } else {
        error = "damaged WebP header (first chunk \"" +
                std::string(reinterpret_cast<const char*>(p + 12), 4) + "\")";
        return false;
    }
    // Only the VP8 branch can arrive here with a zero, as the other two add one.
    if (width == 0 || height == 0) {
        error = "damaged WebP header (size " + std::to_string(width) + " x " +
                std::to_string(height) + ")";
        return false;
    }
    out = {ImageFormat::Webp, static_cast<int>(width), static_cast<int>(height)};
    return true;
}

bool ReadPng(const uint8_t* p, size_t size, ImageHeader& out, std::string& error) {
    // Signature, then IHDR as the first chunk: length 13, type, width, height.
    if (size < 24) {
        error = "PNG header cut short";
        return false;
    }
    // The signature takes bytes 0 to 7, so the chunk length is at 8, its type at 12, the width at
    // 16 and the height at 20.
    if (Big32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) {
        error = "damaged PNG header (no IHDR first)";
        return false;
    }
    const uint32_t width = Big32(p + 16);
    const uint32_t height = Big32(p + 20);
    // The PNG format caps both at 2^31 - 1.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) {
        error = "damaged PNG header (size " + std::to_string(width) + " x " +
                std::to_string(height) + ")";
        return false;
    }
    out = {ImageFormat::Png, static_cast<int>(width), static_cast<int>(height)};
    return true;
}

bool IsPng(const uint8_t* p, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The null test lets a null pointer count as "not PNG" instead of being read.
    return p && size >= 8 && std::memcmp(p, kPng, 8) == 0;
}

bool IsFrameHeader(uint8_t marker) {
    // SOF0..SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments from marker to marker until a frame header gives the size. `at` stands on a
// segment's length field once its marker has been read.
bool ReadJpeg(const uint8_t* p, size_t size, ImageHeader& out, std::string& error) {
    size_t at = 2;  // past SOI
    for (;;) {
        // As the decoder does: skip stray bytes up to 0xFF, then fill bytes; FF 00 is no
        // marker.
        uint8_t marker = 0;
        // Goes round again when the byte after 0xFF is 00, so the loop ends with a real marker or
        // with the data used up.
        while (marker == 0) {
            while (at < size && p[at] != 0xFF)
                ++at;
            while (at < size && p[at] == 0xFF)
                ++at;
            if (at >= size) {
                error = "JPEG cut short before its frame header";
                return false;
            }
            marker = p[at++];
        }
        // Restart markers and TEM stand alone; reading a length after them would take unrelated
        // bytes for one.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // no length
        // A second start of image, an end of image or a start of scan: no size can be expected
        // after these.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) {
            error = "damaged JPEG (no frame header before its data)";
            return false;
        }
        if (at + 2 > size) {
            error = "JPEG cut short before its frame header";
            return false;
        }
        const uint32_t length = Big16(p + at);
        // The length counts its own two bytes, so less than 2 is impossible.
        if (length < 2) {
            error = "damaged JPEG (segment length " + std::to_string(length) + ")";
            return false;
        }
        if (IsFrameHeader(marker)) {
            // Length, precision, height, width.
            if (length < 7 || at + 7 > size) {
                error = "JPEG frame header cut short";
                return false;
            }
            // Past the two length bytes and the precision byte, height comes before width, the
            // reverse of PNG and WebP.
            const uint32_t height = Big16(p + at + 3);
            const uint32_t width = Big16(p + at + 5);
            if (width == 0 || height == 0) {
                // Height 0 defers it to a later marker, which the decoder does not take.
                error = "damaged JPEG frame header (size " + std::to_string(width) + " x " +
                        std::to_string(height) + ")";
                return false;
            }
            out = {ImageFormat::Jpeg, static_cast<int>(width), static_cast<int>(height)};
            return true;
        }
        // Steps to the next marker: a length of 16 read at offset 4 leads to offset 20. A length
        // that runs past the data is caught by the bounds tests at the top of the loop.
        at += length;
    }
}

}  // namespace

bool ReadImageHeader(const void* data, size_t size, ImageHeader& out, std::string& error) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (IsPng(p, size)) return ReadPng(p, size, out, error);
    // The third byte is the 0xFF of the first marker after the start of image.
    if (p && size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF)
        return ReadJpeg(p, size, out, error);
    if (IsWebp(p, size)) return ReadWebp(p, size, out, error);
    error = "not a PNG, JPEG or WebP picture";
    return false;
}

bool CheckImageLimits(const ImageHeader& header, std::string& error) {
    // Widened before multiplying: 46341 x 46341 already overflows a 32-bit int, and a PNG may
    // declare far larger sides.
    const int64_t pixels = int64_t{header.width} * header.height;
    // Both limits are inclusive and both must hold: 16384 x 4096 is exactly 64 M pixels and
    // passes, 16384 x 4097 does not.
    if (header.width <= kMaxImageSide && header.height <= kMaxImageSide &&
        pixels <= kMaxImagePixels) {
        return true;
    }
    error = "the picture is " + std::to_string(header.width) + " x " +
            std::to_string(header.height) + " pixels, larger than the engine takes (at most " +
            std::to_string(kMaxImageSide) + " on a side and " +
            std::to_string(kMaxImagePixels >> 20) + " M pixels in all)";
    return false;
}

bool CheckPngChunks(const void* data, size_t size, std::string& error) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (!IsPng(p, size)) return true;
    // `at` never passes `size`, because a chunk is stepped over only after it is known to fit; the
    // unsigned `size - at` therefore cannot wrap.
    size_t at = 8;
    // Length, type, data, CRC.
    while (size - at >= 12) {
        const uint32_t length = Big32(p + at);
        const std::string type(reinterpret_cast<const char*>(p + at + 4), 4);
        // Compares with what is left after the 12 bytes of length, type and CRC, instead of adding
        // to a length that could be huge.
        if (length > INT32_MAX || length > size - at - 12) {
            error = "damaged PNG (chunk \"" + type + "\" of " + std::to_string(length) +
                    " bytes runs past the end of the data)";
            return false;
        }
        // An IHDR of 13 data bytes at offset 8 leads to offset 33. The CRC is stepped over, not
        // compared.
        at += 12 + length;
        // Bytes after IEND are not examined.
        if (type == "IEND") return true;
    }
    // Reached when fewer than 12 bytes remain, too few for even an empty chunk.
    error = "PNG cut short (it ends before its IEND chunk)";
    return false;
}

}  // namespace tw
