// memwalk: resident memory of a scene under seeded random input with window resizes.
//   memwalk [--scene UIGallery] [--events 4300] [--seed 1] [--every 500] [--assets DIR]
//           [--trim 1]
// Headless with the software display (so every frame is drawn); events go through
// Input::Post, the path window events take, one frame per event. Resizes pick each side
// between 1 and 4000 x 3000 pixels (half of them small, under 200). Prints one line per
// `--every` events: events, frames, screen size, resident MB, glyph atlases of the
// default font. `--trim 1` gives freed heap back to the system before each sample, to
// tell memory in use from the allocator's high-water mark. Exit 1 when the scene cannot
// be opened.

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "ResidentMemory.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Input.h"
#include "platform/display/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Font.h"

namespace {

class Walker {
public:
    explicit Walker(uint64_t seed) : random_(seed) {}

    tw::InputEvent Next() {
        using tw::InputEvent;
        using T = tw::InputEventType;
        const int kind = Pick(0, 99);
        const tw::Vector2 at{static_cast<float>(Pick(0, tw::Screen::Width() - 1)),
                             static_cast<float>(Pick(0, tw::Screen::Height() - 1))};
        if (kind < 5) return InputEvent::Resize(Side(4000), Side(3000));
        if (kind < 7) return InputEvent::Window(Pick(0, 1) ? T::FocusLost : T::FocusGained);
        if (kind < 10) {
            return InputEvent::Key(Pick(0, 1) ? T::KeyDown : T::KeyUp, tw::KeyCode::Escape);
        }
        if (kind < 40) {
            static constexpr T kMouse[] = {T::MouseDown, T::MouseMove, T::MouseMove, T::MouseUp};
            return InputEvent::Mouse(kMouse[Pick(0, 3)], at);
        }
        static constexpr T kTouch[] = {T::TouchDown, T::TouchMove, T::TouchMove,
                                       T::TouchMove, T::TouchUp,   T::TouchCancel};
        return InputEvent::Touch(kTouch[Pick(0, 5)], Pick(0, 3), at);
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    int Side(int most) { return Pick(0, 1) ? Pick(1, 200) : Pick(1, most); }

    std::mt19937_64 random_;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: memwalk [--scene NAME] [--events N] [--seed S] [--every K] "
                 "[--assets DIR] [--trim 1]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene = "UIGallery";
    long events = 4300, every = 500;
    uint64_t seed = 1;
    bool trim = false;
    tw::EngineOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return Usage();
        ++i;
        if (a == "--scene") {
            scene = v;
        } else if (a == "--events") {
            events = std::strtol(v, nullptr, 10);
        } else if (a == "--seed") {
            seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--every") {
            every = std::max(1L, std::strtol(v, nullptr, 10));
        } else if (a == "--trim") {
            trim = std::strtol(v, nullptr, 10) != 0;
        } else if (a == "--assets") {
            options.assetsFolder = v;
        } else {
            return Usage();
        }
    }
    tw::Log::SetEchoToStderr(false);
    options.headless = true;
    options.randomSeed = seed;
    tw::Engine engine(options);
    tw::DisplayModule::Of(engine).SetRenderEveryFrame(true);  // a window draws every frame
    const std::string error = engine.Scenes().LoadSceneNow(scene);
    if (!error.empty()) {
        std::fprintf(stderr, "memwalk: %s\n", error.c_str());
        return 1;
    }
    engine.StepFrames(5);
    std::printf("events frames size resident_mb atlases\n");
    auto report = [&](long done) {
        tw::Font* font = tw::Font::Default();
        if (trim) malloc_trim(0);
        std::printf("%ld %lld %dx%d %.1f %zu\n", done,
                    static_cast<long long>(engine.GetTime().frameCount), tw::Screen::Width(),
                    tw::Screen::Height(), tw::tools::ResidentMB(),
                    font ? font->AtlasCount() : size_t{0});
        std::fflush(stdout);
    };
    report(0);
    Walker walker(seed);
    for (long n = 1; n <= events; ++n) {
        tw::Input::Post(walker.Next());
        engine.Step(1.0 / 60.0);
        if (n % every == 0) report(n);
    }
    return 0;
}
