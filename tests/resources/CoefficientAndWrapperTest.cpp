// The scaling coefficient with its decimal comma, the resources wrapper, and the loader
// each load type makes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "ResourcesFixture.h"
#include "app/ApplicationBase.h"
#include "platform/assets/AssetStore.h"
#include "platform/scene/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "resources/GraphicCoefficient.h"
#include "resources/ResourcesLoaderBytes.h"
#include "resources/ResourcesLoaderDefault.h"
#include "resources/ResourcesLoaderStreamingAssets.h"
#include "resources/ResourcesLoaders.h"
#include "resources/ResourcesWrapper.h"

namespace tw::test {
namespace {

using ::testing::HasSubstr;

// Checks three neighbouring pieces: the scaling number read from a JSON file, the wrapper that
// loads and unloads textures, and the choice of loader by load type. The number test is a plain
// table, while the others run on the resources fixture because they write files and use the asset
// store. The wrapper and loader tests also set static members of EntryPointBase, which decide what
// later calls do, so the order of their steps matters.
TEST(GraphicCoefficientTest, CommaDecimalNumbers) {
    // The comma is the decimal sign and a dot before it is dropped as grouping, so "1.25" is 125
    // and "1.000,5" is 1000.5. An exponent applies afterwards: "1,5e2" is 1.5 times 100. Refused
    // are a second comma, a dot after the comma or at the start, an exponent without digits,
    // trailing letters, and values too large for a float such as 1e99.
    struct Case {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"1,25", 1.25f},        {"1.25", 125.0f},        {"2", 2.0f},
        {"-1,5", -1.5f},        {"+0,75", 0.75f},        {",5", 0.5f},
        {"1,", 1.0f},           {"1.000,5", 1000.5f},    {"1,5e2", 150.0f},
        {"2E-1", 0.2f},         {" 3,5 ", 3.5f},         {"", std::nullopt},
        {"abc", std::nullopt},  {"1,2,3", std::nullopt}, {"1,2.5", std::nullopt},
        {".5", std::nullopt},   {"1e", std::nullopt},    {"--1", std::nullopt},
        {"1,5x", std::nullopt}, {"1e99", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<float> got = GraphicCoefficient::ParseCommaDecimal(c.text);
        // Compares whether there is a value before either side is read, since reading an empty
        // optional is undefined. The text is printed in quotes so that blanks in it can be seen.
        ASSERT_EQ(got.has_value(), c.value.has_value()) << "\"" << c.text << "\"";
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.value) << "\"" << c.text << "\"";
        }
    }
}

// Adds nothing to the resources fixture and just gives these tests a suite name of their own.
class CoefficientTest : public ResourcesTest {};

TEST_F(CoefficientTest, ReadsTheScalingFileByItsProjectPath) {
    EXPECT_EQ(GraphicCoefficient::GetCoefficient(), 1.0f);  // no file: 1, silently
    // The number is a string in the JSON, because a comma decimal could not be written as a JSON
    // number. Other keys are ignored.
    WriteResource("ScalingRules.json", R"({"other": 3, "scaleCoeff": "1,25"})");
    EXPECT_FLOAT_EQ(GraphicCoefficient::GetCoefficient(), 1.25f);
    WriteResource("Config/Scale.json", R"({"scaleCoeff": "2"})");
    EXPECT_FLOAT_EQ(GraphicCoefficient::GetCoefficient("Assets/Resources/Config/Scale.json"), 2.0f);
    // Backslashes are accepted as separators, even mixed with slashes, and lead to the same file.
    EXPECT_FLOAT_EQ(GraphicCoefficient::GetCoefficient("Assets\\Resources/Config\\Scale.json"),
                    2.0f);

    LogCapture log;
    // A path outside the resources folder is logged and gives the neutral 1 instead of raising an
    // error.
    EXPECT_EQ(GraphicCoefficient::GetCoefficient("Assets/Art/Scale.json"), 1.0f);
    EXPECT_TRUE(log.Contains("GraphicCoefficient.GetCoefficient:Insert correct path for jsonPath.",
                             LogLevel::Error));
    // Leaving the resources folder is refused like any bad resource path.
    EXPECT_EQ(GraphicCoefficient::GetCoefficient("Assets/Resources/../../etc/passwd"), 1.0f);
}

// A missing file quietly means 1, but a file that is present and wrong must raise an error, so
// that a typing mistake does not pass for the default.
TEST_F(CoefficientTest, BadScalingFilesRaiseNamingTheFile) {
    struct Case {
        const char* json;
        const char* fragment;
    } cases[] = {
        {R"({"scaleCoeff": "1,5,5"})",
         "ScalingRules: \"scaleCoeff\" value \"1,5,5\" is not a number"},
        {R"({"scaleCoeff": 1.5})", "ScalingRules: \"scaleCoeff\" must be a string"},
        {R"({"scale": "1"})", "ScalingRules: \"scaleCoeff\" must be a string"},
        {R"({"scaleCoeff": )", "ScalingRules: the scaling file is not a JSON object"},
        {R"({"scale": 1e309, "scaleCoeff": "1"})",
         "ScalingRules: the scaling file is not a JSON object (line 1, column 11, at scale: number "
         "1e309 is out of range)"},
    };
    for (const Case& c : cases) {
        // The same file is rewritten for each case, which works because the coefficient is read
        // from the file on each call.
        WriteResource("ScalingRules.json", c.json);
        try {
            GraphicCoefficient::GetCoefficient();
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const NumberFormatError& e) {
            // In the last case the bad number belongs to a key that is not used, yet the file is
            // refused as a whole. Column 11 is where 1e309 begins, after the brace, the seven
            // characters of the key, the colon and the blank.
            EXPECT_THAT(e.what(), HasSubstr(c.fragment));
        }
    }
}

TEST_F(CoefficientTest, TheWrapperDecodesRawPicturesAndForgetsThemOnUnload) {
    WritePicture("Promo/banner.png", 6, 3);
    // Format and filter are both passed explicitly and checked below, so the wrapper has to hand
    // them on to the decoder.
    Ref<Texture> raw =
        ResourcesWrapper::LoadBytes("Promo/banner", TextureFormat::RGB24, FilterMode::Point);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->GetWidth(), 6);
    EXPECT_EQ(raw->GetFormat(), TextureFormat::RGB24);
    EXPECT_EQ(raw->GetFilterMode(), FilterMode::Point);
    // A missing picture gives null here, where the bytes loader's own Load raises an error.
    EXPECT_EQ(ResourcesWrapper::LoadBytes("Promo/none", TextureFormat::RGBA32, FilterMode::Point),
              nullptr);
    WriteResource("Promo/bad.png", "not a picture");
    LogCapture log;
    EXPECT_EQ(ResourcesWrapper::LoadBytes("Promo/bad", TextureFormat::RGBA32, FilterMode::Point),
              nullptr);
    EXPECT_TRUE(log.ContainsFragment("Promo/bad.png is not a picture"));

    // The first unload destroys it; a second goes to the store's single-asset unload.
    Texture* pointer = raw.Get();
    ResourcesWrapper::UnloadAsset(pointer);
    EXPECT_FALSE(raw);
    ResourcesWrapper::UnloadAsset(pointer);
    // A built-in texture is released once; none does nothing.
    Ref<Texture> builtIn = E().Assets().Load<Texture>("Promo/banner");
    ResourcesWrapper::UnloadAsset(builtIn.Get());
    EXPECT_FALSE(builtIn);
    ResourcesWrapper::UnloadAsset(nullptr);

    // Load picks by the entry's load type.
    Entity* entry = Entity::Create("Application");
    entry->SetActive(false);
    auto* app = entry->AddComponent<ApplicationBase>();
    // Load takes the load type from this static entry, so it must be set before the calls below.
    EntryPointBase::Current = app;
    // The load type has not been set yet, and its initial value leads to the asset store, as the
    // comparison shows.
    Texture* fromStore =
        ResourcesWrapper::Load("Promo/banner", TextureFormat::RGBA32, FilterMode::Point);
    EXPECT_EQ(fromStore, E().Assets().Load<Texture>("Promo/banner"));
    app->LoadType = ResourcesLoadType::Bytes;
    Texture* decoded =
        ResourcesWrapper::Load("Promo/banner", TextureFormat::RGBA32, FilterMode::Point);
    ASSERT_NE(decoded, nullptr);
    // Decoding gives a texture of its own, separate from the one the store shares.
    EXPECT_NE(decoded, fromStore);
}

TEST_F(CoefficientTest, EachLoadTypeMakesItsLoaderOnce) {
    // The cast is compared within the same expression because the loader returned here is a
    // temporary, and its pointer must not be kept beyond the statement.
    EXPECT_NE(dynamic_cast<ResourcesLoaderDefault*>(
                  CreateResourcesLoader(ResourcesLoadType::Default).get()),
              nullptr);
    EXPECT_NE(
        dynamic_cast<ResourcesLoaderBytes*>(CreateResourcesLoader(ResourcesLoadType::Bytes).get()),
        nullptr);
    {
        LogCapture log;  // no helper in these scenes
        EXPECT_NE(dynamic_cast<ResourcesLoaderStreamingAssets*>(
                      CreateResourcesLoader(ResourcesLoadType::StreamingAssets).get()),
                  nullptr);
    }
    Entity* entry = Entity::Create("Application");
    entry->SetActive(false);
    auto* app = entry->AddComponent<ApplicationBase>();
    app->LoadType = ResourcesLoadType::Bytes;
    // Makes a loader only if none is set, as the second call shows, so this test needs the static
    // loader to be empty when it starts.
    app->InitResourcesLoader();
    auto first = EntryPointBase::ResourcesLoader;
    EXPECT_NE(dynamic_cast<ResourcesLoaderBytes*>(first.get()), nullptr);
    app->LoadType = ResourcesLoadType::Default;
    app->InitResourcesLoader();
    // Changing the load type afterwards has no effect: the loader made first stays in place.
    EXPECT_EQ(EntryPointBase::ResourcesLoader, first);
}

}  // namespace
}  // namespace tw::test
