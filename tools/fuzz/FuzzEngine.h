#pragma once
// The one headless engine a fuzz target keeps for its whole run: readers that make
// entities, textures or sprites need a current engine and asset store. No resources
// folder, so nothing outside the input is read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace tw::fuzz {

inline Engine& FuzzEngine() {
    static Engine* engine = [] {
        Log::SetEchoToStderr(false);
        EngineOptions options;
        options.headless = true;
        options.assetsFolder = "/nonexistent-tracewild-fuzz";
        return new Engine(options);  // lives for the whole run, like the process
    }();
    return *engine;
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tw::fuzz
