// Sprite sheets in the built-in resources: a picture with its meta text beside it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ResourcesFixture.h"
#include "platform/assets/AssetStore.h"
#include "platform/scene/Entity.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "resources/ResourcesLoaderDefault.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The sheet sets 32 pixels per unit and "left" overrides it with 16, while "right" has no value of
// its own and falls back to 32. "right" spans x 8 to 16 and y 2 to 8, so it ends exactly at the
// edges of the 16 x 8 picture.
const char* kAtlasMeta = R"(TextureImporter:
  spritePixelsToUnits: 32
  textureSettings:
    wrapMode: 1
  spriteSheet:
    sprites:
    - name: left
      spritePixelsToUnits: 16
      rect:
        x: 0
        y: 0
        width: 8
        height: 8
    - name: right
      rect:
        x: 8
        y: 2
        width: 8
        height: 6
)";

class SpriteSheetTest : public ResourcesTest {
protected:
    // Each test starts with a valid sheet. Tests that need another meta text overwrite the file
    // before their first load of the atlas.
    void SetUp() override {
        ResourcesTest::SetUp();
        WritePicture("Sheets/atlas.png", 16, 8);
        WriteResource("Sheets/atlas.png.meta", kAtlasMeta);
    }
    AssetStore& Store() { return E().Assets(); }
};

// Keeps the order of the list, so a comparison also checks that sprites come in the order of the
// meta text.
std::vector<std::string> Names(const std::vector<Sprite*>& sprites) {
    std::vector<std::string> names;
    for (const Sprite* s : sprites)
        names.push_back(s->GetName());
    return names;
}

TEST_F(SpriteSheetTest, TheMetaTextCutsThePictureIntoNamedSprites) {
    Texture* texture = Store().Load<Texture>("Sheets/atlas");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->HasSpriteList());
    // The meta text's "wrapMode: 1" is read as Clamp.
    EXPECT_EQ(texture->GetWrapMode(), TextureWrapMode::Clamp);
    std::vector<Sprite*> sprites = texture->GetSprites();
    EXPECT_THAT(Names(sprites), ElementsAre("left", "right"));
    EXPECT_EQ(sprites[0]->GetPixelsPerUnit(), 16);
    // No size of its own: the sheet's "spritePixelsToUnits: ".
    EXPECT_EQ(sprites[1]->GetPixelsPerUnit(), 32);
    EXPECT_EQ(sprites[1]->GetRect(), Rect(8, 2, 8, 6));
    EXPECT_EQ(sprites[1]->GetPivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprites[1]->GetTexture(), texture);
    // The same sprites while they live; by name too.
    EXPECT_EQ(texture->GetSprites(), sprites);
    EXPECT_EQ(texture->GetSubAsset("right"), sprites[1]);
    // An unknown name gives null, so callers have to check the result.
    EXPECT_EQ(texture->GetSubAsset("middle"), nullptr);

    // Load<Sprite> is the first sprite, and reaches the others by name.
    Sprite* first = Store().Load<Sprite>("Sheets/atlas");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "left");
    EXPECT_EQ(first->GetRect(), Rect(0, 0, 8, 8));
    // A sprite can be asked for its siblings: the lookup goes by name through the whole sheet and
    // returns the same object the texture lists.
    EXPECT_EQ(first->GetSubAsset("right"), sprites[1]);
}

// A scene names a sprite in two ways. An object with "asset" and "name" picks one from the sheet,
// and a plain string takes the first, here "left".
TEST_F(SpriteSheetTest, SceneFilesPickASheetSpriteByName) {
    WriteScene("Sheet", R"({"format": "tracewild-scene", "version": 1, "objects": [
        {"name": "A", "components": [{"type": "SpriteRenderer",
            "fields": {"sprite": {"asset": "Sheets/atlas", "name": "right"}}}]},
        {"name": "B", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Sheets/atlas"}}]}]})");
    ASSERT_EQ(E().Scenes().LoadSceneNow("Sheet"), "");
    Scene* scene = E().Scenes().GetSceneByName("Sheet");
    auto* a = scene->FindRoot("A")->GetComponent<SpriteRenderer>();
    auto* b = scene->FindRoot("B")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(a->sprite && b->sprite);
    EXPECT_EQ(a->sprite->GetName(), "right");
    EXPECT_EQ(b->sprite->GetName(), "left");
}

// Covers a picture with no meta text and one whose sprite list is empty. Either way a single
// sprite spans the picture.
TEST_F(SpriteSheetTest, WithoutAListThePictureIsOneSprite) {
    WritePicture("Plain.png", 10, 4);
    WritePicture("Single.png", 6, 6);
    // A fragment without the importer heading and with uneven indentation is still read. The empty
    // list counts as no list, but the pixels per unit still apply.
    WriteResource("Single.png.meta", "  spritePixelsToUnits: 25\n    sprites: []\n");
    Sprite* plain = Store().Load<Sprite>("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetRect(), Rect(0, 0, 10, 4));
    // 100 is the default when there is no meta text.
    EXPECT_EQ(plain->GetPixelsPerUnit(), 100);
    Sprite* single = Store().Load<Sprite>("Single");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetPixelsPerUnit(), 25);
    Texture* texture = single->GetTexture();
    EXPECT_FALSE(texture->HasSpriteList());
    ASSERT_EQ(texture->GetSprites().size(), 1u);
    // With no list to name it, the sprite takes the picture's name.
    EXPECT_EQ(texture->GetSprites()[0]->GetName(), "Single");
    EXPECT_EQ(texture->GetSprites()[0]->GetPixelsPerUnit(), 25);
}

// A texture does not keep its own sprites alive. A sprite lives while something refers to it, and
// the texture makes a new one on request after it is freed.
TEST_F(SpriteSheetTest, SheetSpritesAreFreedWhenNothingHoldsThem) {
    Ref<Texture> texture = Store().Load<Texture>("Sheets/atlas");
    Ref<Sprite> held = texture->GetSprites()[1];
    // "left" is remembered by its id and not by a Ref, which would keep it alive. Its address
    // would prove nothing either, since a new sprite could be given the same memory.
    const int leftId = texture->GetSprites()[0]->GetInstanceID();
    Store().UnloadUnusedAssets();
    ASSERT_TRUE(texture);
    EXPECT_TRUE(held);
    // Counts the sprites that exist now without making the missing ones, as GetSprites would.
    EXPECT_EQ(texture->GetLiveSprites().size(), 1u);
    // Asked again, the freed one is made anew and the held one stays.
    std::vector<Sprite*> again = texture->GetSprites();
    EXPECT_NE(again[0]->GetInstanceID(), leftId);
    EXPECT_EQ(again[1], held.Get());
}

// A bad meta text fails the whole load, for the texture and the sprite alike, and the first log
// line names the file and the cause.
TEST_F(SpriteSheetTest, BadMetaTextsFailTheLoadNamingTheFile) {
    // The "far" sprite starts at x 10 and is 8 wide, so it ends at 18 in a picture 16 wide. It
    // gives no y, and the message shows that as 0.
    struct Case {
        const char* meta;
        const char* fragment;
    } cases[] = {
        {"sprites:\n- name: a\n  x: one\n  height: 2\n",
         "line 3 \"  x: one\": \"one\" is not a whole number"},
        {"sprites:\n- name: far\n  x: 10\n  width: 8\n  height: 8\n",
         "sprite 'far' (10, 0, 8 x 8) reaches outside the 16 x 8 picture"},
        {"sprites:\n- name: flat\n  width: 4\n  height: 0\n",
         "sprite 'flat' (0, 0, 4 x 0) is empty"},
        {"spritePixelsToUnits: 0\nsprites: []\n", "spritePixelsToUnits must be above 0"},
        {"spritePixelsToUnits: many\n", "is not a number"},
    };
    for (const Case& c : cases) {
        WriteResource("Sheets/atlas.png.meta", c.meta);
        // Taken before both attempts, so the last check of the loop catches any texture or sprite
        // left in the store by a failed load.
        const size_t before = Store().AssetCount();
        LogCapture log;
        EXPECT_EQ(Store().Load<Texture>("Sheets/atlas"), nullptr) << c.meta;
        EXPECT_EQ(Store().Load<Sprite>("Sheets/atlas"), nullptr) << c.meta;
        ASSERT_FALSE(log.Lines().empty()) << c.meta;
        EXPECT_THAT(log.Lines()[0].text, HasSubstr("Sheets/atlas.png.meta"));
        EXPECT_THAT(log.Lines()[0].text, HasSubstr(c.fragment));
        EXPECT_EQ(Store().AssetCount(), before) << "something stayed half-loaded: " << c.meta;
    }
}

// The sprite has an x but no width or height, so it is left out of the list instead of failing the
// load. The texture is usable, while asking for a sprite gives null and a logged reason.
TEST_F(SpriteSheetTest, AListWithoutACompleteSpriteGivesNoSprite) {
    WriteResource("Sheets/atlas.png.meta", "sprites:\n- name: half\n  x: 1\n");
    Texture* texture = Store().Load<Texture>("Sheets/atlas");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->GetSprites().empty());
    LogCapture log;
    EXPECT_EQ(Store().Load<Sprite>("Sheets/atlas"), nullptr);
    EXPECT_TRUE(log.ContainsFragment("the sprite list holds no complete sprite"));
}

// ExtractSprites takes a path with its extension and turns it into a sheet key to find the
// sprites.
TEST_F(SpriteSheetTest, TheBuiltInLoaderExtractsBySheetKey) {
    WritePicture("sheet.png", 8, 8);
    // Width and height are enough for a complete sprite here, with x and y left out.
    WriteResource("sheet.png.meta", "sprites:\n- name: top\n  width: 3\n  height: 3\n");
    ResourcesLoaderDefault loader;
    // No directory: the key is "/sheet", the sheet at the top of the resources.
    std::vector<Ref<Sprite>> top = loader.ExtractSprites("sheet.png", nullptr);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]->GetName(), "top");
    std::vector<Ref<Sprite>> atlas = loader.ExtractSprites("Sheets/atlas.png", nullptr);
    ASSERT_EQ(atlas.size(), 2u);
    EXPECT_EQ(atlas[1]->GetName(), "right");
    // A sheet that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(loader.ExtractSprites("Sheets/missing.png", nullptr).empty());
    EXPECT_EQ(ResourcesLoaderBase::SheetKey("Images/Menu/atlas.png"), "Images/Menu/atlas");
    // Without a folder the key still gets a leading slash, the same form that AssetToLoad's
    // PathWithoutExtension gives.
    EXPECT_EQ(ResourcesLoaderBase::SheetKey("atlas.png"), "/atlas");
}

}  // namespace
}  // namespace tw::test
