// The service registry: the entry component's designer fields from scene data, what it
// publishes on creation, the page-link lookup, button factories, the start page, the
// setter's copies and the small operations other parts call.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "app/ApplicationSetter.h"
#include "childlock/UIButtonLockable.h"
#include "menu/OptionsProvider.h"
#include "navigation/NavigationControllerBase.h"
#include "navigation/PageBase.h"
#include "notifications/HttpFetch.h"
#include "notifications/NotifyManager.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "promotion/NativePluginFactory.h"
#include "resources/ResourcesLoaderBase.h"
#include "support/AudioListen.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "ui/UIButtonSimple.h"

namespace tw::test {

// The least a page can be: it adds nothing to PageBase. The start page test needs a component that
// can be created and carries a PageBaseLink.
class TestPage : public PageBase {
    TW_OBJECT(TestPage, PageBase)
public:
    TestPage() = default;
};

}  // namespace tw::test

namespace tw {
using test::TestPage;
// The body is empty because the type has no designer fields of its own. The using declaration
// above lets the macro name it from namespace tw.
TW_REGISTER_TYPE(TestPage) {}
}  // namespace tw

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each name does three jobs: it is the field on both Application and ApplicationSetter, the file
// name of a template under Prefabs, and the name of the object inside that template. A name added
// here is therefore covered by all the loops below, but must exist as a field on both types.
const char* const kTemplateFields[] = {
    "RateUsTemplate",       "LoadingSplashScreenTemplate", "ChildLockTemplate", "MoreGamesTemplate",
    "ImagePopUpTemplate",   "InputPopUpTemplate",          "PopUpTemplate",     "SettingsTemplate",
    "SplashScreenTemplate",
};

// Opens the protected run-time fields a test needs to see.
class OpenApplication : public Application {
public:
    using Application::ReturnFromStoreAction;
};

// Only its identity matters: the tests check whether the registry keeps or drops this very object.
// None of its methods does any work, and Load gives null for every path.
class FakeLoader : public ResourcesLoaderBase {
public:
    Asset* Load(std::string_view, const TypeInfo&) override { return nullptr; }
    void Unload(Object*) override {}
    void SetNavigationController(std::shared_ptr<NavigationControllerBase>) override {}
};

// Reaches a field by its registered name, so loops over kTemplateFields work on any owner and a
// field need not be accessible from here. It returns a reference, which lets the setter test
// assign through it. T must be the field's declared type. An unknown name throws with that name
// instead of following a null pointer.
template <class T>
T& FieldOf(Object* owner, const char* name) {
    const FieldInfo* field = owner->GetType().FindField(name);
    if (!field) throw std::logic_error(std::string("no field ") + name);
    return field->Get<T>(owner);
}

// Provides small resource files and a scene with a single Application, whose fields each test
// supplies as JSON text.
class RegistryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : kTemplateFields) {
            // Each template holds one object named after its field. The scene test can then tell
            // from the object's name that a field received its own template and not a neighbour's.
            WriteResource(std::string("Prefabs/") + name + ".template.json",
                          std::string(R"({"format": "tracewild-template", "version": 1,
                              "objects": [{"name": ")") +
                              name + R"("}]})");
        }
        // A very short generated tone. The tests load it as "Sounds/click", without the extension.
        WriteResource("Sounds/click.wav", Bytes(EncodeWav(Tone(0.05))));
    }
    // The registry is made of statics, which outlive a test. They are emptied while the engine
    // still exists, so nothing they hold is released after it or seen by the next test.
    void TearDown() override {
        EntryPointBase::ResetRegistryForTests();
        EngineTest::TearDown();
    }
    // The fields text must be a complete JSON object, as it is pasted into the scene unchanged;
    // "{}" leaves every field at its default. Returns null when the scene has no root named App or
    // the root has no Application.
    Application* LoadApp(const std::string& fields) {
        WriteScene("App", R"({"format": "tracewild-scene", "version": 1, "objects": [
            {"name": "App", "components": [{"type": "Application", "fields": )" +
                              fields + "}]}]}");
        EXPECT_EQ(E().Scenes().LoadSceneNow("App"), "");
        Entity* root = E().Scenes().GetSceneByName("App")->FindRoot("App");
        return root ? root->GetComponent<Application>() : nullptr;
    }
    // Builds the JSON by joining strings without escaping, so the arguments must not contain
    // quotes or backslashes.
    static std::string Link(const std::string& title, const std::string& scene,
                            const std::string& guid) {
        return R"({"SceneTitle": ")" + title + R"(", "SceneName": ")" + scene +
               R"(", "SceneGuid": ")" + guid + R"("})";
    }
};

// An empty fields object sets nothing, so each value read here comes from the component itself.
// Changing a default changes what scenes that leave the field out will do.
TEST_F(RegistryTest, DesignerFieldsStartAtTheirDefaults) {
    Application* app = LoadApp("{}");
    ASSERT_NE(app, nullptr);
    // No feed unless the scene names one: a default run stays off the network.
    EXPECT_EQ(app->NewsUrl, "");
    EXPECT_EQ(FieldOf<std::string>(app, "NewsJsonFile"), "notification.json");
    EXPECT_EQ(app->ShortName, "");
    EXPECT_EQ(app->BuildName, "");
    EXPECT_TRUE(app->NewsNotify);
    EXPECT_TRUE(app->RateAppNotify);
    EXPECT_FALSE(app->ShowPromotion);
    EXPECT_TRUE(app->Promos.empty());
    EXPECT_TRUE(app->ShowExternalLinks);
    EXPECT_TRUE(app->BackNavigationByEscape);
    EXPECT_EQ(app->LoadTypeBase, LoadPage::Scrolling);
    EXPECT_FALSE(app->ShowSplashScreen);
    EXPECT_EQ(app->LoadType, ResourcesLoadType::Default);
    EXPECT_TRUE(app->PageLinkList.empty());
    for (const char* name : kTemplateFields)
        EXPECT_FALSE(FieldOf<Ref<Entity>>(app, name)) << name;
    EXPECT_FALSE(app->ClickSound);
    EXPECT_FALSE(app->AppStarted.IsSet());
}

// Every value given here differs from the default checked in the test above, for example
// NewsNotify false against true. A field that the scene reader ignored would therefore show up as
// a failure.
TEST_F(RegistryTest, SceneDataSetsEveryDesignerField) {
    // The text is left open on purpose: the loop below appends one entry for each template, and
    // the closing brace is added in the call to LoadApp. Enumerations are written by name, assets
    // by their resource path.
    std::string fields = R"({"NewsUrl": "https://feeds.test/n", "NewsJsonFile": "feed.json",
        "ShortName": "trace", "BuildName": "googlePlayFree", "NewsNotify": false,
        "RateAppNotify": false, "ShowPromotion": true, "Promos": ["Exit", "Spring"],
        "ShowExternalLinks": false, "BackNavigationByEscape": false, "LoadTypeBase": "LoadingPage",
        "ShowSplashScreen": true, "LoadType": "StreamingAssets", "ClickSound": "Sounds/click",
        "StartPage": )" + Link("Menu", "MenuScene", "g-menu") +
                         R"(, "GamePageBaseLink": )" + Link("Game", "GameScene", "g-game") +
                         R"(, "PageLinkList": [)" + Link("Menu", "MenuScene", "g-menu") + ", " +
                         Link("Game", "GameScene", "g-game") + "]";
    // Each pass adds a further entry such as , "PopUpTemplate": {"template":
    // "Prefabs/PopUpTemplate"}. The leading comma is right because PageLinkList always stands
    // before the first one.
    for (const char* name : kTemplateFields) {
        fields += std::string(R"(, ")") + name + R"(": {"template": "Prefabs/)" + name + R"("})";
    }
    Application* app = LoadApp(fields + "}");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->NewsUrl, "https://feeds.test/n");
    EXPECT_EQ(FieldOf<std::string>(app, "NewsJsonFile"), "feed.json");
    EXPECT_EQ(app->ShortName, "trace");
    EXPECT_EQ(app->BuildName, "googlePlayFree");
    EXPECT_FALSE(app->NewsNotify);
    EXPECT_FALSE(app->RateAppNotify);
    EXPECT_TRUE(app->ShowPromotion);
    EXPECT_THAT(app->Promos, ElementsAre("Exit", "Spring"));
    EXPECT_FALSE(app->ShowExternalLinks);
    EXPECT_FALSE(app->BackNavigationByEscape);
    EXPECT_EQ(app->LoadTypeBase, LoadPage::LoadingPage);
    EXPECT_TRUE(app->ShowSplashScreen);
    EXPECT_EQ(app->LoadType, ResourcesLoadType::StreamingAssets);
    ASSERT_TRUE(app->ClickSound);
    EXPECT_EQ(app->ClickSound->GetPath(), "Sounds/click");
    EXPECT_EQ(app->StartPage.SceneName, "MenuScene");
    EXPECT_EQ(app->GamePageBaseLink.SceneGuid, "g-game");
    ASSERT_EQ(app->PageLinkList.size(), 2u);
    // The second entry is read, which shows that the list keeps the order of the scene data.
    EXPECT_EQ(app->PageLinkList[1].SceneTitle, "Game");
    for (const char* name : kTemplateFields) {
        Ref<Entity> t = FieldOf<Ref<Entity>>(app, name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(t->GetName(), name);
    }
}

// ElementsAre compares names, numbers, order and length, so adding, renaming or renumbering a
// value fails here. Scene data refers to these values by name, as in "LoadType":
// "StreamingAssets".
TEST_F(RegistryTest, EnumerationsAreRegisteredByName) {
    const EnumInfo* load = TypeRegistry::FindEnum("ResourcesLoadType");
    ASSERT_NE(load, nullptr);
    using V = std::pair<std::string, int64_t>;
    EXPECT_THAT(load->values, ElementsAre(V{"Default", 0}, V{"Bytes", 1}, V{"StreamingAssets", 2}));
    const EnumInfo* page = TypeRegistry::FindEnum("LoadPage");
    ASSERT_NE(page, nullptr);
    EXPECT_THAT(page->values, ElementsAre(V{"Scrolling", 0}, V{"LoadingPage", 1}));
    // The abstract bases cannot be placed in scene data; the concrete entries can.
    EXPECT_TRUE(EntryPointBase::StaticType().IsAbstract());
    EXPECT_FALSE(ApplicationBase::StaticType().IsAbstract());
    EXPECT_FALSE(Application::StaticType().IsAbstract());
}

TEST_F(RegistryTest, CreationPublishesTheEntryAndTheGameOptions) {
    auto loader = std::make_shared<FakeLoader>();
    // The loader is put in place before the entry exists, so the check at the end can show that
    // neither creating two entries nor validating one replaces it.
    EntryPointBase::ResourcesLoader = loader;
    Application* app = LoadApp("{}");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(EntryPointBase::Current.Get(), app);
    ASSERT_NE(app->AppOptions, nullptr);
    EXPECT_EQ(EntryPointBase::Options.get(), app->AppOptions.get());
    EXPECT_EQ(app->AppOptions->OpenLevels(), 0);

    // A second entry component takes over Current and Options; the loader stays.
    auto* second = Entity::Create("Second")->AddComponent<Application>();
    // The entry created last wins, and Options moves along with Current, so the two always belong
    // to the same component here.
    EXPECT_EQ(EntryPointBase::Current.Get(), second);
    EXPECT_EQ(EntryPointBase::Options.get(), second->AppOptions.get());
    second->OnValidate();
    EXPECT_EQ(EntryPointBase::ResourcesLoader, loader);

    // Current reads none once its component is gone.
    DestroyImmediate(second->GetEntity());
    // The first application is still alive in its scene, but Current does not fall back to it.
    // Code that reads Current has to expect none after its entry is destroyed.
    EXPECT_FALSE(EntryPointBase::Current);
}

// Loading the application fills Current and Options, and the loader and the loading page are set
// by hand. These four therefore have something to lose when the reset runs.
TEST_F(RegistryTest, ResetForTestsEmptiesEveryStatic) {
    LoadApp("{}");
    EntryPointBase::ResourcesLoader = std::make_shared<FakeLoader>();
    EntryPointBase::Loading = Entity::Create("Loading Page");
    EntryPointBase::ResetRegistryForTests();
    EXPECT_FALSE(EntryPointBase::Current);
    EXPECT_FALSE(EntryPointBase::Options);
    EXPECT_FALSE(EntryPointBase::MediaPlayer);
    EXPECT_FALSE(EntryPointBase::ResourcesLoader);
    EXPECT_FALSE(EntryPointBase::NavigationController);
    EXPECT_FALSE(EntryPointBase::Loading);
}

TEST_F(RegistryTest, GetSceneLinkReturnsTheFirstLinkOfThatSceneOrThrows) {
    // Two links share GameScene and differ only in their guid. The lookup must return g2, the
    // earlier one in the list, and never reach g3.
    LoadApp(R"({"PageLinkList": [)" + Link("Menu", "MenuScene", "g1") + ", " +
            Link("Game", "GameScene", "g2") + ", " + Link("Game again", "GameScene", "g3") + "]}");
    EXPECT_EQ(Application::GetSceneLink("GameScene").SceneGuid, "g2");
    EXPECT_EQ(Application::GetSceneLink("MenuScene").SceneTitle, "Menu");
    // Caught by hand and not with EXPECT_THROW, because the message is checked as well: it has to
    // name the missing scene in quotes.
    try {
        (void)Application::GetSceneLink("Nowhere");
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"Nowhere\""));
    }
    // After the reset there is no current entry at all. The lookup must then throw the same
    // out_of_range, so callers have a single failure to handle.
    EntryPointBase::ResetRegistryForTests();
    EXPECT_THROW((void)Application::GetSceneLink("GameScene"), std::out_of_range);
}

// The first action carries two handlers. Setting the second must replace the whole action, so
// neither "first" nor "first again" runs; adding to it would leave three entries in the list.
TEST_F(RegistryTest, SetReturnFromStoreActionKeepsOnlyTheLatest) {
    auto* app = Entity::Create("App")->AddComponent<OpenApplication>();
    std::vector<std::string> ran;
    Action<> first = [&] { ran.push_back("first"); };
    first += [&] { ran.push_back("first again"); };
    app->SetReturnFromStoreAction(first);
    app->SetReturnFromStoreAction([&] { ran.push_back("second"); });
    app->ReturnFromStoreAction.Invoke();
    EXPECT_THAT(ran, ElementsAre("second"));
}

TEST_F(RegistryTest, ButtonFactoriesAddANewButtonToTheObject) {
    auto* app = Entity::Create("App")->AddComponent<Application>();
    Entity* target = Entity::Create("Accept");

    // The factory returns the base type, so the cast confirms which concrete button was made. The
    // checks after it fix the starting state: no child lock, the banner on and a hold of 2000 ms.
    UIButtonLockableBase* lockable = app->CreateUiButtonLockable(target);
    ASSERT_NE(dynamic_cast<UIButtonLockable*>(lockable), nullptr);
    EXPECT_EQ(lockable->GetEntity(), target);
    EXPECT_FALSE(lockable->UseChildLock);
    EXPECT_TRUE(lockable->ShowBanner);
    EXPECT_EQ(lockable->UnlockHoldMilliseconds, 2000);
    UIButtonLockableBase* another = app->CreateUiButtonLockable(target);
    EXPECT_NE(another, lockable) << "each call adds a new button";
    // Nothing is reused or replaced: two calls leave two buttons on the same object. A caller that
    // wants one button has to keep the pointer it was given.
    EXPECT_EQ(target->GetComponents<UIButtonLockable>().size(), 2u);

    UIButtonSimpleBase* simple = app->CreateUiButtonSimple(target);
    auto* concrete = dynamic_cast<UIButtonSimple*>(simple);
    ASSERT_NE(concrete, nullptr);
    concrete->OnClick();  // no handler: nothing happens
    std::vector<Object*> senders;
    simple->Click += [&](Object* sender) { senders.push_back(sender); };
    concrete->OnClick();
    // One entry, although OnClick ran twice: the first click came before the handler was added.
    // The sender passed along is the button itself.
    EXPECT_THAT(senders, ElementsAre(simple));
}

TEST_F(RegistryTest, SetStartPageTakesThePageLinkOnTheObject) {
    auto* app = Entity::Create("App")->AddComponent<Application>();
    app->StartPage.SceneName = "Before";
    Entity* menu = Entity::Create("Menu");
    // SetStartPage finds the link on the page component of the object, so the test sets it there
    // and not on the entity.
    menu->AddComponent<TestPage>()->PageBaseLink.SceneName = "MenuScene";

    LogCapture log;
    // An object without a page and no object at all are handled alike: each call logs one warning,
    // two in total, and StartPage keeps "Before".
    app->SetStartPage(Entity::Create("Plain"));
    app->SetStartPage(nullptr);
    EXPECT_EQ(app->StartPage.SceneName, "Before");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.ContainsFragment("has no page component (PageBase)"));

    app->SetStartPage(menu);
    EXPECT_EQ(app->StartPage.SceneName, "MenuScene");
}

TEST_F(RegistryTest, SetterCopiesItsTemplatesAndClickSoundIntoTheApplication) {
    auto* app = Entity::Create("App")->AddComponent<Application>();
    auto* setter = Entity::Create("Setter")->AddComponent<ApplicationSetter>();
    // Filled in the order of kTemplateFields, so templates[i] is what field i must hold
    // afterwards. Every field gets an entity of its own, so two swapped fields would not go
    // unnoticed.
    std::vector<Entity*> templates;
    for (const char* name : kTemplateFields) {
        templates.push_back(Entity::Create(name));
        FieldOf<Ref<Entity>>(setter, name) = templates.back();
    }
    setter->ClickSound = E().Assets().Load<AudioClip>("Sounds/click");
    ASSERT_TRUE(setter->ClickSound);

    // InitApp works in both directions: it copies the setter's references into the application and
    // records that application in the setter's App.
    setter->InitApp(app);
    EXPECT_EQ(setter->App.Get(), app);
    for (size_t i = 0; i < std::size(kTemplateFields); ++i) {
        EXPECT_EQ(FieldOf<Ref<Entity>>(app, kTemplateFields[i]).Get(), templates[i])
            << kTemplateFields[i];
    }
    EXPECT_EQ(app->ClickSound, setter->ClickSound);
}

TEST_F(RegistryTest, BackgroundLoadImageRefusesAnAddressThatIsNotHttpAndCallsBackOnceWithNone) {
    auto* app = Entity::Create("App")->AddComponent<Application>();
    // The counter is static and may already stand above zero from other tests, so only its change
    // counts. An equal value at the end shows that no request was started.
    const int started = HttpFetch::StartedCount();
    int calls = 0;
    bool gotNone = false;
    RoutineHandle h = app->BackgroundLoadImage("file:///etc/hostname", [&](Ref<Asset> t) {
        ++calls;
        gotNone = !t;
    });
    // A few frames suffice because nothing has to be fetched. The routine must have ended by then,
    // having called back exactly once with an empty reference.
    Steps(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gotNone);
    EXPECT_EQ(HttpFetch::StartedCount(), started);
}

// A PNG of only its signature, header and end: enough for its declared size.
std::string PngHeaderOnly(uint32_t width, uint32_t height) {
    // PNG stores its numbers with the highest byte first: 8192 is 0x2000 and becomes 00 00 20 00,
    // and 4097 becomes 00 00 10 01.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // The header chunk's 13 bytes are two sizes of 4 and the 5 bytes after them. The literals are
    // given with explicit lengths because the second one contains zero bytes, at which a plain C
    // string would end. The checksums are written as zero, so this serves for reading the size and
    // not as a picture to decode.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
           std::string("\x08\x06\0\0\0", 5) + be32(0) + be32(0) + "IEND" + be32(0);
}

// The news picture: its declared size is checked before decoding, and the decoding runs
// on the asset store's workers.
TEST_F(RegistryTest, BackgroundLoadImageChecksTheSizeFirstAndDecodesOnTheWorkers) {
    std::ifstream in(std::string(TW_ASSETS_DIR) + "/Resources/Demo/Figures/Dot.png",
                     std::ios::binary);
    const std::string dot((std::istreambuf_iterator<char>(in)), {});
    // A file that could not be opened would read as an empty string. Stopping here keeps that from
    // looking like a failed download later.
    ASSERT_FALSE(dot.empty());
    // The two oversized pictures test different things: 8192 x 8192 is too large both ways, while
    // 4097 x 1 has few pixels and is over by a single one on one side. The limit therefore applies
    // to each side and not to the area.
    LoopbackServer site({{"/dot.png", {"200 OK", "", dot}},
                         {"/huge.png", {"200 OK", "", PngHeaderOnly(8192, 8192)}},
                         {"/wide.png", {"200 OK", "", PngHeaderOnly(4097, 1)}},
                         {"/text", {"200 OK", "", "hello"}}});
    const struct {
        const char* path;
        const char* warning;  // nullptr: a texture arrives
    } cases[] = {
        {"/dot.png", nullptr},
        {"/huge.png", "8192 x 8192 pixels, larger than 4096 on a side"},
        {"/wide.png", "4097 x 1 pixels, larger than 4096 on a side"},
        {"/text", "not a picture ("},
    };
    auto* app = Entity::Create("App")->AddComponent<Application>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so a warning logged for one address cannot satisfy the
        // check for the next.
        LogCapture log;
        int calls = 0;
        Ref<Asset> got;
        size_t mostPending = 0;
        RoutineHandle h = app->BackgroundLoadImage(site.Url(c.path), [&](Ref<Asset> t) {
            ++calls;
            got = t;
        });
        // The download runs at its own pace: at most 5 s of real time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Ends when the routine does or when the time is up. In the second case the callback has
        // not run, and the check on calls below reports it.
        while (h.IsRunning() && std::chrono::steady_clock::now() < until) {
            Steps(1);
            // The number of pending loads is back at 0 by the end, so it is sampled after every
            // frame and the highest value kept. The 1 ms pause gives the server and the workers
            // time to run.
            mostPending = std::max(mostPending, E().Assets().PendingLoads());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(calls, 1);
        // An empty reference and a warning go together: a refused picture still calls back once,
        // with none, so the caller is never left waiting.
        EXPECT_EQ(got.Get() != nullptr, c.warning == nullptr);
        // Only a picture that passes the check reaches the decoder, on a worker.
        EXPECT_EQ(mostPending, c.warning == nullptr ? 1u : 0u);
        if (c.warning) {
            // The expected line holds the full address and the reason. For "/text" the reason
            // stops at the opening bracket, so the detail that follows it is left open.
            EXPECT_TRUE(log.ContainsFragment("The picture " + site.Url(c.path) +
                                             " could not be loaded: " + c.warning));
        }
    }
}

TEST_F(RegistryTest, LogWritesAnInfoLineNamingTheEntry) {
    auto* app = Entity::Create("App")->AddComponent<Application>();
    LogCapture log;
    app->Log("hello from the entry");
    // Exactly one line is required before the first is read, so the indexing below is valid and a
    // message logged twice would fail.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "hello from the entry");
    // The name comes from the entity that holds the component, not from the message, so the text
    // itself stays unchanged.
    EXPECT_EQ(log.Lines()[0].objectName, "App");
}

TEST_F(RegistryTest, ServicesNotYetBuiltAreEmptyShells) {
    // Later work fills these in; until then they hold nothing.
    NotifyManager manager;
    // Must be callable on a manager that has no notifications, and must not add any.
    manager.ShowPopUps();
    EXPECT_TRUE(manager.Notifies.empty());
}

}  // namespace
}  // namespace tw::test
