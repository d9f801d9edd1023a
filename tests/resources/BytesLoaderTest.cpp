// The raw-bytes strategy: pictures decoded from raw files, sheets cut by their meta
// text, and the process-wide cache.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "ResourcesFixture.h"
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/scene/Template.h"
#include "resources/ResourcesLoaderBytes.h"
#include "resources/ResourcesLoaderDefault.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Loads pictures through ResourcesLoaderBytes and cuts them into sprites from the meta text beside
// them. Load decodes a new texture on each call until ExtractSprites has cut one for that path;
// from then on the texture and its sprites come from a cache shared by all loader instances, until
// Unload removes them. The tests therefore depend on the order of writing the meta text, loading
// and cutting: the text is read when the sheet is cut, and a change made after that is not seen.
std::vector<std::string> Names(const std::vector<Ref<Sprite>>& sprites) {
    std::vector<std::string> names;
    for (const Ref<Sprite>& s : sprites)
        names.push_back(s->GetName());
    return names;
}

// Each test starts with one 16 x 8 picture and no meta text, and writes the text it needs itself.
class BytesLoaderTest : public ResourcesTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because it prepares the folders the picture is
        // written to.
        ResourcesTest::SetUp();
        WritePicture("Images/atlas.png", 16, 8);
    }
    ResourcesLoaderBytes loader_;
};

TEST_F(BytesLoaderTest, LoadDecodesAFreshTextureEachTimeUntilItIsCut) {
    WriteResource("Images/atlas.png.meta",
                  "    wrapMode: 0\nsprites:\n- name: a\n  width: 8\n  height: 8\n");
    Texture* first = loader_.Load<Texture>("Images/atlas");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "atlas");
    EXPECT_EQ(first->GetWidth(), 16);
    EXPECT_EQ(first->GetFilterMode(), FilterMode::Bilinear);
    EXPECT_EQ(first->GetFormat(), TextureFormat::ARGB32);
    EXPECT_EQ(first->GetWrapMode(), TextureWrapMode::Repeat);
    Texture* second = loader_.Load<Texture>("Images/atlas");
    EXPECT_NE(second, first);  // not cached by Load

    // ExtractSprites caches the texture it cut; Load then gives it, from any instance.
    std::vector<Ref<Sprite>> sprites = loader_.ExtractSprites("Images/atlas", second);
    EXPECT_THAT(Names(sprites), ElementsAre("a"));
    // A new loader object gets the cached texture, so the cache does not belong to an instance.
    EXPECT_EQ(ResourcesLoaderBytes().Load<Texture>("Images/atlas"), second);
    // The path decides, not the texture passed in: the sprites cut from the second texture come
    // back although the first one is given.
    EXPECT_EQ(loader_.ExtractSprites("Images/atlas", first), sprites);

    // Unload removes it from the cache and destroys it; the next Load decodes anew.
    Ref<Texture> cut = second;
    // The id is kept because a new texture could be placed at the destroyed one's address, and
    // comparing pointers would then prove nothing.
    const int cutId = second->GetInstanceID();
    loader_.Unload(second);
    EXPECT_FALSE(cut);
    Texture* again = loader_.Load<Texture>("Images/atlas");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), cutId);
    EXPECT_NE(again, first);
}

TEST_F(BytesLoaderTest, PicturesAndMetaTextsAreFoundByTheirConventions) {
    // Without a meta text the wrap mode is clamp; the wrap mode is always read from
    // the ".png" meta, here beside a JPEG that is in truth a PNG.
    EXPECT_EQ(loader_.Load<Texture>("Images/atlas")->GetWrapMode(), TextureWrapMode::Clamp);
    // The content stays a PNG under a JPEG name, so decoding has to go by the bytes and not by the
    // extension.
    std::filesystem::rename(ResourcesDir() + "/Images/atlas.png",
                            ResourcesDir() + "/Images/photo.jpg");
    // The two meta texts disagree on purpose of the check: 0 gives repeat and 1 would not, so the
    // result tells which of them was read.
    WriteResource("Images/photo.png.meta", "    wrapMode: 0\n");
    WriteResource("Images/photo.jpg.meta", "    wrapMode: 1\n");
    Texture* photo = loader_.Load<Texture>("Images/photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->GetWrapMode(), TextureWrapMode::Repeat);
    // A raw-bytes asset ("x.png.bytes") serves as the picture too.
    std::filesystem::copy_file(ResourcesDir() + "/Images/photo.jpg",
                               ResourcesDir() + "/Images/raw.png.bytes");
    EXPECT_NE(loader_.Load<Texture>("Images/raw"), nullptr);
}

TEST_F(BytesLoaderTest, MissingAndBrokenPictures) {
    try {
        // A path without a picture file raises an error, unlike a file that exists but cannot be
        // decoded, which gives null and a log entry further down.
        loader_.Load<Texture>("Images/Missing");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Incorrect asset name:Images/Missing");
    }
    WriteResource("Images/bad.png", "no picture at all");
    const size_t before = E().Assets().AssetCount();
    LogCapture log;
    EXPECT_EQ(loader_.Load<Texture>("Images/bad"), nullptr);
    EXPECT_TRUE(log.ContainsFragment("Images/bad.png is not a picture"));
    // The failed decode must not leave a half-made texture in the store.
    EXPECT_EQ(E().Assets().AssetCount(), before);
}

TEST_F(BytesLoaderTest, EverythingButTexturesLoadsAsBuiltIn) {
    // Copying a file does not create missing folders, so this one has to exist first.
    std::filesystem::create_directories(ResourcesDir() + "/Sounds");
    std::filesystem::copy_file(std::string(TW_TEST_DATA_DIR) + "/tone1000hz-mono-22k-1s.ogg",
                               ResourcesDir() + "/Sounds/tone.ogg");
    WriteResource(
        "Prefabs/Box.template.json",
        R"({"format": "tracewild-template", "version": 1, "objects": [{"name": "Box"}]})");
    ResourcesLoaderDefault builtIn;
    auto* clip = loader_.Load<AudioClip>("Sounds/tone");
    ASSERT_NE(clip, nullptr);
    // The same pointer from both loaders shows that the request is passed on to the shared store
    // instead of being decoded again.
    EXPECT_EQ(clip, builtIn.Load<AudioClip>("Sounds/tone"));
    auto* box = loader_.Load<Template>("Prefabs/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box, builtIn.Load<Template>("Prefabs/Box"));
    // A missing sound gives null, whereas a missing texture raises an error in this loader.
    EXPECT_EQ(loader_.Load<AudioClip>("Sounds/none"), nullptr);
}

TEST_F(BytesLoaderTest, SheetsAreCutByTheirMetaText) {
    // Loaded before the meta text exists, which works because the sprites' text is read by
    // ExtractSprites.
    Texture* texture = loader_.Load<Texture>("Images/atlas");
    WriteResource("Images/atlas.png.meta", R"(  spritePixelsToUnits: 32
  sprites:
  - name: left
    spritePixelsToUnits: 16
    x: 0
    y: 0
    width: 8
    height: 8
  - name: right side
    x: 8
    y: 2
    width: 8
    height: 6
)");
    std::vector<Ref<Sprite>> sprites = loader_.ExtractSprites("Images/atlas", texture);
    ASSERT_THAT(Names(sprites), ElementsAre("left", "right side"));
    EXPECT_EQ(sprites[0]->GetPixelsPerUnit(), 16);
    EXPECT_EQ(sprites[1]->GetPixelsPerUnit(), 32);  // the text's size, anywhere in it
    // This rectangle ends exactly on the picture's edges, 8 + 8 = 16 across and 2 + 6 = 8 up, and
    // is still accepted.
    EXPECT_EQ(sprites[1]->GetRect(), Rect(8, 2, 8, 6));
    // The text gives no pivot, so the sprite gets its centre.
    EXPECT_EQ(sprites[1]->GetPivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprites[1]->GetTexture(), texture);

    // Without any size in the text, 100.
    WritePicture("Images/plain.png", 4, 4);
    WriteResource("Images/plain.png.meta", "sprites:\n- name: p\n  width: 4\n  height: 4\n");
    Texture* plain = loader_.Load<Texture>("Images/plain");
    EXPECT_EQ(loader_.ExtractSprites("Images/plain", plain).at(0)->GetPixelsPerUnit(), 100);
}

TEST_F(BytesLoaderTest, WithoutAListTheWholePictureIsOneSprite) {
    Texture* texture = loader_.Load<Texture>("Images/atlas");
    // The brackets declare an empty list, so the entry after it is not used and the whole picture
    // becomes one sprite, named after the file.
    WriteResource("Images/atlas.png.meta", "sprites: []\n- name: ignored\n  height: 2\n");
    std::vector<Ref<Sprite>> whole = loader_.ExtractSprites("Images/atlas", texture);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0]->GetName(), "atlas");
    EXPECT_EQ(whole[0]->GetRect(), Rect(0, 0, 16, 8));
    EXPECT_EQ(whole[0]->GetPixelsPerUnit(), 100);  // no "Images/atlas.meta"

    // The whole-picture size comes from P.meta (not P.png.meta).
    WritePicture("Images/b.png", 2, 2);
    WriteResource("Images/b.meta", "spritePixelsToUnits: 40\n");
    EXPECT_EQ(loader_.ExtractSprites("Images/b", loader_.Load<Texture>("Images/b"))
                  .at(0)
                  ->GetPixelsPerUnit(),
              40);
    WritePicture("Images/c.png", 2, 2);
    WriteResource("Images/c.meta", "no size here\n");
    // A missing P.meta falls back to 100, but one that exists without a size is an error. The two
    // cases must not be merged.
    EXPECT_THROW(loader_.ExtractSprites("Images/c", loader_.Load<Texture>("Images/c")),
                 NumberFormatError);
}

TEST_F(BytesLoaderTest, AListWithoutACompleteEntryCachesNoSprites) {
    Texture* texture = loader_.Load<Texture>("Images/atlas");
    // The entry has a name and a position but no size, so no sprite can be made from it.
    WriteResource("Images/atlas.png.meta", "sprites:\n- name: half\n  x: 3\n");
    // The result is empty and does not fall back to the whole picture, because the text does have
    // a list.
    EXPECT_TRUE(loader_.ExtractSprites("Images/atlas", texture).empty());
    // Cached: a changed meta text is not read again for this path.
    WriteResource("Images/atlas.png.meta", "sprites:\n- name: full\n  width: 2\n  height: 2\n");
    EXPECT_TRUE(loader_.ExtractSprites("Images/atlas", texture).empty());
    // The texture is cached even though no sprite was cut from it.
    EXPECT_EQ(loader_.Load<Texture>("Images/atlas"), texture);
}

TEST_F(BytesLoaderTest, BadMetaTextsRaiseAndCacheNothing) {
    Texture* texture = loader_.Load<Texture>("Images/atlas");
    // The value is the digit one followed by the letter O. It stands on the third line of the
    // text, and the error has to name that line.
    WriteResource("Images/atlas.png.meta", "sprites:\n- name: a\n  x: 1O\n  height: 2\n");
    try {
        loader_.ExtractSprites("Images/atlas", texture);
        ADD_FAILURE() << "no error";
    } catch (const NumberFormatError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Images/atlas.png.meta, line 3"));
    }
    // The sprite would reach from 12 to 12 + 8 = 20, past the picture's width of 16.
    WriteResource("Images/atlas.png.meta",
                  "sprites:\n- name: far\n  x: 12\n  width: 8\n  height: 8\n");
    try {
        loader_.ExtractSprites("Images/atlas", texture);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(
            e.what(),
            HasSubstr(
                "Images/atlas.png.meta: sprite 'far' does not lie inside the 16 x 8 picture"));
    }
    WriteResource("Images/atlas.png.meta", "sprites:\n- name: ok\n  width: 8\n  height: 8\n");
    // Succeeds for the same path and texture that just failed twice. Had either failure been
    // cached, the corrected text would not be read.
    EXPECT_THAT(Names(loader_.ExtractSprites("Images/atlas", texture)), ElementsAre("ok"));
}

TEST_F(BytesLoaderTest, UnloadDestroysWhatIsNotCached) {
    Ref<Texture> loose = loader_.Load<Texture>("Images/atlas");
    loader_.Unload(loose.Get());
    EXPECT_FALSE(loose);
    Ref<Entity> entity = Entity::Create("Thing");
    // Unload takes other engine objects than textures too; what is not in the cache is simply
    // destroyed.
    loader_.Unload(entity.Get());
    EXPECT_FALSE(entity);
    // Null must be accepted without an error.
    loader_.Unload(nullptr);
}

}  // namespace
}  // namespace tw::test
