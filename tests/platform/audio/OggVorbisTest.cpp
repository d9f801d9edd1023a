// Damaged Ogg Vorbis data, made from the one-second test tone: each fails with a clear
// reason or decodes what it can, and the decoder leaves no memory behind (the sanitizer
// build checks for leaks when the tests end; before the decoder's memory was ours, a
// failed open leaked up to 16 MB).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioCodec.h"
#include "platform/audio/OggVorbisStream.h"
#include "platform/core/Log.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

using ::testing::HasSubstr;

std::string Data(const std::string& name) {
    std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Tone() {
    return Data("tone1000hz-mono-22k-1s.ogg");
}

std::string Flipped(std::string bytes, size_t at) {
    bytes.at(at) = static_cast<char>(~bytes[at]);
    return bytes;
}

TEST(OggVorbisTest, DamagedHeadersFailWithAReason) {
    const std::string tone = Tone();
    ASSERT_EQ(tone.size(), 4593u);
    // The offsets fall in the tone's headers: the comment header's count (164), the
    // identification header (96), two codebooks of the setup header (552, 1221), which
    // used to leak 8 and 16 MB, and a cut inside the setup header (1600).
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"comment count past its packet", Flipped(tone, 164),
         "its comment header runs past its end"},
        {"setup asking for too much", Flipped(tone, 96), "its setup asks for more than 64 MB"},
        {"damaged codebook", Flipped(tone, 552), "damaged or unsupported Ogg Vorbis data"},
        {"damaged codebook lengths", Flipped(tone, 1221), "damaged or unsupported Ogg Vorbis data"},
        {"cut in the setup header", tone.substr(0, 1600), "damaged or unsupported Ogg Vorbis data"},
        {"cut in the first page", tone.substr(0, 40), "its header pages are cut short"},
        // Found by the sound fuzzer: few entries in many dimensions made the decoder turn
        // an infinite power into an int (undefined; the sanitizer build stopped there).
        {"codebook of few entries in many dimensions", Data("damaged-codebook.ogg"),
         "damaged or unsupported Ogg Vorbis data"},
        // Found by the sound fuzzer: partitions that are no whole number of a book's
        // vectors made the decoder read past the book's table near the residue's end.
        {"residue partitions of part vectors", Data("damaged-residue.ogg"),
         "a residue's partitions do not hold whole vectors"},
        // The same fault met in the first frame, which the library decodes as it opens.
        {"residue partitions of part vectors, first frame", Data("damaged-residue-first-frame.ogg"),
         "a residue's partitions do not hold whole vectors"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioData out;
        out.channels = 7;
        std::string error;
        EXPECT_FALSE(DecodeOggVorbis(c.bytes.data(), c.bytes.size(), out, error));
        EXPECT_THAT(error, HasSubstr(c.reason));
        EXPECT_EQ(out.channels, 7);  // untouched
    }
}

// The checks that refuse damaged setups must pass every sound the game ships.
TEST(OggVorbisTest, EveryShippedSoundOpens) {
    int sounds = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(TW_ASSETS_DIR) + "/Resources")) {
        if (entry.path().extension() != ".ogg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        auto bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                         std::istreambuf_iterator<char>());
        std::string error;
        EXPECT_NE(OggVorbisStream::Open(bytes, error), nullptr) << entry.path() << ": " << error;
        ++sounds;
    }
    EXPECT_GT(sounds, 100);
}

TEST(OggVorbisTest, DamageInTheSoundDecodesWhatItCan) {
    const std::string tone = Tone();
    AudioData whole, cut, flipped;
    std::string error;
    ASSERT_TRUE(DecodeOggVorbis(tone.data(), tone.size(), whole, error)) << error;
    EXPECT_EQ(whole.Frames(), 22050);
    // Cut in the middle of the sound: the pages before the cut.
    const std::string half = tone.substr(0, 4000);
    ASSERT_TRUE(DecodeOggVorbis(half.data(), half.size(), cut, error)) << error;
    EXPECT_GT(cut.Frames(), 0);
    EXPECT_LT(cut.Frames(), whole.Frames());
    // A damaged byte in a sound packet: the decoder carries on past it.
    const std::string damaged = Flipped(tone, 4000);
    ASSERT_TRUE(DecodeOggVorbis(damaged.data(), damaged.size(), flipped, error)) << error;
    EXPECT_EQ(flipped.Frames(), whole.Frames());
}

class DamagedOggClipTest : public EngineTest {};

TEST_F(DamagedOggClipTest, ResourcesFailNamingTheFileAndLoadNothing) {
    WriteResource("Sounds/bad.ogg", Flipped(Tone(), 552));
    const size_t before = E().Assets().AssetCount();
    LogCapture log;
    EXPECT_EQ(E().Assets().Load<AudioClip>("Sounds/bad"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsFragment("Sounds/bad.ogg: damaged or unsupported Ogg Vorbis data"));
    EXPECT_EQ(E().Assets().AssetCount(), before);
}

}  // namespace
}  // namespace tw::test
