// The streaming-assets strategy: bundles opened page by page through the navigation
// controller's scene hooks (driven here by a stand-in controller), the prefix search
// across bundles, and the errors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "ResourcesFixture.h"
#include "app/ApplicationBase.h"
#include "navigation/NavigationControllerBase.h"
#include "navigation/StreamingAssetsHelper.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/TextAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "resources/ResourcesLoaderFromAssetBundle.h"
#include "resources/ResourcesLoaderStreamingAssets.h"
#include "support/Recorder.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

PageBaseLink Page(const std::string& scene) {
    PageBaseLink link;
    link.SceneTitle = scene;
    link.SceneName = scene;
    link.SceneGuid = "guid-" + scene;
    return link;
}

// Changes pages the way the scene-based controller does around its scene loads: the
// unload hook, then the load hook.
class StandInController : public NavigationControllerBase {
public:
    void ChangePage(const PageBaseLink& current, const PageBaseLink* next) {
        OnUnloadScene(&current, next);
        OnLoadScene(&current, next);
    }
    PageBase* ActivPage() override { return nullptr; }
    bool CanGoBack() override { return false; }
    void NavitageTo(const IPageBaseLink&, std::any) override {}
    void NavitageTo(const IPageBaseLink&, std::any, LoadPage) override {}
    void GoToStartPage() override {}
    void GoToStartPage(LoadPage) override {}
    void GoBack(std::any) override {}
    void GoBack(std::any, LoadPage) override {}
};

class StreamingAssetsTest : public ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        for (const char* name : {"a", "b", "c"})
            CopyBundle(name);
        // The entry component, kept inactive so that only its start page matters here.
        Entity* entry = Entity::Create("Application");
        entry->SetActive(false);
        app_ = entry->AddComponent<ApplicationBase>();
        app_->StartPage = Page("Menu");
        EntryPointBase::Current = app_;
    }

    StreamingAssetsHelper* AddHelper() {
        auto* helper = Entity::Create("Streaming")->AddComponent<StreamingAssetsHelper>();
        helper->Rules = {
            {Page("Menu"), {"a", "b"}}, {Page("Game"), {"b", "c"}}, {Page("Empty"), {}}};
        return helper;
    }

    static std::vector<std::string> BundleNames(ResourcesLoaderStreamingAssets& loader) {
        std::vector<std::string> names;
        for (const Ref<AssetBundle>& b : loader.GetLoadedAssetBundles())
            names.push_back(b->GetName());
        EXPECT_EQ(names, loader.GetLoadedAssetBundlesFileNames());
        return names;
    }

    ApplicationBase* app_ = nullptr;
};

TEST_F(StreamingAssetsTest, LoadsByPrefixAcrossBundlesInLoadOrder) {
    AddHelper();
    ResourcesLoaderStreamingAssets loader;
    EXPECT_THAT(BundleNames(loader), ElementsAre("a", "b"));

    // "sounds/a" is a prefix of a's apple.wav, which comes before b's a.wav.
    auto* clip = loader.Load<AudioClip>("Sounds/a");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), "apple");
    // a's icon.png is no text; a's icon.txt is, and a comes before b.
    auto* text = loader.Load<TextAsset>("Images/icon");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "icon text from a");
    EXPECT_EQ(loader.Load<Texture>("Images/icon")->GetWidth(), 4);
    auto* box = loader.Load<Template>("Prefabs/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetRoot()->GetName(), "Box");
    try {
        loader.Load<AudioClip>("Sounds/Missing");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Incorrect asset name:assets/resources/sounds/missing");
    }
    // Only picture entries count for sprites; "/sheet" is a sheet at the top.
    loader.LoadBundles({"c"}, false);
    std::vector<Ref<Sprite>> atlas = loader.ExtractSprites("Sheets/Atlas.png", nullptr);
    ASSERT_EQ(atlas.size(), 2u);
    EXPECT_EQ(atlas[1]->GetName(), "right");
    // "assets/resources/sheet" is a plain prefix of b's sheets/atlas.png too, and b
    // comes first; without b the key finds c's sheet.png.
    EXPECT_EQ(loader.ExtractSprites("sheet.png", nullptr).size(), 2u);
    loader.UnloadBundle("b", true);
    std::vector<Ref<Sprite>> sheet = loader.ExtractSprites("sheet.png", nullptr);
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(sheet[0]->GetName(), "whole");
    EXPECT_TRUE(loader.ExtractSprites("Sheets/nothing.png", nullptr).empty());
}

TEST_F(StreamingAssetsTest, OpenBundlesAreNotOpenedTwice) {
    AddHelper();
    ResourcesLoaderStreamingAssets loader;
    Ref<AssetBundle> a = loader.GetLoadedAssetBundles()[0];
    loader.LoadBundles({"a", "c", "a", "c"}, true);
    EXPECT_THAT(BundleNames(loader), ElementsAre("a", "b", "c"));
    EXPECT_EQ(loader.GetLoadedAssetBundles()[0], a);
    size_t bundles = 0;
    for (size_t i = 0; i < 3; ++i)
        bundles += loader.GetLoadedAssetBundles()[i] ? 1 : 0;
    EXPECT_EQ(bundles, 3u);
}

TEST_F(StreamingAssetsTest, APageChangeClosesOnlyWhatTheNextPageDoesNotNeed) {
    StreamingAssetsHelper* helper = AddHelper();
    ResourcesLoaderStreamingAssets loader;
    auto controller = std::make_shared<StandInController>();
    loader.SetNavigationController(controller);
    EXPECT_TRUE(controller->OnLoadScene.IsSet());
    EXPECT_TRUE(controller->OnUnloadScene.IsSet());

    Ref<AudioClip> fromA = loader.Load<AudioClip>("Sounds/apple");
    EXPECT_THROW(loader.Load<TextAsset>("Sheets/atlas.png"),
                 std::invalid_argument);  // the meta is no asset
    Ref<Texture> atlas = loader.Load<Texture>("Sheets/atlas");
    Ref<AssetBundle> b = loader.GetLoadedAssetBundles()[1];

    // The change happens inside a frame, as navigation runs it from a routine.
    LogCapture log;
    bool aliveInFrame = false;
    auto* driver = Entity::Create("Driver")->AddComponent<Recorder>();
    const PageBaseLink menu = Page("Menu"), game = Page("Game");
    driver->onUpdate = [&](Recorder& r) {
        if (r.updates != 1) return;
        controller->ChangePage(menu, &game);
        aliveInFrame = static_cast<bool>(fromA);
    };
    Step();
    std::vector<std::string> unloading;
    for (const LogLine& line : log.Lines()) {
        if (line.text.rfind("Unloading Bundle ", 0) == 0) unloading.push_back(line.text);
    }
    EXPECT_THAT(unloading, ElementsAre("Unloading Bundle a"));
    EXPECT_THAT(BundleNames(loader), ElementsAre("b", "c"));
    EXPECT_EQ(loader.GetLoadedAssetBundles()[0], b);  // b stayed open, not reopened
    EXPECT_TRUE(aliveInFrame);
    EXPECT_FALSE(fromA);  // taken from a: destroyed with it at the end of the frame
    EXPECT_TRUE(atlas);   // taken from b: kept
    EXPECT_NE(loader.Load<AudioClip>("Sounds/c"), nullptr);

    // A page whose rule lists no bundles closes every bundle of the page left.
    log.Clear();
    const PageBaseLink empty = Page("Empty");
    controller->ChangePage(game, &empty);
    EXPECT_TRUE(log.Contains("Unloading Bundle b", LogLevel::Info));
    EXPECT_TRUE(log.Contains("Unloading Bundle c", LogLevel::Info));
    EXPECT_TRUE(loader.GetLoadedAssetBundles().empty());

    // A page without a rule gets nothing and a warning; no next page opens nothing.
    log.Clear();
    const PageBaseLink unknown = Page("Nowhere");
    controller->ChangePage(empty, &unknown);
    EXPECT_TRUE(log.ContainsFragment("no loading rule for the page scene \"Nowhere\""));
    controller->ChangePage(menu, nullptr);
    EXPECT_TRUE(loader.GetLoadedAssetBundles().empty());

    // Handing over no controller forgets it; a helper that is gone is skipped.
    helper->InitNavigationControllerActions(nullptr);
    DestroyImmediate(helper->GetEntity());
    controller->ChangePage(empty, &menu);
    EXPECT_TRUE(loader.GetLoadedAssetBundles().empty());
}

TEST_F(StreamingAssetsTest, HandingOverTheControllerReplacesItsHooks) {
    AddHelper();
    ResourcesLoaderStreamingAssets loader;
    auto controller = std::make_shared<StandInController>();
    int earlier = 0;
    controller->OnLoadScene += [&](const IPageBaseLink*, const IPageBaseLink*) { ++earlier; };
    controller->OnUnloadScene += [&](const IPageBaseLink*, const IPageBaseLink*) { ++earlier; };
    loader.SetNavigationController(controller);
    EXPECT_EQ(controller->OnLoadScene.Count(), 1u);
    EXPECT_EQ(controller->OnUnloadScene.Count(), 1u);
    const PageBaseLink menu = Page("Menu"), game = Page("Game");
    controller->ChangePage(menu, &game);
    EXPECT_EQ(earlier, 0);
    EXPECT_THAT(BundleNames(loader), ElementsAre("b", "c"));
}

TEST_F(StreamingAssetsTest, UnloadClosesABundleOrOnlyReleasesUnusedAssets) {
    AddHelper();
    ResourcesLoaderStreamingAssets loader;
    Ref<AudioClip> held = loader.Load<AudioClip>("Sounds/apple");
    loader.Load<TextAsset>("Images/icon");  // nothing holds it
    const size_t before = E().Assets().AssetCount();
    auto* someEntity = Entity::Create("Other");
    loader.Unload(someEntity);
    EXPECT_THAT(BundleNames(loader), ElementsAre("a", "b"));
    EXPECT_EQ(E().Assets().AssetCount(), before - 1);  // the unheld text went
    EXPECT_TRUE(someEntity->GetName() == "Other");

    loader.Unload(loader.GetLoadedAssetBundles()[0].Get());
    EXPECT_THAT(BundleNames(loader), ElementsAre("b"));
    EXPECT_TRUE(held);  // kept: the bundle was closed without destroying
    EXPECT_NO_THROW(loader.Unload(nullptr));
}

TEST_F(StreamingAssetsTest, WithoutAHelperOnlyExplicitBundlesServe) {
    LogCapture log;
    ResourcesLoaderStreamingAssets loader;
    EXPECT_TRUE(log.Contains("Can't find StreamingAssetsHelper.", LogLevel::Warning));
    EXPECT_TRUE(loader.GetLoadedAssetBundles().empty());
    loader.SetNavigationController(std::make_shared<StandInController>());
    EXPECT_THROW(loader.Load<AudioClip>("Sounds/c"), std::invalid_argument);

    // Names are data: nothing outside the streaming-assets folder is opened.
    std::filesystem::create_directories(StreamingDir() + "/pages");
    CopyBundle("c", "pages/c");
    log.Clear();
    loader.LoadBundles({"../Resources/x", "/etc/passwd", "pages\\c", "missing", "pages/c"}, false);
    EXPECT_THAT(BundleNames(loader), ElementsAre("pages/c"));
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_TRUE(log.ContainsFragment("the bundle name \"../Resources/x\" is refused"));
    EXPECT_TRUE(log.ContainsFragment("cannot open the bundle \"missing\""));
    EXPECT_NE(loader.Load<AudioClip>("Sounds/c"), nullptr);
    // A bundle in a sub-folder is named by its path there, so it unloads by that name.
    loader.UnloadBundle("pages/c", false);
    EXPECT_TRUE(loader.GetLoadedAssetBundles().empty());
}

TEST_F(StreamingAssetsTest, TheHelperAndItsRulesComeFromSceneData) {
    WriteScene("First",
               R"({"format": "tracewild-scene", "version": 1, "objects": [{"name": "Streaming",
        "components": [{"type": "StreamingAssetsHelper", "fields": {"Rules": [
            {"Page": {"SceneTitle": "Menu", "SceneName": "Menu", "SceneGuid": "g1"}, "Bundles": ["c", "a"]}]}}]}]})");
    ASSERT_EQ(E().Scenes().LoadSceneNow("First"), "");
    ResourcesLoaderStreamingAssets loader;
    EXPECT_THAT(BundleNames(loader), ElementsAre("c", "a"));
}

TEST_F(StreamingAssetsTest, TheBundleListStrategySearchesOnlyWhatItIsGiven) {
    WriteResource("Texts/local.txt", "built in");
    std::string error;
    CopyBundle("a");
    CopyBundle("b");
    Ref<AssetBundle> a = AssetBundle::LoadFromFile(StreamingDir() + "/a", error);
    Ref<AssetBundle> b = AssetBundle::LoadFromFile(StreamingDir() + "/b", error);
    ResourcesLoaderFromAssetBundle loader;
    loader.SetAppName("trace");
    EXPECT_EQ(loader.GetAppName(), "trace");
    EXPECT_THROW(loader.FindAssetByFullPath<TextAsset>("Assets/Resources/Images/icon"),
                 std::invalid_argument);
    loader.SetAssetBundles({b, a});
    EXPECT_TRUE(loader.IsAssetBundleLoaded("a"));
    EXPECT_FALSE(loader.IsAssetBundleLoaded("c"));
    Ref<TextAsset> icon = loader.FindAssetByFullPath<TextAsset>("Assets/Resources/Images/icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->GetText(), "icon text from b");  // the list's order
    try {
        loader.FindAssetByFullPath<TextAsset>("Assets/Resources/None");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Incorrect asset name:assets/resources/none");
    }
    // Load reads the built-in resources; Unload leaves everything alone.
    auto* local = loader.Load<TextAsset>("Texts/local");
    ASSERT_NE(local, nullptr);
    loader.Unload(local);
    EXPECT_EQ(local->GetText(), "built in");
    loader.UnloadAllAssetBundles();
    EXPECT_FALSE(loader.IsAssetBundleLoaded("a"));
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(icon);  // destroyed with its bundle
}

TEST_F(StreamingAssetsTest, AStartPageWithoutARuleIsAConfigurationError) {
    StreamingAssetsHelper* helper = AddHelper();
    helper->Rules.erase(helper->Rules.begin());
    LogCapture log;
    ResourcesLoaderStreamingAssets loader;
    EXPECT_TRUE(log.ContainsFragment("no loading rule for the start page scene \"Menu\""));
    EXPECT_TRUE(loader.GetLoadedAssetBundles().empty());
}

}  // namespace
}  // namespace tw::test
