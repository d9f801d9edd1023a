// libFuzzer target: opening an asset bundle from arbitrary bytes, reading every entry
// and taking every asset out of it (pictures with their sheets, sounds, templates,
// texts), then unloading it with what was taken. Opening either fails with a reason or
// gives a bundle whose names are all safe.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace {

tw::Engine* engine = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tw::Log::SetEchoToStderr(false);
    tw::EngineOptions options;
    options.headless = true;
    options.assetsFolder = "/nonexistent-tracewild-fuzz";
    engine = new tw::Engine(options);  // lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::unique_ptr<tw::AssetBundle> bundle =
        tw::AssetBundle::OpenMemory(std::vector<uint8_t>(data, data + size), "fuzz", error);
    if (!bundle) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    for (const std::string& name : bundle->GetAllAssetNames()) {
        std::string why;
        if (!tw::AssetBundle::IsSafeEntryName(name, why)) __builtin_trap();
        std::string bytes;
        (void)bundle->ReadEntry(name, bytes, error);
        (void)bundle->ReadEntry(name + ".meta", bytes, error);
        (void)bundle->LoadAssetWithSubAssets(name, tw::Asset::StaticType());
    }
    bundle->Unload(true);
    bundle.reset();
    engine->Step();  // frees what was destroyed
    return 0;
}
