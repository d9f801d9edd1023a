// The content check the bindings' load rules are for: every file a resource binding of a
// shipped scene or template loads at run time (GetLoadUnloadRules: the picture and its
// meta text) is in the assets. Nothing else refers to those pictures, so a wrong Path
// would only show as an empty slot and a warning when the page opens.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/scene/Entity.h"
#include "platform/scene/SceneFile.h"
#include "resources/ResourcesLoaderSettingsBase.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

class ShippedBindingsTest : public EngineTest {
protected:
    EngineOptions MakeOptions() override {
        EngineOptions o = EngineTest::MakeOptions();
        o.assetsFolder = TW_ASSETS_DIR;
        return o;
    }
};

TEST_F(ShippedBindingsTest, EveryFileABindingLoadsIsShipped) {
    const fs::path assets = TW_ASSETS_DIR;
    int bindings = 0, files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        const std::string name = entry.path().filename().string();
        const bool scene =
            entry.path().parent_path() == assets / "Scenes" && name.ends_with(".json");
        if (!scene && !name.ends_with(".template.json")) continue;
        const std::string label = fs::relative(entry.path(), assets).string();
        SCOPED_TRACE(label);
        auto read = SceneFileReader::ReadFile(
            entry.path().string(), label,
            scene ? SceneFileReader::Mode::Scene : SceneFileReader::Mode::Template);
        ASSERT_TRUE(read.Ok()) << read.error;
        for (const auto& root : read.roots) {
            for (const auto* binding :
                 root->GetComponentsInChildren<ResourcesLoaderSettingsBase>(true)) {
                ++bindings;
                std::istringstream rules(binding->GetLoadUnloadRules());
                for (std::string line; std::getline(rules, line);) {
                    if (line.empty()) continue;
                    ASSERT_TRUE(line.starts_with("Assets/")) << line;
                    EXPECT_TRUE(fs::is_regular_file(assets / line.substr(7))) << line;
                    ++files;
                }
            }
        }
    }
    // The menu, the map, the splash, the loading screen and the demo pages at least.
    EXPECT_GE(bindings, 5);
    EXPECT_GE(files, 2 * 11);
}

}  // namespace
}  // namespace tw::test
