// tracewild: the game's executable.
//   tracewild                      opens the game (application scene) and runs until closed
//   tracewild --headless --frames N  steps N frames at 60 fps without a window and exits
//   tracewild --scene NAME         starts with the scene NAME instead of "Application"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/AppServices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

namespace {

tw::Engine* running = nullptr;

void OnSignal(int) {
    if (running) running->RequestQuit();
}

int Usage() {
    std::fprintf(stderr,
                 "usage: tracewild [--headless] [--frames N] [--scene NAME] [--assets DIR] [--seed N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    long frames = -1;
    std::string scene = "Application";
    tw::EngineOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            headless = true;
        } else if (a == "--frames") {
            const char* v = next();
            if (!v) return Usage();
            frames = std::strtol(v, nullptr, 10);
        } else if (a == "--scene") {
            const char* v = next();
            if (!v) return Usage();
            scene = v;
        } else if (a == "--assets") {
            const char* v = next();
            if (!v) return Usage();
            options.assetsFolder = v;
        } else if (a == "--seed") {
            const char* v = next();
            if (!v) return Usage();
            options.randomSeed = std::strtoull(v, nullptr, 10);
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "tracewild: unknown argument %s\n", a.c_str());
            return Usage();
        }
    }
    options.headless = headless;
    tw::Engine engine(options);
    if (!headless) {
        engine.App().SetTargetFrameRate(60);
        std::string dir = engine.App().PersistentDataPath();
        (void)dir;
    }
    std::string error = engine.Scenes().LoadSceneNow(scene);
    if (!error.empty()) {
        std::fprintf(stderr, "tracewild: %s\n", error.c_str());
        return 1;
    }
    if (headless) {
        for (long f = 0; frames < 0 ? f < 1 : f < frames; ++f) engine.Step(1.0 / 60.0);
        return 0;
    }
    running = &engine;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    int code = engine.Run();
    running = nullptr;
    return code;
}
