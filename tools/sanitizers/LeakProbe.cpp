// tw_leak_probe: opens a window like the game, draws a few frames, and leaks one block
// from our own code on purpose. Run in the sanitizer build under the system-library
// suppressions, it must still end in a leak report naming DeliberateLeak: proof that
// the suppressions hide only the libraries they name.

#include <cstdio>
#include <memory>
#include <string>

#include "platform/display/Display.h"
#include "platform/display/DisplayModule.h"
#include "platform/scene/Engine.h"

namespace {

void* volatile sink = nullptr;

[[gnu::noinline]] void DeliberateLeak() {
    sink = new char[48];
    sink = nullptr;  // the only pointer to the block is gone
}

}  // namespace

int main() {
    tw::EngineOptions options;
    options.headless = false;
    tw::Engine engine(options);
    tw::WindowSettings window;
    std::string error;
    std::unique_ptr<tw::DisplayBackend> display = tw::CreateWindowDisplay(window, error);
    if (!display) {
        std::fprintf(stderr, "tw_leak_probe: %s\n", error.c_str());
        return 1;
    }
    tw::DisplayModule::Of(engine).SetDisplay(std::move(display));
    engine.StepFrames(5);
    DeliberateLeak();
    return 0;
}
