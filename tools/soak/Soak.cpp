// tw_soak: the tracing bot plays the whole alphabet again and again on the game page,
// headless, and resident memory is sampled after every letter.
//   tw_soak [--rounds 10] [--seed 1] [--assets DIR] [--growth-mb 8] [--letter-frames 20000]
//           [--render 1]
// Starts the shipped game on its game page at A with the bot playing (as
// `tracewild --page Game --letter A --autoplay`); a round is 26 letters. After Z the
// page goes on with A; if it stops instead, the soak opens the game page at A again
// through the navigation. Prints one line per letter (round, letter, frames,
// resident MB) and a table per round (first, last, lowest, highest MB). Exit 1 when a
// letter takes more than --letter-frames frames, or when any round from the third on
// ends more than --growth-mb above where the second ended (round 1 fills the caches;
// round 2 is the baseline). In the sanitizer build the leak check at exit runs too.
// Headless frames are not drawn unless asked for; `--render 1` draws every frame in the
// software display, as a window would (several times slower).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "ResidentMemory.h"
#include "app/Application.h"
#include "app/EntryPointBase.h"
#include "game/GamePage.h"
#include "navigation/NavigationControllerBase.h"
#include "platform/display/DisplayModule.h"

namespace {

struct Round {
    std::vector<double> mb;  // after each letter
    long long frames = 0;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: tw_soak [--rounds N] [--seed S] [--assets DIR] [--growth-mb MB] "
                 "[--letter-frames F] [--render 1]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 10;
    double growthMb = 8;
    long letterFrames = 20000;
    bool render = false;
    tw::tools::HeadlessGameOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return Usage();
        ++i;
        if (a == "--rounds") {
            rounds = std::max(1, std::atoi(v));
        } else if (a == "--seed") {
            options.seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--assets") {
            options.assetsFolder = v;
        } else if (a == "--growth-mb") {
            growthMb = std::strtod(v, nullptr);
        } else if (a == "--letter-frames") {
            letterFrames = std::strtol(v, nullptr, 10);
        } else if (a == "--render") {
            render = std::atoi(v) != 0;
        } else {
            return Usage();
        }
    }
    options.startPage = "Game";
    options.letter = "A";
    tw::GamePage::SetAutoplayOption(true);
    int code = 0;
    {
        tw::tools::HeadlessGame game(options);
        if (const std::string error = game.Start(); !error.empty()) {
            std::fprintf(stderr, "tw_soak: the game did not start: %s\n", error.c_str());
            return 1;
        }
        tw::Engine& engine = game.GetEngine();
        tw::DisplayModule::Of(engine).SetRenderEveryFrame(render);
        std::vector<Round> table(rounds);
        std::printf("round letter frames resident_mb\n");
        int played = 0;  // letters over all rounds
        int seenOnPage = 0;
        long long frames = 0, letterStart = 0;
        tw::GamePage* last = nullptr;
        while (played < rounds * 26 && code == 0) {
            engine.Step(1.0 / 60.0);
            ++frames;
            auto* page = dynamic_cast<tw::GamePage*>(game.Page());
            if (page != last) {
                last = page;
                seenOnPage = 0;
            }
            if (page && page->LettersPlayed() > seenOnPage) {
                seenOnPage = page->LettersPlayed();
                Round& round = table[played / 26];
                round.mb.push_back(tw::tools::ResidentMB());
                round.frames += frames - letterStart;
                std::printf("%d %c %lld %.1f\n", played / 26 + 1, 'A' + played % 26,
                            frames - letterStart, round.mb.back());
                std::fflush(stdout);
                letterStart = frames;
                ++played;
                // After Z the round starts again at A: opened anew if the page stops at Z.
                if (played % 26 == 0 && played < rounds * 26 && page->CurrentLetter() != "A") {
                    auto* app = dynamic_cast<tw::Application*>(tw::EntryPointBase::Current.Get());
                    auto& nav = tw::EntryPointBase::NavigationController;
                    if (app && nav) nav->NavitageTo(app->GamePageBaseLink, std::string("A"));
                }
            }
            if (frames - letterStart > letterFrames) {
                std::printf("tw_soak: letter %c of round %d took more than %ld frames\n",
                            'A' + played % 26, played / 26 + 1, letterFrames);
                code = 1;
            }
        }
        std::printf("\nround frames first_mb last_mb min_mb max_mb\n");
        for (int r = 0; r < rounds; ++r) {
            const Round& round = table[r];
            if (round.mb.empty()) continue;
            const auto [lo, hi] = std::minmax_element(round.mb.begin(), round.mb.end());
            std::printf("%d %lld %.1f %.1f %.1f %.1f\n", r + 1, round.frames, round.mb.front(),
                        round.mb.back(), *lo, *hi);
            if (r >= 2 && table[1].mb.size() == 26 &&
                round.mb.back() > table[1].mb.back() + growthMb) {
                std::printf("tw_soak: round %d ends %.1f MB above round 2\n", r + 1,
                            round.mb.back() - table[1].mb.back());
                code = 1;
            }
        }
        std::printf(code ? "tw_soak: FAILED\n" : "tw_soak: clean\n");
    }
    return code;
}
