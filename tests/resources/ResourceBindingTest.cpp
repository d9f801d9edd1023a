// Resource binding: a page's pictures go into their slots while it is shown and leave
// with it, frame by frame, through the fixed accessors and the named-field path.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ResourcesFixture.h"
#include "navigation/SimplePage.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Array.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIImage.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "resources/ResourcesLoaderSettingsCanvas.h"

namespace tw {

// A component with picture fields of every shape the named-field path fills.
class PictureHolder final : public Component {
    TW_OBJECT(PictureHolder, Component)
public:
    PictureHolder() = default;
    Ref<Sprite> Icon;
    Ref<Texture> Picture;
    // The two lists differ in container type, Array here and std::vector below, so filling both
    // shows that the named-field path handles either one.
    Array<Ref<Sprite>> Icons;
    std::vector<Ref<Texture>> Pictures;
    // Not a picture. A slot that names this field must be refused with a warning and leave the
    // value at 1.
    float Speed = 1;
};

// The strings given here are what a slot's FieldName is matched against. A name that is not
// registered is reported as "has no field", so a renamed member must keep its string in step with
// the scene text below.
TW_REGISTER_TYPE(PictureHolder) {
    type.Field("Icon", &PictureHolder::Icon);
    type.Field("Picture", &PictureHolder::Picture);
    type.Field("Icons", &PictureHolder::Icons);
    type.Field("Pictures", &PictureHolder::Pictures);
    type.Field("Speed", &PictureHolder::Speed);
}

namespace test {
namespace {

using ::testing::HasSubstr;

// Two 16 x 16 sprites side by side: "a" covers x 0 to 16 and "b" covers x 16 to 32. Together they
// fill the 32 x 16 picture written in SetUp, and a rectangle reaching past that picture would make
// its load fail.
const char* kSheetMeta = R"(TextureImporter:
  spritePixelsToUnits: 100
  spriteSheet:
    sprites:
    - name: a
      rect:
        x: 0
        y: 0
        width: 16
        height: 16
    - name: b
      rect:
        x: 16
        y: 0
        width: 16
        height: 16
)";

// A page root (inactive unless `active`) whose binding fills an image, a sprite
// renderer, a holder's fields and a material; `binding` adds binding fields.
const char* kBoardMaterial =
    R"([{"Path": "Images/board.png", "ObjectsToLoading": [{"Material": "Materials/Board"}]}])";

// The arguments are pasted into the JSON as raw text. bindingFields gets its trailing comma here,
// when it is not empty. extraSlots lands right after the last sheet slot, so it must begin with a
// comma, and it may close that entry and open others as long as it leaves the last slot list open
// for the brackets that follow.
std::string PageScene(bool active, const std::string& bindingFields = "",
                      const std::string& extraSlots = "",
                      const std::string& materials = kBoardMaterial) {
    // The refs in the slots point at component ids further down: 11 is the image, 21 the sprite
    // renderer and 31 the holder. ImagesToLoad ends with an entry whose path is empty and one that
    // has no slots, and both must do no harm.
    return R"({"format": "tracewild-scene", "version": 1, "objects": [
      {"id": 1, "name": "Page", "active": )" +
           std::string(active ? "true" : "false") + R"(, "components": [
        {"id": 2, "type": "SimplePage"},
        {"id": 3, "type": "ResourcesLoaderSettingsCanvas", "fields": {)" +
           bindingFields + (bindingFields.empty() ? "" : ", ") + R"(
          "MaterialsToLoad": )" +
           materials + R"(,
          "ImagesToLoad": [
            {"Path": "Images/sheet.png", "ObjectsToLoading": [
              {"Component": {"ref": 11}, "SpriteName": "b"},
              {"Component": {"ref": 21}, "SpriteName": "a"},
              {"Component": {"ref": 31}, "FieldName": "Icon", "SpriteName": "a"},
              {"Component": {"ref": 31}, "FieldName": "Picture"},
              {"Component": {"ref": 31}, "FieldName": "Icons", "SpriteName": "b",
               "PositionsInCollection": [false, true, true]},
              {"Component": {"ref": 31}, "FieldName": "Pictures",
               "PositionsInCollection": [true]})" +
           extraSlots + R"(]},
            {"Path": "", "ObjectsToLoading": [{"Component": {"ref": 11}}]},
            {"Path": "Images/unused.png"}]}}],
       "children": [
        {"id": 10, "name": "Image", "rect": true, "components": [{"id": 11, "type": "UIImage"}]},
        {"id": 20, "name": "Renderer", "components": [{"id": 21, "type": "SpriteRenderer"}]},
        {"id": 30, "name": "Holder", "components": [{"id": 31, "type": "PictureHolder"}]}]}]})";
}

class ResourceBindingTest : public ResourcesTest {
protected:
    // The sheet's size has to agree with kSheetMeta. The board has no meta text, so it loads as
    // one whole sprite.
    void SetUp() override {
        ResourcesTest::SetUp();
        WritePicture("Images/sheet.png", 32, 16);
        WriteResource("Images/sheet.png.meta", kSheetMeta);
        WritePicture("Images/board.png", 8, 8);
        WriteResource("Materials/Board.asset.json",
                      R"({"format": "tracewild-asset", "version": 1, "type": "Material",
                          "fields": {"color": "#FFFFFFFF"}})");
    }

    // Writes the scene, loads it at once and looks up the objects the tests inspect. With an
    // active page the binding has already run when this returns, so a test that wants to watch the
    // loading passes an inactive one. A failed ASSERT here leaves this helper but not the calling
    // test.
    void Load(const std::string& json, const std::string& scene = "Page") {
        WriteScene(scene, json);
        ASSERT_EQ(E().Scenes().LoadSceneNow(scene), "");
        page_ = E().Scenes().GetSceneByName(scene)->FindRoot("Page");
        ASSERT_NE(page_, nullptr);
        binding_ = page_->GetComponent<ResourcesLoaderSettingsCanvas>();
        image_ = page_->FindChild("Image")->GetComponent<UIImage>();
        renderer_ = page_->FindChild("Renderer")->GetComponent<SpriteRenderer>();
        holder_ = page_->FindChild("Holder")->GetComponent<PictureHolder>();
        material_ = E().Assets().Load<Material>("Materials/Board");
    }

    // Asks for the texture by its path without the extension and does not load it, so the question
    // itself cannot bring the sheet back.
    bool SheetLoaded() {
        return E().Assets().FindLoaded("Images/sheet", Texture::StaticType()) != nullptr;
    }
    // Covers the single slots and the material. The holder's two lists are not included, and the
    // tests check them on their own.
    bool AllEmpty() const {
        return !image_->sprite && !renderer_->sprite && !holder_->Icon && !holder_->Picture &&
               !material_->mainTexture;
    }
    static std::string NameOf(const Ref<Sprite>& s) { return s ? s->GetName() : "<none>"; }

    Ref<Entity> page_;
    // Reads as empty once the component is destroyed, which the RemoveSafely test relies on.
    Ref<ResourcesLoaderSettingsCanvas> binding_;
    Ref<UIImage> image_;
    Ref<SpriteRenderer> renderer_;
    Ref<PictureHolder> holder_;
    Ref<Material> material_;
};

// Follows one page through hidden, shown, hidden and shown again, checking every kind of slot on
// the way.
TEST_F(ResourceBindingTest, SlotsFillWhenThePageComesAndEmptyWhenItGoes) {
    Load(PageScene(false));
    ASSERT_TRUE(binding_ && image_ && renderer_ && holder_ && material_);
    Step();
    EXPECT_TRUE(AllEmpty()) << "nothing before the page is active";
    EXPECT_FALSE(SheetLoaded());

    // The handlers are attached while the page is still inactive, because activation runs the
    // whole load before SetActive returns.
    int started = 0, finished = 0;
    binding_->LoadStarted += [&] { ++started; };
    binding_->LoadFinished += [&] {
        ++finished;
        EXPECT_TRUE(image_->sprite);  // materials then images, then the finished event
    };
    page_->SetActive(true);
    // No frame has been stepped since SetActive, so counts of 1 show that loading is synchronous
    // and happens once.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    // The entry with the empty path also aims at this image. Finding "b" shows that it did not
    // clear what the sheet's slot had set.
    EXPECT_EQ(NameOf(image_->sprite), "b");
    EXPECT_EQ(NameOf(renderer_->sprite), "a");
    EXPECT_EQ(NameOf(holder_->Icon), "a");
    // The entry keeps the texture it loaded. A slot without a SpriteName on a texture field
    // receives this same object, not a copy.
    Texture* sheet = binding_->ImagesToLoad[0].LoadedTexture.Get();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(holder_->Picture.Get(), sheet);
    // The list starts empty and the flags are [false, true, true], so it grows to 3 and index 0
    // stays empty because its flag is false.
    ASSERT_EQ(holder_->Icons.size(), 3u) << "grown to the flags' length";
    EXPECT_FALSE(holder_->Icons[0]);
    EXPECT_EQ(NameOf(holder_->Icons[1]), "b");
    EXPECT_EQ(NameOf(holder_->Icons[2]), "b");
    ASSERT_EQ(holder_->Pictures.size(), 1u);
    EXPECT_EQ(holder_->Pictures[0].Get(), sheet);
    EXPECT_TRUE(material_->mainTexture);
    EXPECT_FALSE(binding_->ImagesToLoad[2].LoadedTexture) << "an entry without slots is skipped";
    Step();
    EXPECT_EQ(NameOf(image_->sprite), "b");

    page_->SetActive(false);
    // The slots are emptied inside SetActive, with no frame in between.
    EXPECT_TRUE(AllEmpty());
    EXPECT_FALSE(holder_->Icons[1]);
    EXPECT_FALSE(holder_->Pictures[0]);
    EXPECT_FALSE(binding_->ImagesToLoad[0].LoadedTexture);
    Step();
    // The sheet itself is looked for after a frame has passed, when nothing refers to it any more.
    EXPECT_FALSE(SheetLoaded()) << "a page switched off holds no picture";

    page_->SetActive(true);  // shown again: loaded again
    EXPECT_EQ(NameOf(image_->sprite), "b");
}

// A list that is already long enough is neither shrunk nor replaced, and loading and unloading
// touch the flagged indexes alone.
TEST_F(ResourceBindingTest, ArraysKeepUnflaggedPositions) {
    Load(PageScene(false));
    Ref<Sprite> keep = E().Assets().Load<Sprite>("Images/board");
    // Four elements against three flags: index 0 has a false flag, 1 and 2 are flagged, and 3 lies
    // beyond the flags. Both 0 and 3 must keep the board sprite.
    holder_->Icons = Array<Ref<Sprite>>{keep, nullptr, nullptr, keep};
    page_->SetActive(true);
    ASSERT_EQ(holder_->Icons.size(), 4u) << "long enough: kept";
    EXPECT_EQ(holder_->Icons[0].Get(), keep.Get());
    EXPECT_EQ(NameOf(holder_->Icons[1]), "b");
    EXPECT_EQ(holder_->Icons[3].Get(), keep.Get());
    page_->SetActive(false);
    EXPECT_EQ(holder_->Icons[0].Get(), keep.Get()) << "only flagged positions are cleared";
    EXPECT_FALSE(holder_->Icons[1]);
}

// The page's navigation drives a binding that does not follow its own enabling.
TEST_F(ResourceBindingTest, NavigationLoadsAndUnloadsWhenEnablingDoesNot) {
    // The first pass empties the slots in OnNavigatedFrom, the second waits for
    // OnNavigatedFromCompleted.
    for (bool onCompleted : {false, true}) {
        SCOPED_TRACE(onCompleted ? "unload when navigated away" : "unload on navigated from");
        Load(PageScene(true, std::string(R"("LoadOnEnable": false, "UnloadOnDisable": false)") +
                                 (onCompleted ? R"(, "UnloadOnNavigateFromCompleted": true)" : "")),
             onCompleted ? "Second" : "First");
        Step();
        EXPECT_TRUE(AllEmpty()) << "active but not navigated to";
        auto* page = page_->GetComponent<SimplePage>();
        page->OnNavigatedTo({});
        EXPECT_EQ(NameOf(image_->sprite), "b");
        page->OnNavigatedFrom();
        // With onCompleted false the slots are empty already. With it true they must still be
        // filled, so the picture stays on screen until the page change is complete.
        EXPECT_EQ(AllEmpty(), !onCompleted);
        page->OnNavigatedFromCompleted();
        // Holds in both passes: the later call does the unloading in one and finds nothing left to
        // empty in the other.
        EXPECT_TRUE(AllEmpty());
        Step();
        EXPECT_FALSE(SheetLoaded());
        page_->SetActive(false);
    }
}

TEST_F(ResourceBindingTest, BadSlotsWarnAndTheRestStillLoads) {
    // Capturing starts before Load because the page is active and the warnings are written while
    // the scene loads.
    LogCapture log;
    // The extra text adds three slots to the sheet, closes that entry, adds one for a picture that
    // does not exist, then opens a second sheet entry whose last slot is closed by PageScene.
    Load(PageScene(true, "",
                   R"(,
              {"Component": {"ref": 31}, "FieldName": "Nothing"},
              {"Component": {"ref": 31}, "FieldName": "Speed"},
              {"Component": {"ref": 11}, "SpriteName": "missing"}]},
            {"Path": "Images/absent.png", "ObjectsToLoading": [
              {"Component": {"ref": 21}, "SpriteName": "a"}]},
            {"Path": "Images/sheet.png", "ObjectsToLoading": [
              {"Component": {"ref": 31}, "FieldName": "Icon", "SpriteName": "a"})"));
    EXPECT_TRUE(
        log.ContainsFragment("slot Page/Holder/PictureHolder.Nothing: PictureHolder has "
                             "no field 'Nothing'"));
    EXPECT_TRUE(log.ContainsFragment("slot Page/Holder/PictureHolder.Speed: the field is a float"));
    EXPECT_TRUE(log.ContainsFragment(
        "slot Page/Image/UIImage: no sprite 'missing' in the picture Images/sheet.png"));
    EXPECT_TRUE(log.ContainsFragment("picture Images/absent.png not found"));
    // Slots run in order: the first gave this image "b", then the slot asking for "missing"
    // replaced it with nothing.
    EXPECT_FALSE(image_->sprite) << "the later slot with a missing sprite name gets none";
    // An earlier slot had set "a" here. The entry for the absent picture clears its slots, so the
    // older sprite does not linger.
    EXPECT_FALSE(renderer_->sprite) << "the picture that is not there leaves its slot empty";
    EXPECT_EQ(holder_->Speed, 1.0f);
    EXPECT_EQ(NameOf(holder_->Icon), "a") << "pictures after the bad ones still load";
    Step();  // the page still runs
}

// A null material is logged as an error, not a warning, and the images that come after the
// materials are still loaded.
TEST_F(ResourceBindingTest, MissingMaterialIsAnErrorTheOtherSlotsStillFill) {
    LogCapture log;
    Load(PageScene(true, "", "",
                   R"([{"Path": "Images/board.png", "ObjectsToLoading": [{"Material": null}]}])"));
    EXPECT_TRUE(log.Contains("Missing material! Images/board.png", LogLevel::Error));
    EXPECT_EQ(NameOf(image_->sprite), "b");
}

// The rules text lists materials before images, and each path is followed by its meta file. It
// covers entries that loading skips: the empty path gives the bare folder, and the picture without
// slots is listed too.
TEST_F(ResourceBindingTest, RulesListsEveryPictureAndMetaRemoveSafelyKeepsThem) {
    Load(PageScene(false));
    EXPECT_EQ(binding_->GetLoadUnloadRules(),
              "\nAssets/Resources/Images/board.png\nAssets/Resources/Images/board.png.meta"
              "\nAssets/Resources/Images/sheet.png\nAssets/Resources/Images/sheet.png.meta"
              "\nAssets/Resources/\nAssets/Resources/.meta"
              "\nAssets/Resources/Images/unused.png\nAssets/Resources/Images/unused.png.meta");
    page_->SetActive(true);
    // Removes the component but leaves the slots filled, unlike switching the page off.
    binding_->RemoveSafely();
    EXPECT_FALSE(binding_);
    EXPECT_EQ(NameOf(image_->sprite), "b");
    // This would free the sheet if nothing held it. The sprites left in the slots keep it loaded.
    E().Assets().UnloadUnusedAssets();
    Step();
    EXPECT_TRUE(SheetLoaded());
}

TEST_F(ResourceBindingTest, APictureAtTheTopOfTheResourcesLoads) {
    WritePicture("top.png", 4, 4);
    Load(PageScene(
        true, "", "",
        R"([{"Path": "top.png", "ObjectsToLoading": [{"Material": "Materials/Board"}]}])"));
    ASSERT_TRUE(material_->mainTexture);
    // The store's path has no leading slash, although PathWithoutExtension puts one before a file
    // that has no folder.
    EXPECT_EQ(material_->mainTexture->GetPath(), "top");
}

TEST(AssetToLoadTest, PathWithoutExtension) {
    // The cases cover a plain path, a file without a folder (a leading slash is added),
    // backslashes turned into slashes, and a name without an extension, which stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"Images/Menu/background.png", "Images/Menu/background"},
        {"a.png", "/a"},
        {"Images\\Menu\\x.jpg", "Images/Menu/x"},
        {"Images/noext", "Images/noext"},
    };
    for (const auto& [path, want] : cases) {
        AssetToLoad asset;
        asset.Path = path;
        EXPECT_EQ(asset.PathWithoutExtension(), want) << path;
    }
}

}  // namespace
}  // namespace test
}  // namespace tw
