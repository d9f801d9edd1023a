// libFuzzer target: the scene, template and designer-asset reader. Any input must end
// in whole roots or one error, never both, and the roots must come apart cleanly.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzEngine.h"
#include "platform/scene/DesignerAsset.h"
#include "platform/scene/Entity.h"
#include "platform/scene/SceneFile.h"

using tw::SceneFileReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tw::Engine& engine = tw::fuzz::FuzzEngine();
    const std::string_view text = tw::fuzz::AsText(data, size);
    for (auto mode : {SceneFileReader::Mode::Scene, SceneFileReader::Mode::Template}) {
        SceneFileReader::Result result = SceneFileReader::Read(text, "Fuzz.json", mode);
        if (!result.Ok() && !result.roots.empty()) __builtin_trap();  // nothing half-read
    }
    std::string error;
    std::unique_ptr<tw::DesignerAsset> asset =
        SceneFileReader::ReadDesignerAsset(text, "Fuzz.asset.json", error);
    if (!asset && error.empty()) __builtin_trap();  // a refusal always says why
    asset.reset();
    engine.Step();  // frees what was destroyed
    return 0;
}
