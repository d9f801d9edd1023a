// Picture headers: the size a PNG, JPEG or WebP declares is read before decoding, and a picture
// larger than the engine takes is refused without the decoder allocating for it (in the
// sanitizer build, decoding a 100000 x 100000 header would abort on the allocation).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/ImageHeader.h"
#include "platform/render/Texture.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

using ::testing::HasSubstr;
using Bytes = std::vector<uint8_t>;

// Most significant byte first, the order PNG uses for chunk lengths, picture sizes and checksums:
// 0x5D000006 becomes 5D 00 00 06.
void Put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The CRC-32 that PNG uses, worked bit by bit without a table. 0u - (c & 1u) is all ones when the
// low bit is set and zero otherwise, so the polynomial is mixed in only for a set bit.
uint32_t Crc(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// The length counts the data alone, while the checksum covers type and data but not the length. A
// chunk is therefore 12 bytes longer than its data, which the tests below rely on when they cut
// files. `start` is an index because growing the vector can move its storage, and `type` must hold
// at least four characters.
void Chunk(Bytes& out, const char* type, const Bytes& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc(out.data() + start, out.size() - start));
}

// A PNG as a hostile file would be: a well-formed header (checksums right) declaring
// any size, then one tiny compressed row and the end.
Bytes Png(uint32_t width, uint32_t height) {
    // Offsets the tests depend on: 8 signature bytes, then IHDR's length at 8, type at 12, width
    // at 16 and height at 20. With its 13 data bytes and checksum IHDR ends at 33; IDAT takes 21
    // bytes and IEND 12, 66 in all.
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    Chunk(out, "IEND", {});
    return out;
}

// `n` must not exceed the size of `bytes`, since the range is taken without a check.
Bytes Head(const Bytes& bytes, size_t n) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

// A JPEG up to its frame header: SOI, an APP0 segment, fill bytes, SOF0.
Bytes Jpeg(uint16_t width, uint16_t height, uint8_t frameMarker = 0xC0) {
    // Segment lengths include their own two bytes: APP0's 6 leaves four for "JFIF", and the
    // frame's 11 covers precision, height, width, the component count and one three-byte
    // component. Of the two 0xFF at 10 and 11, the first is fill and the second introduces the
    // frame marker.
    Bytes out = {0xFF, 0xD8, 0xFF, 0xE0, 0x00,        0x06, 'J',  'F',
                 'I',  'F',  0xFF, 0xFF, frameMarker, 0x00, 0x0B, 0x08};
    // A frame header stores height before width, both high byte first, so swapping these lines up
    // would exchange the two sizes.
    out.insert(out.end(), {static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
                           static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width)});
    out.insert(out.end(), {0x01, 0x01, 0x11, 0x00});
    return out;
}

// A WebP up to its first chunk's size fields: "RIFF" size "WEBP", then `chunk`.
Bytes Webp(const char* chunk, uint32_t width, uint32_t height) {
    Bytes out = {'R', 'I', 'F', 'F', 0x40, 0, 0, 0, 'W', 'E', 'B', 'P'};
    out.insert(out.end(), chunk, chunk + 4);
    out.insert(out.end(), {0x20, 0, 0, 0});
    // Appends the low `n` bytes of `v`, least significant first: 100000 - 1 is 0x01869F, written
    // in three bytes as 9F 86 01.
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // Only the lossy form stores the size as it is, so it alone can declare a width of 0; the
    // other two store one less than the size. The payload starts at offset 20, which puts the
    // start code at 23 to 25.
    if (std::string(chunk) == "VP8 ") {
        out.insert(out.end(), {0x50, 0x02, 0x00, 0x9D, 0x01, 0x2A});  // key frame, start code
        le(width, 2);
        le(height, 2);
    } else if (std::string(chunk) == "VP8L") {
        out.push_back(0x2F);
        // Two 14-bit fields packed into four bytes, width in the low bits. 16384 is stored as
        // 0x3FFF, the largest value a field can hold.
        le(((width - 1) & 0x3FFF) | (((height - 1) & 0x3FFF) << 14), 4);
    } else {
        out.insert(out.end(), {0x10, 0, 0, 0});  // flags (alpha), reserved
        le(width - 1, 3);
        le(height - 1, 3);
    }
    // Pads every form to 32 bytes with zeros, so a row that needs a truncated file has to cut it
    // with Head.
    out.resize(std::max<size_t>(out.size(), 32), 0);
    return out;
}

// A 3 x 2 lossless WebP (cwebp -lossless -exact): red, green, blue; clear white,
// half-clear dark blue, black.
const Bytes kWebp3x2 = {0x52, 0x49, 0x46, 0x46, 0x3e, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50,
                        0x56, 0x50, 0x38, 0x4c, 0x31, 0x00, 0x00, 0x00, 0x2f, 0x02, 0x40, 0x00,
                        0x10, 0x2f, 0x20, 0x10, 0x20, 0x88, 0xf0, 0x9f, 0x6a, 0x43, 0x48, 0x90,
                        0xd0, 0xfd, 0xbf, 0x57, 0x81, 0x00, 0x41, 0x89, 0xff, 0x4a, 0x04, 0x92,
                        0x36, 0xae, 0xf9, 0x9b, 0x3f, 0xc0, 0xb1, 0xc9, 0xb1, 0xab, 0x06, 0x81,
                        0x00, 0x19, 0xa2, 0xc5, 0x92, 0x88, 0xfe, 0x47, 0x0e, 0x00};

// A row with width 0 must fail with `reason` somewhere in its error; the other rows must give back
// the exact size. The cuts fall inside a field: 20 bytes of PNG end after the width, 17 of JPEG
// after the first height byte, and 24 of lossless WebP one byte before the size bits end.
TEST(ImageHeaderTest, ReadsTheDeclaredSizeOrSaysWhyNot) {
    Bytes sosFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02};
    Bytes strayBytes = Jpeg(7, 5);
    // Offset 10 is just past APP0, so the two bytes land between segments and not inside one.
    strayBytes.insert(strayBytes.begin() + 10, {0x12, 0x34});  // skipped, as the decoder does
    Bytes noIhdr = Png(4, 4);
    // Offset 12 is the first letter of the chunk type.
    noIhdr[12] = 'X';
    Bytes noStartCode = Webp("VP8 ", 4, 4);
    noStartCode[23] = 0;
    const struct {
        const char* name;
        Bytes bytes;
        int width, height;  // 0: refused
        const char* reason;
    } cases[] = {
        {"png", Png(300, 20), 300, 20, nullptr},
        {"png past 2^31", Png(0x80000000u, 1), 0, 0, "damaged PNG header"},
        {"png of no width", Png(0, 1), 0, 0, "damaged PNG header"},
        {"png without IHDR first", noIhdr, 0, 0, "no IHDR first"},
        {"png cut in its header", Head(Png(4, 4), 20), 0, 0, "cut short"},
        {"jpeg", Jpeg(640, 480), 640, 480, nullptr},
        {"progressive jpeg", Jpeg(33, 44, 0xC2), 33, 44, nullptr},
        {"jpeg with stray bytes", strayBytes, 7, 5, nullptr},
        {"jpeg of no height", Jpeg(10, 0), 0, 0, "size 10 x 0"},
        {"jpeg with data before its frame", sosFirst, 0, 0, "no frame header"},
        {"jpeg cut in its frame header", Head(Jpeg(4, 4), 17), 0, 0, "cut short"},
        {"jpeg cut before its frame", Head(Jpeg(4, 4), 8), 0, 0, "cut short"},
        {"lossy webp", Webp("VP8 ", 640, 480), 640, 480, nullptr},
        {"lossless webp", Webp("VP8L", 16384, 3), 16384, 3, nullptr},
        {"extended webp", Webp("VP8X", 100000, 7), 100000, 7, nullptr},
        {"webp without its start code", noStartCode, 0, 0, "no VP8 start code"},
        {"webp of no width", Webp("VP8 ", 0, 5), 0, 0, "size 0 x 5"},
        {"webp of another chunk", Webp("ALPH", 1, 1), 0, 0, "first chunk \"ALPH\""},
        {"webp cut in its header", Head(Webp("VP8L", 4, 4), 24), 0, 0, "cut short"},
        {"gif",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0},
         0,
         0,
         "not a PNG, JPEG or WebP picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageHeader header;
        std::string error;
        const bool read = ReadImageHeader(c.bytes.data(), c.bytes.size(), header, error);
        EXPECT_EQ(read, c.width > 0) << error;
        if (read) {
            EXPECT_EQ(header.width, c.width);
            EXPECT_EQ(header.height, c.height);
        } else {
            EXPECT_THAT(error, HasSubstr(c.reason));
        }
    }
}

// The clear white pixel must keep its 255s: colour is neither cleared nor multiplied by alpha when
// alpha is 0.
TEST(ImageHeaderTest, AWebpDecodesToItsPixelsAndAnOversizedOneIsRefusedFirst) {
    Image image;
    std::string error;
    ASSERT_TRUE(DecodeImage(kWebp3x2.data(), kWebp3x2.size(), image, error)) << error;
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    const Rgba8 want[] = {{255, 0, 0, 255},   {0, 255, 0, 255},  {0, 0, 255, 255},
                          {255, 255, 255, 0}, {10, 20, 30, 128}, {0, 0, 0, 255}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(image.pixels[i].r, want[i].r) << i;
        EXPECT_EQ(image.pixels[i].g, want[i].g) << i;
        EXPECT_EQ(image.pixels[i].b, want[i].b) << i;
        EXPECT_EQ(image.pixels[i].a, want[i].a) << i;
    }
    // This file holds nothing but a header, so an error about size, and not about damaged data,
    // shows that the limit is checked first.
    const Bytes huge = Webp("VP8X", 40000, 40000);
    EXPECT_FALSE(DecodeImage(huge.data(), huge.size(), image, error));
    EXPECT_THAT(error, HasSubstr("larger than the engine takes"));
}

// Each limit is tried alone. 8192 x 8192 and 16384 x 4096 both make exactly 67108864 pixels and
// fit; 8193 x 8192 and 16384 x 4097 break only the total, 16385 x 1 only the side. 46341 x 46341
// is 2147488281 pixels, more than a signed 32-bit int holds.
TEST(ImageHeaderTest, LimitsAreSixteenThousandOnASideAndSixtyFourMegapixels) {
    const struct {
        int width, height;
        bool fits;
    } cases[] = {
        {kMaxImageSide, 1, true},     {kMaxImageSide + 1, 1, false}, {1, kMaxImageSide + 1, false},
        {8192, 8192, true},           {8193, 8192, false},           {kMaxImageSide, 4096, true},
        {kMaxImageSide, 4097, false}, {46341, 46341, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::string error;
        EXPECT_EQ(CheckImageLimits({ImageFormat::Png, c.width, c.height}, error), c.fits);
        if (!c.fits) {
            EXPECT_EQ(error, "the picture is " + std::to_string(c.width) + " x " +
                                 std::to_string(c.height) +
                                 " pixels, larger than the engine takes (at most 16384 on a "
                                 "side and 64 M pixels in all)");
        }
    }
}

TEST(ImageHeaderTest, OversizedPicturesAreRefusedBeforeDecoding) {
    const struct {
        const char* name;
        Bytes bytes;
        const char* size;
    } cases[] = {
        {"16385 x 1", Png(16385, 1), "16385 x 1 pixels"},
        {"46341 x 46341", Png(46341, 46341), "46341 x 46341 pixels"},
        {"100000 x 100000", Png(100000, 100000), "100000 x 100000 pixels"},
        {"jpeg 20000 x 20000", Jpeg(20000, 20000), "20000 x 20000 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        // A marker value: a refusal must leave the caller's image as it was.
        image.width = 3;
        std::string error;
        EXPECT_FALSE(DecodeImage(c.bytes.data(), c.bytes.size(), image, error));
        EXPECT_THAT(error, HasSubstr(c.size));
        EXPECT_THAT(error, HasSubstr("larger than the engine takes"));
        EXPECT_EQ(image.width, 3);  // untouched
    }
}

// Found by the picture fuzzer: the PNG decoder reads past the end of cut-short data
// without noticing and loops (a 174-byte file whose "bKGD" chunk declares 1.5 GB, a
// 43-byte one whose "bKGD" is cut short).
TEST(ImageHeaderTest, APngCutShortIsRefusedBeforeDecoding) {
    Bytes whole = Png(4, 4);
    Bytes runaway = Head(whole, 33);  // the signature and IHDR
    // The length reads as 1560281094, yet only six data bytes follow the type.
    Put32(runaway, 0x5D000006u);
    runaway.insert(runaway.end(), {'b', 'K', 'G', 'D', 0, 0xFF, 0, 0xFF, 0, 0xFF});
    Bytes cutIdat = Head(whole, whole.size() - 16);  // IDAT's CRC and IEND gone
    Bytes cutBkgd = Head(whole, 33);
    // Six bytes are declared and two are present. Just 10 bytes follow IHDR, fewer than the 12
    // that even an empty chunk takes, and the expected reason is the missing IEND, not an overrun.
    Put32(cutBkgd, 6);
    cutBkgd.insert(cutBkgd.end(), {'b', 'K', 'G', 'D', 0, 0});
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;  // none: passes
    } cases[] = {
        {"whole", whole, nullptr},
        {"trailing bytes after IEND",
         [&] {
             // Works on a copy because later rows measure their cuts from the end of `whole`.
             Bytes b = whole;
             b.insert(b.end(), {1, 2, 3});
             return b;
         }(),
         nullptr},
        {"ending after a chunk without IEND", Head(whole, whole.size() - 12), "before its IEND"},
        {"runaway bKGD", runaway, "chunk \"bKGD\" of 1560281094 bytes runs past the end"},
        {"bKGD cut short", cutBkgd, "before its IEND"},
        {"IDAT cut short", cutIdat, "chunk \"IDAT\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(CheckPngChunks(c.bytes.data(), c.bytes.size(), error), c.reason == nullptr);
        if (!c.reason) continue;
        EXPECT_THAT(error, HasSubstr(c.reason));
        Image image;
        // CheckPngChunks has already filled `error`; without clearing it, the old text could
        // satisfy the check on DecodeImage's message.
        error.clear();
        EXPECT_FALSE(DecodeImage(c.bytes.data(), c.bytes.size(), image, error));
        EXPECT_THAT(error, HasSubstr("PNG"));
        EXPECT_TRUE(image.Empty());
    }
}

class OversizedPictureFileTest : public EngineTest {};

// A strip one pixel high reaches the side limit with only 16384 pixels. Reading the last column
// after a round trip through a file shows that the full width survived.
TEST_F(OversizedPictureFileTest, TheLargestSideStillDecodes) {
    Image wide;
    wide.width = kMaxImageSide;
    wide.height = 1;
    wide.pixels.assign(kMaxImageSide, Rgba8{1, 2, 3, 255});
    const std::string file = dir_.Path() + "/wide.png";
    std::string error;
    ASSERT_TRUE(WritePng(wide, file, error)) << error;
    Image read;
    ASSERT_TRUE(DecodeImageFile(file, read, error)) << error;
    EXPECT_EQ(read.width, kMaxImageSide);
    EXPECT_EQ(read.At(kMaxImageSide - 1, 0), (Rgba8{1, 2, 3, 255}));
}

TEST_F(OversizedPictureFileTest, TheErrorNamesTheFileAndNothingLoads) {
    const std::filesystem::path file =
        std::filesystem::path(dir_.Path()) / "Resources/Images/huge.png";
    // An ofstream does not create missing directories, so they have to exist before the file is
    // opened.
    std::filesystem::create_directories(file.parent_path());
    const Bytes png = Png(46341, 46341);
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before Load looks for it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Taken before the load and compared afterwards, so a refused picture may not leave an entry
    // in the store.
    const size_t before = E().Assets().AssetCount();
    LogCapture log;
    EXPECT_EQ(E().Assets().Load<Texture>("Images/huge"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsFragment(
        "Images/huge.png: not a picture (the picture is 46341 x 46341 pixels"));
    EXPECT_EQ(E().Assets().AssetCount(), before);
}

}  // namespace
}  // namespace tw::test
