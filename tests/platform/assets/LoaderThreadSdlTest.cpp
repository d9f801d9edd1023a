// Damaged pictures and sounds decoded on the loader's worker threads: SDL's per-thread
// error text is freed when a worker ends. In the sanitizer build the leak check runs
// here, after the workers are gone; elsewhere the decoding errors are checked alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetLoader.h"
#include "platform/audio/AudioCodec.h"
#include "platform/display/Image.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define TW_LEAK_CHECK 1
#endif
#endif

namespace tw::test {
namespace {

std::string Le(uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
}

// Whole chunks, but a sample format tag no reader knows.
std::string WavOfUnknownFormat() {
    const std::string fmt =
        Le(0x1234, 2) + Le(1, 2) + Le(8000, 4) + Le(16000, 4) + Le(2, 2) + Le(16, 2);
    const std::string body = "WAVEfmt " + Le(16, 4) + fmt + "data" + Le(0, 4);
    return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

// A frame header for 8 x 8 pixels and nothing to decode.
std::string JpegWithoutScan() {
    const unsigned char bytes[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00,
                                   0x08, 0x00, 0x08, 0x03, 0x01, 0x22, 0x00, 0x02,
                                   0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST(LoaderThreadSdlTest, DamagedFilesDecodedOnWorkersLeaveNothingBehind) {
    std::vector<std::string> errors(2);
    {
        AssetLoader loader(2);
        int delivered = 0;
        const std::string wav = WavOfUnknownFormat(), jpeg = JpegWithoutScan();
        loader.Post(
            [&] {
                AudioData sound;
                EXPECT_FALSE(DecodeWav(wav.data(), wav.size(), sound, errors[0]));
            },
            [&] { ++delivered; });
        loader.Post(
            [&] {
                Image image;
                EXPECT_FALSE(DecodeImage(jpeg.data(), jpeg.size(), image, errors[1]));
            },
            [&] { ++delivered; });
        while (delivered < 2)
            loader.Deliver();
    }  // the workers end here
    EXPECT_NE(errors[0].find("damaged or unsupported WAV data"), std::string::npos) << errors[0];
    EXPECT_FALSE(errors[1].empty());
#ifdef TW_LEAK_CHECK
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace
}  // namespace tw::test
