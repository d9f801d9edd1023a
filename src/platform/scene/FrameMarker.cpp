/*
 * Static initialisation registers a factory that looks up the hook for each engine; the module it
 * makes hands the frame count and the shared tag to that hook at every frame end.
 */
#include "platform/scene/FrameMarker.h"

#include <cstdint>
#include <memory>

#include "platform/scene/Engine.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/Time.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define TW_FRAME_HOOKS 1
#endif

namespace tw {

namespace {

const char* tag = nullptr;

using Hook = void (*)(uint64_t frame, const char* tag);

class FrameMarkerModule final : public EngineModule {
public:
    explicit FrameMarkerModule(Hook hook) : hook_(hook) {}
    void FrameEnd() override { hook_(static_cast<uint64_t>(Time::FrameCount()), tag); }

private:
    Hook hook_;
};

// The value only gives the lambda a reason to run before main, ahead of engines made there.
const bool registered = [] {
    Engine::RegisterModuleFactory([](Engine&) -> std::unique_ptr<EngineModule> {
#ifdef TW_FRAME_HOOKS
        // A module only when a preloaded tool defines the hook: no cost otherwise.
        if (auto hook = reinterpret_cast<Hook>(dlsym(RTLD_DEFAULT, "tw_frame_end")))
            return std::make_unique<FrameMarkerModule>(hook);
#endif
        return nullptr;
    });
    return true;
}();

}  // namespace

void FrameMarker::SetTag(const char* t) {
    // Only the pointer is kept, and each later frame end reads it again.
    tag = t;
}

const char* FrameMarker::Tag() {
    return tag;
}

}  // namespace tw
