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
#include "support/ShippedFiles.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

TEST_F(ShippedDataTest, EveryFileABindingLoadsIsShipped) {
    const fs::path assets = TW_ASSETS_DIR;
    int bindings = 0, files = 0;
    for (const ShippedFile& file : ShippedSceneFiles()) {
        SCOPED_TRACE(file.label);
        auto read = SceneFileReader::ReadFile(file.path.string(), file.label, file.mode);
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
