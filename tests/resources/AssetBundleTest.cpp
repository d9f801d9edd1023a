// Asset bundles: opening zip archives, taking assets out of them, unloading, and
// refusing damaged or hostile archives.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "ResourcesFixture.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/TextAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Template.h"
#include "support/Recorder.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds small zip archives, or copies ready-made ones, then opens them through AssetBundle and
// checks what comes out. The free helpers read a file into bytes, patch chosen header fields and
// write the bytes back, so that a valid archive can be turned into a precisely broken one. The
// fixture's OpenFixture feeds the tests on loading and unloading, while the refusal tests go
// through OpenMemory as well, which hands back its error text directly. Many checks compare the
// asset store's count before and after, because a failed load must leave nothing behind in that
// shared store.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opening the stream truncates an existing file, so the refusal test can write each broken archive
// to the same path in turn. An empty vector gives an empty file, which one of its cases needs.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Offsets of every record with this 4-byte signature.
std::vector<size_t> Find(const std::vector<uint8_t>& bytes, uint32_t signature) {
    // Offsets come out in ascending order, and the list is empty when nothing matches. The search
    // looks at raw bytes and knows nothing of zip structure, so file data that happened to hold
    // the same four bytes would be reported too.
    std::vector<size_t> at;
    // The bound is written as an addition because bytes.size() - 4 would wrap round for fewer than
    // four bytes. With 3 bytes, 0 + 4 <= 3 is false and the loop does not run.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        uint32_t v;
        // Records can start at any offset, so the value is copied out instead of read through a
        // cast pointer, which could be misaligned. The bytes are taken in the machine's own order,
        // which matches zip's little-endian fields on a little-endian machine.
        std::memcpy(&v, bytes.data() + i, 4);
        if (v == signature) at.push_back(i);
    }
    return at;
}

// Overwrites four bytes in place, in the same byte order that Find reads. There is no bounds
// check: at + 4 must not exceed the size of the vector, which holds when at is a header offset
// from Find plus a field offset inside that header.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// In the file this is the byte sequence 50 4b 03 04, the start of the header that stands directly
// before each entry's data.
constexpr uint32_t kLocalHeader = 0x04034b50;
// Starts the entry's second header, in the directory at the end of the archive. It repeats the
// sizes, but two bytes further on than the local header does, hence the different offsets used
// with the two signatures.
constexpr uint32_t kCentralHeader = 0x02014b50;

// Adds bundle opening to the shared resources fixture, which supplies the temporary folders, the
// fixture copying and the access to the engine.
class AssetBundleTest : public ResourcesTest {
protected:
    // Copies the named bundle into the streaming folder and opens it from there, so the bundle's
    // name is the file's name. A failure is recorded with the loader's error text but does not
    // stop the test: null is returned, and a caller that goes on to use the result should assert
    // on it first.
    AssetBundle* OpenFixture(const std::string& name) {
        CopyBundle(name);
        std::string error;
        AssetBundle* bundle = AssetBundle::LoadFromFile(StreamingDir() + "/" + name, error);
        EXPECT_NE(bundle, nullptr) << error;
        return bundle;
    }
};

// Follows one archive through each way of asking for its contents: by exact name and type, by name
// with sub-assets, and by the base type.
TEST_F(AssetBundleTest, ListsLowerCaseProjectPathsAndTakesTypedAssets) {
    AssetBundle* b = OpenFixture("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetName(), "b");
    // Archive order; the sheet's description is no asset of its own.
    EXPECT_THAT(b->GetAllAssetNames(),
                ElementsAre("assets/resources/images/icon.txt", "assets/resources/sheets/atlas.png",
                            "assets/resources/sounds/a.wav"));
    auto* text = b->LoadAsset<TextAsset>("assets/resources/images/icon.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "icon text from b");
    EXPECT_EQ(text->GetName(), "icon");
    auto* clip = b->LoadAsset<AudioClip>("assets/resources/sounds/a.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->GetLength(), 0.2f, 1e-3f);
    // Asking again gives the same asset; the wrong type or name gives none.
    EXPECT_EQ(b->LoadAsset<AudioClip>("assets/resources/sounds/a.wav"), clip);
    // The clip under this name is already loaded at this point, yet a request for another type
    // must not hand it over.
    EXPECT_EQ(b->LoadAsset<TextAsset>("assets/resources/sounds/a.wav"), nullptr);
    // Names are matched in full, so leaving off the extension finds nothing.
    EXPECT_EQ(b->LoadAsset<TextAsset>("assets/resources/sounds/a"), nullptr);
    // The description is an entry of the archive, but it cannot be taken as an asset even when
    // asked for by its exact name.
    EXPECT_EQ(b->LoadAsset<TextAsset>("assets/resources/sheets/atlas.png.meta"), nullptr);

    auto* texture = b->LoadAsset<Texture>("assets/resources/sheets/atlas.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 16);
    EXPECT_EQ(texture->GetWrapMode(), TextureWrapMode::Clamp);
    // A sheet asked for as a single sprite gives the first one cut from it, and that sprite shares
    // the texture object loaded above instead of decoding a second one.
    auto* first = b->LoadAsset<Sprite>("assets/resources/sheets/atlas.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "left");
    EXPECT_EQ(first->GetTexture(), texture);

    std::vector<Sprite*> sprites =
        b->LoadAssetWithSubAssets<Sprite>("assets/resources/sheets/atlas.png");
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0], first);
    EXPECT_EQ(sprites[1]->GetName(), "right");
    EXPECT_EQ(sprites[0]->GetPixelsPerUnit(), 16);
    EXPECT_EQ(sprites[1]->GetPixelsPerUnit(), 32);  // the sheet's size
    // With the base type nothing is filtered out: the main asset comes first and its sprites
    // follow in sheet order, as the very objects handed out before.
    std::vector<Asset*> all =
        b->LoadAssetWithSubAssets("assets/resources/sheets/atlas.png", Asset::StaticType());
    EXPECT_THAT(all, ElementsAre(texture, sprites[0], sprites[1]));
    // An asset without sub-assets comes back as a list of one.
    EXPECT_THAT(b->LoadAssetWithSubAssets<TextAsset>("assets/resources/images/icon.txt"),
                ElementsAre(text));
}

TEST_F(AssetBundleTest, TemplatesComeOutDormantAndInstantiate) {
    AssetBundle* a = OpenFixture("a");
    ASSERT_NE(a, nullptr);
    auto* box = a->LoadAsset<Template>("assets/resources/prefabs/box.template.json");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetRoot()->GetName(), "Box");
    // The copy is made from the template's root entity, and it must come out active in the
    // hierarchy without any further call.
    Entity* copy = Instantiate(box->GetRoot());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // The same entry read as text is the file itself.
    auto* text = a->LoadAsset<TextAsset>("assets/resources/prefabs/box.template.json");
    ASSERT_NE(text, nullptr);
    EXPECT_THAT(text->GetText(), HasSubstr("tracewild-template"));
}

TEST_F(AssetBundleTest, UnloadingInAFrameDestroysTakenAssetsAtTheFrameEnd) {
    // The Ref handles turn false once their object is destroyed, which is how this test observes
    // destruction without touching a dead object.
    Ref<AssetBundle> b = OpenFixture("b");
    Ref<Texture> texture = b->LoadAsset<Texture>("assets/resources/sheets/atlas.png");
    std::vector<Sprite*> raw =
        b->LoadAssetWithSubAssets<Sprite>("assets/resources/sheets/atlas.png");
    // at() throws if the sheet gave fewer than two sprites, so a short list ends the test instead
    // of reading past its end.
    Ref<Sprite> right = raw.at(1);
    Ref<TextAsset> text = b->LoadAsset<TextAsset>("assets/resources/images/icon.txt");
    bool stillThere = false;
    auto* host = Entity::Create("Host")->AddComponent<Recorder>();
    // The callback captures the test's locals by reference, so it must run while the test body is
    // still active, as it does inside Step below.
    host->onUpdate = [&](Recorder& r) {
        // Limits the unload to the update in which the counter stands at 1, so further updates
        // would leave the bundle alone.
        if (r.updates != 1) return;
        b->Unload(true);
        // The bundle closes at once even though the object itself lives on until the frame ends.
        EXPECT_FALSE(b->IsOpen());
        // The handles have to be sampled here, inside the frame. After Step they are false, and
        // the delay could no longer be seen.
        stillThere = texture && right && text;
    };
    Step();
    EXPECT_TRUE(stillThere);  // destruction waits for the end of the frame
    EXPECT_FALSE(b);
    EXPECT_FALSE(texture);
    EXPECT_FALSE(right);
    EXPECT_FALSE(text);
}

// With false, Unload destroys the bundle object but not what was taken from it. This call is made
// outside a frame, so the handle to the bundle is already false on the next line.
TEST_F(AssetBundleTest, UnloadingWithoutDestroyingLeavesAssetsToTheStore) {
    Ref<AssetBundle> b = OpenFixture("b");
    Ref<AudioClip> clip = b->LoadAsset<AudioClip>("assets/resources/sounds/a.wav");
    b->Unload(false);
    EXPECT_FALSE(b);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->GetSamples(), 0);
    // The store keeps it while it is referenced, and frees it once it is not.
    E().Assets().UnloadUnusedAssets();
    EXPECT_TRUE(clip);
    // Drops the last reference in this test. The sweep before it had to spare the clip, and the
    // one after it must bring the store's count down to zero.
    clip.Reset();
    E().Assets().UnloadUnusedAssets();
    EXPECT_EQ(E().Assets().AssetCount(), 0u);
}

// Collects labelled byte arrays with the expected reason for each, then sends every one through
// both ways of opening. A single bad entry name is enough to refuse the whole archive.
TEST_F(AssetBundleTest, HostileOrDamagedArchivesAreRefusedWhole) {
    const std::string dir = dir_.Path();
    // A valid archive with one tiny entry, used as the base for the header patches below, so that
    // the patched size is the one thing wrong with it.
    WriteZip(dir + "/ok.zip", {{"assets/resources/a.txt", "a"}});
    std::vector<uint8_t> good = ReadBytes(dir + "/ok.zip");
    std::vector<uint8_t> fixture = ReadBytes(std::string(TW_TEST_BUNDLES_DIR) + "/b");

    struct Case {
        std::string label;
        std::vector<uint8_t> bytes;
        std::string reason;
    };
    std::vector<Case> cases;
    auto zipWith = [&](const std::string& label,
                       std::vector<std::pair<std::string, std::string>> entries,
                       const std::string& reason) {
        // The number of cases so far serves as the file name, giving each archive its own path:
        // 0.zip, 1.zip and so on.
        const std::string path = dir + "/" + std::to_string(cases.size()) + ".zip";
        WriteZip(path, entries);
        cases.push_back({label, ReadBytes(path), reason});
    };
    // This case expects the entry name and the reason together; the other name cases check just
    // the part that tells them apart.
    zipWith("dot-dot", {{"assets/../../etc/passwd", "x"}},
            "entry \"assets/../../etc/passwd\" is refused: its name has a \"..\" part");
    zipWith("absolute", {{"/etc/passwd", "x"}}, "its name has an absolute path");
    zipWith("backslash", {{"assets\\resources\\a.txt", "x"}}, "its name has a backslash");
    zipWith("drive", {{"c:/windows/a.txt", "x"}}, "a colon");
    zipWith("dot", {{"assets/./a.txt", "x"}}, "a \".\" part");
    zipWith("empty part", {{"assets//a.txt", "x"}}, "an empty path part");
    zipWith("control", {{"assets/a\x01.txt", "x"}}, "a control character");
    // A name ending in a slash is a folder entry without content. It is checked like a file's
    // name, not skipped.
    zipWith("folder dot-dot", {{"../", ""}}, "a \"..\" part");
    cases.push_back({"not a zip", std::vector<uint8_t>(100, 'x'), "not a readable zip archive"});
    cases.push_back({"empty file", {}, "not a readable zip archive"});
    // A zip's directory stands at its end, so keeping the first half of the bytes loses it.
    cases.push_back({"truncated",
                     std::vector<uint8_t>(fixture.begin(), fixture.begin() + fixture.size() / 2),
                     "not a readable zip archive"});
    {
        // Both headers claim a packed size far beyond the archive.
        std::vector<uint8_t> huge = good;
        // The packed size lies 18 bytes into the local header and 20 bytes into the central one.
        // Both are set to the same 2147483647 so that the two headers still agree with each other.
        for (size_t at : Find(huge, kLocalHeader))
            Put32(huge, at + 18, 0x7fffffff);
        for (size_t at : Find(huge, kCentralHeader))
            Put32(huge, at + 20, 0x7fffffff);
        // libzip itself finds the entry running past the end.
        cases.push_back({"packed size", huge, "not a readable zip archive"});
        // A stored entry that claims to unpack to far more than it holds.
        std::vector<uint8_t> bomb = good;
        // The unpacked size follows four bytes after the packed one, at 22 and 24. The claim is
        // 1073741824 bytes for an entry that holds one, and it has to be caught from the headers,
        // when the archive is opened.
        for (size_t at : Find(bomb, kLocalHeader))
            Put32(bomb, at + 22, 0x40000000);
        for (size_t at : Find(bomb, kCentralHeader))
            Put32(bomb, at + 24, 0x40000000);
        cases.push_back({"unpacked size", bomb, "more than it can hold"});
    }

    for (Case& c : cases) {
        std::string error;
        // This way of opening reports through the error string, prefixed with the name the caller
        // gave, here the label.
        EXPECT_EQ(AssetBundle::OpenMemory(c.bytes, c.label, error), nullptr) << c.label;
        EXPECT_THAT(error, HasSubstr(c.label + ": ")) << c.label;
        EXPECT_THAT(error, HasSubstr(c.reason)) << c.label;
        // From a file: none, a message naming the file, nothing added to the store.
        const std::string path = StreamingDir() + "/bad";
        WriteBytes(path, c.bytes);
        LogCapture log;
        // This overload has no error parameter, so the reason has to reach the log instead,
        // prefixed with the path.
        EXPECT_EQ(AssetBundle::LoadFromFile(path), nullptr) << c.label;
        EXPECT_TRUE(log.ContainsFragment(path + ": ")) << c.label;
        EXPECT_EQ(E().Assets().AssetCount(), 0u) << c.label;
    }
}

TEST_F(AssetBundleTest, ADamagedEntryFailsAloneWithAnError) {
    const std::string path = dir_.Path() + "/two.zip";
    WriteZip(path, {{"assets/resources/good.txt", "good text"},
                    {"assets/resources/bad.txt", "original"},
                    {"assets/resources/fake.png", "this is no picture"}});
    std::vector<uint8_t> bytes = ReadBytes(path);
    // Change one stored byte of bad.txt: its checksum no longer matches.
    const std::string needle = "original";
    // The text can be found in the raw bytes because the entry is stored without compression. The
    // assertion below guards the write through the iterator in case that ever changes.
    auto it = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    ASSERT_NE(it, bytes.end());
    *it = 'O';
    std::string error;
    auto bundle = AssetBundle::OpenMemory(bytes, "two", error);
    // Opening succeeds in spite of the bad byte: checksums are compared when an entry is read, not
    // when the archive is opened.
    ASSERT_NE(bundle, nullptr) << error;
    std::string content;
    EXPECT_FALSE(bundle->ReadEntry("assets/resources/bad.txt", content, error));
    EXPECT_THAT(error, HasSubstr("two:assets/resources/bad.txt: damaged"));
    const size_t before = E().Assets().AssetCount();
    {
        LogCapture log;
        EXPECT_EQ(bundle->LoadAsset<TextAsset>("assets/resources/bad.txt"), nullptr);
        EXPECT_EQ(bundle->LoadAsset<Texture>("assets/resources/fake.png"), nullptr);
        // A sprite needs the decoded picture as well, so it fails for the same reason as the
        // texture.
        EXPECT_EQ(bundle->LoadAsset<Sprite>("assets/resources/fake.png"), nullptr);
        EXPECT_TRUE(log.ContainsFragment("two:assets/resources/bad.txt: damaged"));
        EXPECT_TRUE(log.ContainsFragment("two:assets/resources/fake.png: not a picture"));
    }
    EXPECT_EQ(E().Assets().AssetCount(), before);
    // Loaded after the failures on purpose of order: a failed entry must leave the archive usable
    // for the others.
    auto* good = bundle->LoadAsset<TextAsset>("assets/resources/good.txt");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->GetText(), "good text");
}

// The "damaged" fixture (also a seed of the bundle fuzzer): a template with a number
// beyond double range, a picture declaring 46341 x 46341 pixels and a damaged sound each
// fail alone with an error naming the entry; the good template beside them loads.
TEST_F(AssetBundleTest, DamagedEntriesFailAloneNamingTheEntry) {
    AssetBundle* bundle = OpenFixture("damaged");
    ASSERT_NE(bundle, nullptr);
    const size_t before = E().Assets().AssetCount();
    {
        LogCapture log;
        EXPECT_EQ(bundle->LoadAsset<Template>("assets/resources/prefabs/far.template.json"),
                  nullptr);
        // 46341 is the smallest side whose square, 2147488281, no longer fits a signed 32-bit
        // integer (at most 2147483647), so a pixel count kept in one would overflow.
        EXPECT_EQ(bundle->LoadAsset<Texture>("assets/resources/images/huge.png"), nullptr);
        EXPECT_EQ(bundle->LoadAsset<AudioClip>("assets/resources/sounds/bad.ogg"), nullptr);
        // A double reaches about 1.8e308, so 1e309 cannot be held. The message must give the place
        // in the text as well as the path through the objects.
        EXPECT_TRUE(log.ContainsFragment(
            "damaged:assets/resources/prefabs/far.template.json: invalid JSON: line 2, column 51, "
            "at "
            "objects[0]('Far').transform.localPosition[0]: number 1e309 is out of range"));
        EXPECT_TRUE(
            log.ContainsFragment("damaged:assets/resources/images/huge.png: not a picture (the "
                                 "picture is 46341 x 46341 pixels, larger than the engine takes"));
        EXPECT_TRUE(log.ContainsFragment(
            "damaged:assets/resources/sounds/bad.ogg: damaged or unsupported Ogg Vorbis data"));
    }
    EXPECT_EQ(E().Assets().AssetCount(), before);
    auto* box = bundle->LoadAsset<Template>("assets/resources/prefabs/box.template.json");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetRoot()->GetName(), "Box");
    // Every entry the way the fuzzer takes them: nothing escapes.
    LogCapture quiet;
    // Asking for the base type takes each entry through its own decoder, the broken ones included.
    // Results are ignored because the point is that no exception comes out.
    for (const std::string& name : bundle->GetAllAssetNames())
        (void)bundle->LoadAssetWithSubAssets(name, Asset::StaticType());
    bundle->Unload(true);
}

TEST(AssetBundleNames, SafeEntryNames) {
    std::string why;
    // Two dots are refused just as a whole path part, so "a..b" passes. One slash at the end is
    // accepted for folders, although an empty part in the middle is not.
    for (const char* ok : {"assets/resources/sounds/a.ogg", "a", "assets/dir/", "a..b/c.txt",
                           "assets/r e s/x y.png"}) {
        EXPECT_TRUE(AssetBundle::IsSafeEntryName(ok, why)) << ok << ": " << why;
    }
    // The last name ends in the delete character, 0x7f, which counts as a control character
    // although it lies above the printable range.
    for (const char* bad :
         {"", "/a", "a/../b", "..", "a\\b", "C:x", "a//b", "./a", "a/.", "a\x7f"}) {
        EXPECT_FALSE(AssetBundle::IsSafeEntryName(bad, why)) << bad;
    }
}

}  // namespace
}  // namespace tw::test
