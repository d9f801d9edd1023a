// Localisation: the language the AppLocalizer decides, localised pictures for images and
// buttons, and per-language values written into component fields by name.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/EntryPointBase.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/gui/Button.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/render/Texture.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/AppServices.h"
#include "support/EngineTest.h"
#include "support/PageScenes.h"
#include "ui/AppLocalizer.h"
#include "ui/ComponentLockalizer.h"
#include "ui/ImageLocalizer.h"
#include "ui/PluralRule.h"

namespace tw::test {
namespace {

// Three 30 x 10 slices that must fit inside the 60 x 20 picture SetUp writes as UI/Words.png. The
// slice names are also the file names under LocalizedTextures, so renaming one here breaks the
// lookup of its localised picture. All three share one texture, so before localisation each of
// them reports the path "UI/Words".
const char* kWordsMeta = R"(TextureImporter:
  spritePixelsToUnits: 100
  spriteSheet:
    sprites:
    - name: btn_play
      rect:
        x: 0
        y: 0
        width: 30
        height: 10
    - name: btn_play_pressed
      rect:
        x: 30
        y: 0
        width: 30
        height: 10
    - name: btn_more
      rect:
        x: 0
        y: 10
        width: 30
        height: 10
)";

// Each run needs SetUp, then Start with the fields under test, and often a Step for the pictures.
// Tests that try several cases call TearDown and SetUp by hand between them, so the two must stay
// repeatable within a single test.
class LocalizationTest : public EngineTest {
protected:
    // Every resource has to be on disk before Start loads the scenes that refer to it.
    void SetUp() override {
        EngineTest::SetUp();
        WritePng("UI/Words.png", 60, 20);
        WriteResource("UI/Words.png.meta", kWordsMeta);
        for (const char* language : {"English", "German", "French", "Spanish"}) {
            // At 300 x 100 these pictures differ from the 30 x 10 slices they replace, so a native
            // size taken from the wrong picture shows up in the size test.
            for (const char* name : {"btn_play", "btn_play_pressed"})
                WritePng(std::string("LocalizedTextures/") + language + "/Menu/" + name + ".png",
                         300, 100);
            // BadLanguageDataWarnsAndThePageStillShows depends on this gap, and
            // EachShippedLanguageAndTheFallbacks skips its check of the "more" image for German
            // because of it.
            if (std::string(language) != "German")  // German lacks one picture
                WritePng(std::string("LocalizedTextures/") + language + "/Menu/btn_more.png", 300,
                         100);
        }
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The registry is reached through a static call and not through the engine, so it is reset
        // separately, once the engine is down. Otherwise entries of one run could reach the next.
        EntryPointBase::ResetRegistryForTests();
    }

    // Hides tw::WritePng inside the fixture, which is why the call below is qualified. The empty
    // resource is written first and the picture then replaces it; the other way round an empty
    // file would remain. All pictures have the same colour, as the tests tell them apart by
    // texture path and never by pixels.
    void WritePng(const std::string& relative, int w, int h) {
        Image image;
        image.width = w;
        image.height = h;
        image.pixels.assign(static_cast<size_t>(w) * h, Rgba8{10, 200, 30, 255});
        WriteResource(relative, "");
        std::string error;
        // A failed assertion leaves only this helper, so the caller runs on; the tests notice
        // through HasFatalFailure after Start.
        ASSERT_TRUE(tw::WritePng(image, dir_.Path() + "/Resources/" + relative, error)) << error;
    }

    // The app with an AppLocalizer (`localizer` holds its fields), then its start page:
    // a play button and a "more" image under a canvas, localised from the Menu folder,
    // and a text with a ComponentLockalizer (`lockalizer` fields).
    void Start(SystemLanguage device, const std::string& localizer,
               const std::string& lockalizer = R"("TargetComponent": {"ref": 31},
                   "TargetField": "text",
                   "DefaultValue": {"Type": "String", "StringValue": "Second page"},
                   "LanguageObjectPair": ["German", "French"],
                   "LocalizationValues": [{"Type": "String", "StringValue": "Zweite Seite"},
                                          {"Type": "String", "StringValue": "Deuxième page"}])") {
        // Set before the App scene loads, because the title text is already chosen and written by
        // the time Start returns.
        E().App().SetSystemLanguage(device);
        std::string app = AppSceneJson({"Start"}, "");
        // Inserts the AppLocalizer just ahead of the Application component, in the same component
        // list; the length of 0 means nothing is overwritten. If AppSceneJson stopped producing
        // this exact text, find would return npos and replace would throw std::out_of_range.
        app.replace(app.find(R"({"type": "Application")"), 0,
                    R"({"type": "AppLocalizer", "fields": {)" + localizer + "}}, ");
        WriteScene("App", app);
        // The start page itself: the navigation keeps it when it finds it loaded.
        WriteScene("Start", R"({"format": "tracewild-scene", "version": 1, "objects": [
          {"name": "Canvas", "rect": true, "components": [{"type": "Canvas"},
            {"type": "SimplePage", "fields": {"PageBaseLink": )" +
                                PageLink("Start") + R"(}}],
           "children": [
            {"name": "Play", "rect": true, "components": [
              {"type": "UIImage", "fields": {"sprite": {"asset": "UI/Words", "name": "btn_play"}}},
              {"type": "Button", "fields": {"transition": "SpriteSwap", "spriteState": {
                 "pressedSprite": {"asset": "UI/Words", "name": "btn_play_pressed"}}}},
              {"type": "ImageLocalizer", "fields": {"IsButton": true, "SubfolderName": "Menu",
                                                    "SetNativeSize": true}}]},
            {"name": "More", "rect": true, "components": [
              {"id": 41, "type": "UIImage", "fields": {"sprite": {"asset": "UI/Words", "name": "btn_more"}}},
              {"type": "ImageLocalizer", "fields": {"SubfolderName": "Menu"}}]},
            {"id": 30, "name": "Title", "rect": true, "components": [
              {"id": 31, "type": "UIText", "fields": {"text": "?"}},
              {"type": "ComponentLockalizer", "fields": {)" +
                                lockalizer + "}}]}]}]}");
        // LoadSceneNow returns an error text, empty on success. App goes first, since the page's
        // localizers depend on the language its AppLocalizer decides. A failure here returns from
        // Start only and leaves the references below unset, so callers must check HasFatalFailure
        // before using them.
        ASSERT_EQ(E().Scenes().LoadSceneNow("App"), "");
        ASSERT_EQ(E().Scenes().LoadSceneNow("Start"), "");
        Entity* canvas = E().Scenes().GetSceneByName("Start")->FindRoot("Canvas");
        play_ = canvas->FindChild("Play");
        more_ = canvas->FindChild("More");
        title_ = canvas->FindChild("Title")->GetComponent<UIText>();
    }
    // Gives the path of the whole texture, not the slice, and keeps a missing sprite apart from a
    // sprite without a texture.
    static std::string Shown(const Ref<Entity>& e) {
        const Sprite* s = e->GetComponent<UIImage>()->GetSprite();
        return !s ? "<none>" : s->GetTexture() ? s->GetTexture()->GetPath() : "<no texture>";
    }
    // Reads the button's sprite state directly, because the pressed picture is not on the image
    // while nobody presses the button.
    std::string PressedShown() const {
        const Sprite* s = play_->GetComponent<Button>()->spriteState.pressedSprite.Get();
        return !s ? "<none>" : s->GetTexture() ? s->GetTexture()->GetPath() : "<no texture>";
    }

    // Filled by Start and tied to the scene it loaded; after a TearDown they must not be used
    // until Start has run again.
    Ref<Entity> play_, more_;
    Ref<UIText> title_;
};

// A fragment for the AppLocalizer's field braces. It leaves "SystemLanguage" out, so the component
// keeps its default of following the device.
const char* kShipped = R"("SupportedLanguages": ["English", "German", "French", "Spanish"])";

// Pictures and title fall back separately. Spanish has a picture folder but no entry in the
// title's language pairs, so that case expects Spanish pictures beside the default "Second page".
TEST_F(LocalizationTest, EachShippedLanguageAndTheFallbacks) {
    struct Case {
        const char* what;
        SystemLanguage device;
        std::string localizer;
        const char* folder;
        const char* title;
    };
    // Ends in a comma so that a case can append its "SelectedLanguage" field. Switching
    // "SystemLanguage" off makes that selection count instead of the device's language.
    const std::string fixed = std::string(kShipped) + R"(, "SystemLanguage": false, )";
    const std::vector<Case> cases = {
        {"device English", SystemLanguage::English, kShipped, "English", "Second page"},
        {"device German", SystemLanguage::German, kShipped, "German", "Zweite Seite"},
        {"device French", SystemLanguage::French, kShipped, "French", "Deuxième page"},
        {"device Spanish", SystemLanguage::Spanish, kShipped, "Spanish", "Second page"},
        {"device Italian, not supported", SystemLanguage::Italian, kShipped, "English",
         "Second page"},
        {"device undetermined, even when listed", SystemLanguage::Unknown,
         R"("SupportedLanguages": ["Unknown", "German"])", "English", "Second page"},
        {"fixed to the default values", SystemLanguage::German,
         fixed + R"("SelectedLanguage": "Default")", "English", "Second page"},
        {"fixed to French on a German device", SystemLanguage::German,
         fixed + R"("SelectedLanguage": "French")", "French", "Deuxième page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The checks before Step pin the timing: the title changes during loading, while the
        // pictures still come from the sheet until the first frame.
        Start(c.device, c.localizer);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(title_->text, c.title) << "written when enabled";
        EXPECT_EQ(Shown(play_), "UI/Words") << "pictures change on the first frame";
        Step();

        // Texture paths carry no extension, so German gives
        // "LocalizedTextures/German/Menu/btn_play" for the file btn_play.png.
        const std::string folder = std::string("LocalizedTextures/") + c.folder + "/Menu/";
        EXPECT_EQ(Shown(play_), folder + "btn_play");
        EXPECT_EQ(PressedShown(), folder + "btn_play_pressed");
        if (std::string(c.folder) != "German") {
            EXPECT_EQ(Shown(more_), folder + "btn_more");
        }
        // Gives the next case a fresh engine. The SetUp after the last case is balanced by the
        // TearDown that GoogleTest itself calls.
        TearDown();
        SetUp();
    }
}

TEST_F(LocalizationTest, NativeSizeIsDividedByTheScalingCoefficient) {
    // Written before Start so that it is there when the page is localised. The German picture is
    // 300 x 100, and divided by 2 it gives the 150 x 50 expected below.
    WriteResource("ScalingRules.json", R"({"scaleCoeff": "2"})");
    Start(SystemLanguage::German, kShipped);
    ASSERT_FALSE(HasFatalFailure());
    Step();
    // The cast holds because the Play object is declared with "rect": true and so has a
    // RectTransform.
    const Rect r = static_cast<RectTransform*>(play_->GetTransform())->GetRect();
    EXPECT_FLOAT_EQ(r.width, 150.0f);
    EXPECT_FLOAT_EQ(r.height, 50.0f);
    EXPECT_EQ(play_->GetComponent<ImageLocalizer>()->LocalizedPath("btn_play"),
              "LocalizedTextures/German/Menu/btn_play");
}

// Pictures per language are loaded for the language shown only; a damaged one gives
// way to the default picture.
TEST_F(LocalizationTest, OnlyTheShownLanguagesPictureIsLoadedAndADamagedOneGivesWay) {
    WriteResource("LocalizedTextures/French/Menu/broken.png", "not a picture");
    // Points the ComponentLockalizer at the sprite of the "More" image (id 41) instead of the
    // title. English has no pair and takes the default value, while French has one whose file is
    // no picture.
    const std::string lockalizer = R"("TargetComponent": {"ref": 41}, "TargetField": "sprite",
        "DefaultValue": {"Type": "Object", "ObjectValue": {"asset": "UI/Words", "name": "btn_more"}},
        "LanguageObjectPair": ["German", "French"],
        "LocalizationValues": [
          {"Type": "Object", "ObjectValue": {"asset": "LocalizedTextures/German/Menu/btn_play",
                                             "name": "btn_play"}},
          {"Type": "Object", "ObjectValue": {"asset": "LocalizedTextures/French/Menu/broken",
                                             "name": "broken"}}])";
    const struct {
        SystemLanguage device;
        const char* shown;
        bool error;
    } cases[] = {
        {SystemLanguage::German, "LocalizedTextures/German/Menu/btn_play", false},
        {SystemLanguage::English, "UI/Words", false},
        {SystemLanguage::French, "UI/Words", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.device));
        TearDown();
        SetUp();
        // Created anew for each case and before Start, so it holds this case's loading messages
        // only. That lets the German and English cases prove that the damaged French picture was
        // not even tried.
        LogCapture log;
        Start(c.device, kShipped, lockalizer);
        ASSERT_FALSE(HasFatalFailure());
        // Checked without a Step, because "More" also has an ImageLocalizer, which would replace
        // the sprite on the first frame.
        EXPECT_EQ(Shown(more_), c.shown) << "written when enabled";
        EXPECT_EQ(log.ContainsFragment("LocalizedTextures/French/Menu/broken"), c.error);
        if (c.error) {
            EXPECT_TRUE(log.ContainsFragment("; the default value is used."));
        }
        // Also has to come before any Step: on a German device the Play button's ImageLocalizer
        // loads this same picture on the first frame, which would hide a failure of the
        // ComponentLockalizer to load it.
        EXPECT_EQ(E().Assets().FindLoaded("LocalizedTextures/German/Menu/btn_play",
                                          Texture::StaticType()) != nullptr,
                  c.device == SystemLanguage::German);
    }
}

TEST_F(LocalizationTest, BadLanguageDataWarnsAndThePageStillShows) {
    LogCapture log;
    // A language folder without the picture: the image shows none, the rest is localised.
    Start(SystemLanguage::German, kShipped);
    ASSERT_FALSE(HasFatalFailure());
    Step();
    // Unlike a ComponentLockalizer with a damaged picture, the ImageLocalizer does not keep the
    // default one; the sheet's sprite is gone.
    EXPECT_EQ(Shown(more_), "<none>");
    EXPECT_TRUE(log.ContainsFragment(
        "ImageLocalizer on More: no picture LocalizedTextures/German/Menu/btn_more"));
    EXPECT_EQ(Shown(play_), "LocalizedTextures/German/Menu/btn_play");

    struct Case {
        const char* what;
        std::string localizer, lockalizer;
        const char* message;
    };
    const std::string fixed = std::string(kShipped) + R"(, "SystemLanguage": false, )";
    const std::vector<Case> cases = {
        {"a selected language that is no name", fixed + R"("SelectedLanguage": "Klingon")",
         R"("TargetComponent": {"ref": 31}, "TargetField": "text",
            "DefaultValue": {"Type": "String", "StringValue": "Second page"})",
         "SelectedLanguage 'Klingon' is neither \"Default\" nor a language name"},
        {"no target", kShipped, R"("TargetField": "text")",
         "ComponentLockalizer: the target component and the target field must be set."},
        {"a field the component lacks", kShipped,
         R"("TargetComponent": {"ref": 31}, "TargetField": "caption")",
         "ComponentLockalizer: UIText has no field 'caption'"},
        {"a value of another type", kShipped,
         R"("TargetComponent": {"ref": 31}, "TargetField": "text",
            "DefaultValue": {"Type": "Float", "FloatValue": 2})",
         "ComponentLockalizer: the value does not fit UIText.text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Cleared after the restart, so a message from an earlier case cannot satisfy the check
        // below.
        log.Clear();
        Start(SystemLanguage::German, c.localizer, c.lockalizer);
        ASSERT_FALSE(HasFatalFailure());
        Step();
        EXPECT_TRUE(log.ContainsFragment(c.message));
        // Only the first case has a valid target and value, so its default text is written despite
        // the bad language name. In the others nothing is written and the scene's "?" stays. The
        // first entry of the table must therefore remain the language case.
        EXPECT_EQ(title_->text,
                  std::string(c.what) == std::string(cases[0].what) ? "Second page" : "?");
        EXPECT_NE(Shown(play_), "<none>") << "the page still shows";
    }
}

TEST(AppLocalizerTest, LanguageOptions) {
    EXPECT_EQ(AppLocalizer::LanguageFromOption("German"), SystemLanguage::German);
    EXPECT_EQ(AppLocalizer::LanguageFromOption("fr"), SystemLanguage::French);
    // Region and encoding are ignored, so "es_MX.UTF-8" counts as "es".
    EXPECT_EQ(AppLocalizer::LanguageFromOption("es_MX.UTF-8"), SystemLanguage::Spanish);
    EXPECT_EQ(AppLocalizer::LanguageFromOption("german"), std::nullopt) << "names are exact";
    EXPECT_EQ(AppLocalizer::LanguageFromOption(""), std::nullopt);
    // Starts out following the device, so the selection has no say yet. The result turns true only
    // at the last step, with following switched off and "Default" selected.
    AppLocalizer localizer;
    localizer.SelectedLanguage = "German";
    EXPECT_FALSE(localizer.IsDefaultValues()) << "following the device";
    localizer.SystemLanguage = false;
    EXPECT_FALSE(localizer.IsDefaultValues());
    localizer.SelectedLanguage = "Default";
    EXPECT_TRUE(localizer.IsDefaultValues());
}

// The rule text of the localisation data: what parses and which counts then take "one".
TEST(PluralRuleTest, RulesFromTheData) {
    struct Case {
        const char* text;
        bool parses;
        std::vector<int> ones;  // among 0, 1, 2, 26
    };
    // Numbers may be separated by a space or a comma, and the space after the colon is optional. A
    // rule without the "one:" prefix, without a number, or with a negative one does not parse.
    for (const Case& c :
         {Case{"one: 1", true, {1}}, Case{"one: 0 1", true, {0, 1}}, Case{"one:0,1", true, {0, 1}},
          Case{"one:", false, {}}, Case{"one: x", false, {}}, Case{"one: -1", false, {}},
          Case{"1", false, {}}, Case{"", false, {}}}) {
        SCOPED_TRACE(c.text);
        const std::optional<PluralRule> rule = PluralRule::Parse(c.text);
        ASSERT_EQ(rule.has_value(), c.parses);
        // Rejected texts end here, since there is no rule to query.
        if (!rule) continue;
        std::vector<int> ones;
        // For "one: 0 1" this collects 0 and 1 and passes over 2 and 26, giving {0, 1}.
        for (int n : {0, 1, 2, 26})
            if (rule->IsOne(n)) ones.push_back(n);
        EXPECT_EQ(ones, c.ones);
    }
    EXPECT_EQ(PluralRule().Pick(1, "one", "other"), "one") << "the English rule by default";
    // Zero takes the plural form under the default rule; only a rule that lists 0, such as "one: 0
    // 1", changes that.
    EXPECT_EQ(PluralRule().Pick(0, "one", "other"), "other");
}

}  // namespace
}  // namespace tw::test
