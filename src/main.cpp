// tracewild: the game's executable.
//   tracewild                        opens the game window (application scene) until closed
//   tracewild --headless --frames N  steps N frames at 60 fps without a window and exits
//   --fullscreen                     starts fullscreen (F11 switches at any time)
//   --screenshot FILE                writes the last frame drawn as PNG (with --frames N,
//                                    frame N; in a window without --frames, the frame
//                                    drawn when the window is closed)
//   --size WxH                       the screen (headless) or window size, 1280x800
//   --scene NAME                     starts with the scene NAME instead of "Application"
//                                    (the game: splash, then the start page)
//   --audio-out FILE                 writes the sound to FILE (16-bit 48 kHz stereo WAV)
//                                    instead of the sound card
//   --native editor|desktop|default  the native bridge (desktop unless given)
//   --lang NAME                      the interface language for this run instead of the
//                                    system's: English, German, French, Spanish (or a
//                                    locale code such as de); others show English
//   --letter K                       the letter the letter demo starts with
//   --page TITLE                     starts on that page (by its title, "Game") instead of
//                                    the start page; with --letter, on that letter
//   --set capitals|small|numbers     the set the game page opened directly plays
//                                    (--set small --page Game --letter a)
//   --autoplay                       a tracing bot plays the game page, letter after letter
//   --frame-times FILE               writes each presented frame's time (steady clock,
//                                    s), the interval since the present before (ms) and
//                                    the frames between, one a line, to FILE at the end
//   --packs FILE                     plays as the browser build does, with the assets in the
//                                    packs of FILE (web/package_web.py --index-only); each
//                                    pack arrives a frame after it is asked for
// Assets: --assets DIR, else $TRACEWILD_ASSETS, else an installed copy beside the binary
// (<prefix>/games/tracewild -> <prefix>/share/tracewild/assets), else the source tree's.
// Preferences (progress, sound switches, launch count) live in the user's data folder:
// $XDG_DATA_HOME/tracewild/preferences.db, else ~/.local/share/tracewild/.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/WebPage.h"
#include "game/GamePage.h"
#include "game/LetterOption.h"
#include "game/LetterSet.h"
#include "game/PageOption.h"
#include "platform/assets/AssetPacks.h"
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"
#include "platform/display/Display.h"
#include "platform/display/DisplayModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/AppServices.h"
#include "promotion/NativePluginFactory.h"
#include "ui/AppLocalizer.h"

namespace {

tw::Engine* running = nullptr;

// --frame-times: each present's steady clock time in seconds, and its frame.
std::vector<std::pair<double, int64_t>> presentTimes;

void RecordPresent() {
    presentTimes.emplace_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(),
        running ? running->GetTime().frameCount : 0);
}

bool WriteFrameTimes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    for (size_t i = 1; i < presentTimes.size(); ++i) {
        const auto [at, frame] = presentTimes[i];
        std::fprintf(f, "%.6f %.3f %lld\n", at, (at - presentTimes[i - 1].first) * 1000.0,
                     static_cast<long long>(frame - presentTimes[i - 1].second));
    }
    return std::fclose(f) == 0;
}

void OnSignal(int) {
    if (running) running->RequestQuit();
}

int Usage() {
    std::fprintf(stderr,
                 "usage: tracewild [--headless] [--frames N] [--fullscreen] [--screenshot FILE] "
                 "[--size WxH]\n"
                 "                 [--scene NAME] [--assets DIR] [--seed N] [--audio-out FILE]\n"
                 "                 [--native editor|desktop|default] [--lang NAME]\n"
                 "                 [--letter A-Z|0-9] [--set capitals|small|numbers] [--page "
                 "TITLE] [--autoplay]\n"
                 "                 [--frame-times FILE] [--packs FILE]\n");
    return 2;
}

// Stops the run after `frames` frames (when given) and asks for the screenshot in the
// frame that is going to be the last one.
class RunControl final : public tw::EngineModule {
public:
    RunControl(tw::Engine& engine, long frames, std::string screenshot)
        : engine_(engine), frames_(frames), screenshot_(std::move(screenshot)) {}

    void PollEvents() override {
        ++frame_;
        if (frames_ > 0) tw::RequestNextFrame();  // a counted run steps at the display's rate
        tw::DisplayModule& display = tw::DisplayModule::Of(engine_);
        const bool last = (frames_ > 0 && frame_ >= frames_) || display.QuitReceived();
        if (last && !asked_ && !screenshot_.empty()) {
            display.RequestScreenshot(screenshot_);
            asked_ = true;
        }
    }
    void FrameEnd() override {
        if (frames_ > 0 && frame_ >= frames_) engine_.RequestQuit();
    }

private:
    tw::Engine& engine_;
    long frames_;
    std::string screenshot_;
    long frame_ = 0;
    bool asked_ = false;
};

std::string PreferencesPath() {
    // The engine's services know the data folder (and make it); this copy is only asked.
    const tw::AppServices services;
    return services.PersistentDataPath() + "/preferences.db";
}

// The assets of an installed game, found from the running binary so it starts from any
// folder; "" when this binary is not installed with them.
std::string InstalledAssetsFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path dir = exe.parent_path().parent_path() / "share/tracewild/assets";
    return std::filesystem::is_directory(dir / "Scenes", ec) ? dir.string() : std::string();
}

bool ParseSize(const char* text, int& w, int& h) {
    return std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

// --packs: the index's paths are under the assets folder, whose files are all here, so a
// pack "arrives" as soon as it is asked for (delivered at the next frame's start).
bool PlayFromPacks(tw::Engine& engine, const std::string& indexFile) {
    std::string json, error;
    const std::string root =
        std::filesystem::path(engine.Assets().ResourcesFolder()).parent_path().string();
    tw::AssetPacks& packs = tw::AssetPacks::Shared();
    if (!tw::ReadTextFile(indexFile, json) || !packs.SetIndex(json, root, error)) {
        std::fprintf(stderr, "tracewild: --packs %s: %s\n", indexFile.c_str(),
                     error.empty() ? "cannot be read" : error.c_str());
        return false;
    }
    packs.SetFetcher([](const tw::AssetPacks::Pack& pack, bool) {
        tw::AssetPacks::Shared().Arrived(pack.name, true);
    });
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    bool fullScreen = false;
    long frames = -1;
    std::string scene = "Application";
    std::string screenshot;
    std::string audioOut;
    std::string frameTimes;
    std::string packsIndex;
    tw::EngineOptions options;
    std::optional<tw::SystemLanguage> language;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            headless = true;
        } else if (a == "--fullscreen") {
            fullScreen = true;
        } else if (a == "--frames") {
            const char* v = next();
            if (!v) return Usage();
            frames = std::strtol(v, nullptr, 10);
        } else if (a == "--screenshot") {
            const char* v = next();
            if (!v) return Usage();
            screenshot = v;
        } else if (a == "--size") {
            const char* v = next();
            if (!v || !ParseSize(v, options.screenWidth, options.screenHeight)) return Usage();
        } else if (a == "--audio-out") {
            const char* v = next();
            if (!v) return Usage();
            audioOut = v;
        } else if (a == "--scene") {
            const char* v = next();
            if (!v) return Usage();
            scene = v;
        } else if (a == "--letter") {
            // The letter the letter demo (and the game page) starts with, A to Z.
            const char* v = next();
            if (!v || !tw::LetterOption::Set(v)) return Usage();
        } else if (a == "--set") {
            // The set the game page opened directly plays: capitals, small, numbers.
            const char* v = next();
            if (!v || !tw::LetterSetOption::Set(v)) return Usage();
        } else if (a == "--page") {
            const char* v = next();
            if (!v) return Usage();
            tw::PageOption::Set(v);
        } else if (a == "--frame-times") {
            const char* v = next();
            if (!v) return Usage();
            frameTimes = v;
        } else if (a == "--autoplay") {
            tw::GamePage::SetAutoplayOption(true);
        } else if (a == "--packs") {
            const char* v = next();
            if (!v) return Usage();
            packsIndex = v;
        } else if (a == "--assets") {
            const char* v = next();
            if (!v) return Usage();
            options.assetsFolder = v;
        } else if (a == "--seed") {
            const char* v = next();
            if (!v) return Usage();
            options.randomSeed = std::strtoull(v, nullptr, 10);
        } else if (a == "--native") {
            // The native bridge of development runs: editor (logs every call), desktop, default.
            const char* v = next();
            const auto kind = v ? tw::NativePluginKindFromOption(v) : std::nullopt;
            if (!kind) return Usage();
            tw::NativePluginFactory::SetPlatformChoice(*kind);
        } else if (a == "--lang") {
            const char* v = next();
            language = v ? tw::AppLocalizer::LanguageFromOption(v) : std::nullopt;
            if (!language) return Usage();
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "tracewild: unknown argument %s\n", a.c_str());
            return Usage();
        }
    }
    options.headless = headless;
    const char* assetsEnv = std::getenv("TRACEWILD_ASSETS");
    if (options.assetsFolder.empty() && !(assetsEnv && *assetsEnv))
        options.assetsFolder = InstalledAssetsFolder();
    options.preferencesPath = PreferencesPath();
    tw::Engine engine(options);
    if (!packsIndex.empty() && !PlayFromPacks(engine, packsIndex)) return 1;
    if (language) engine.App().SetSystemLanguage(*language);
    tw::DisplayModule& display = tw::DisplayModule::Of(engine);
    if (!headless) {
        tw::WindowSettings window;
        window.width = options.screenWidth;
        window.height = options.screenHeight;
        window.fullScreen = fullScreen;
        std::string error;
        std::unique_ptr<tw::DisplayBackend> d = tw::CreateWindowDisplay(window, error);
        if (!d) {
            std::fprintf(stderr, "tracewild: %s (--headless runs without a window)\n",
                         error.c_str());
            return 1;
        }
        display.SetDisplay(std::move(d));
        engine.App().SetTargetFrameRate(60);
    }
    if (!audioOut.empty()) {
        std::string audioError;
        auto wav = tw::WavFileOutput::Create(audioOut, 48000, 2, audioError);
        if (!wav) {
            std::fprintf(stderr, "tracewild: %s\n", audioError.c_str());
            return 1;
        }
        tw::AudioModule::Of(engine).SetOutput(std::move(wav));
    }
    if (!frameTimes.empty()) display.SetPresentListener(&RecordPresent);
    RunControl control(engine, headless && frames < 0 ? 1 : frames, screenshot);
    engine.AddModule(&control);

    std::string error = engine.Scenes().LoadSceneNow(scene);
    if (!error.empty()) {
        std::fprintf(stderr, "tracewild: %s\n", error.c_str());
        return 1;
    }
    if (!tw::PageOption::Apply(error)) {
        std::fprintf(stderr, "tracewild: %s\n", error.c_str());
        return 1;
    }
    int code = 0;
    if (headless) {
        // Going back from the start page quits the game, headless too.
        for (long f = 0; f < (frames < 0 ? 1 : frames) && !engine.App().QuitRequested(); ++f)
            engine.Step(1.0 / 60.0);
    } else {
#ifdef __EMSCRIPTEN__
        tw::RunInBrowser(engine);  // does not return: the engine lives as long as the page
#endif
        running = &engine;
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        code = engine.Run();
        running = nullptr;
    }
    engine.RemoveModule(&control);
    if (display.FailedScreenshots() > 0) code = 1;
    if (!frameTimes.empty() && !WriteFrameTimes(frameTimes)) {
        std::fprintf(stderr, "tracewild: cannot write %s\n", frameTimes.c_str());
        code = 1;
    }
    return code;
}
