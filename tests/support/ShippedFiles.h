#pragma once
// Checks over the shipped data: an engine on the game's own assets, and every scene and
// template file it ships, read the way the engine reads them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/SceneFile.h"
#include "support/EngineTest.h"

namespace tw::test {

struct ShippedFile {
    std::filesystem::path path;
    std::string label;  // "Scenes/MainMenu.json", as errors name it
    SceneFileReader::Mode mode;
};

// assets/Scenes/*.json and every *.template.json under assets/Resources.
inline std::vector<ShippedFile> ShippedSceneFiles() {
    namespace fs = std::filesystem;
    const fs::path assets = TW_ASSETS_DIR;
    std::vector<ShippedFile> files;
    auto add = [&](const fs::path& path, SceneFileReader::Mode mode) {
        files.push_back({path, fs::relative(path, assets).generic_string(), mode});
    };
    for (const auto& entry : fs::directory_iterator(assets / "Scenes")) {
        if (entry.path().extension() == ".json") add(entry.path(), SceneFileReader::Mode::Scene);
    }
    for (const auto& entry : fs::recursive_directory_iterator(assets / "Resources")) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 14 && name.ends_with(".template.json"))
            add(entry.path(), SceneFileReader::Mode::Template);
    }
    return files;
}

class ShippedDataTest : public EngineTest {
protected:
    EngineOptions MakeOptions() override {
        EngineOptions o = EngineTest::MakeOptions();
        o.assetsFolder = TW_ASSETS_DIR;
        return o;
    }
};

}  // namespace tw::test
