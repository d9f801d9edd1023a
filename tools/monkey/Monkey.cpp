// tw_monkey: the whole game headless under seeded random input, with invariants checked
// after every frame.
//   tw_monkey [--events N] [--seed S] [--assets DIR] [--max-frame-ms MS] [--every K]
//             [--page TITLE]
// Input goes through Input::Post, the path window events take: taps (often on a button,
// toggle or map letter on screen, so every page and popup is reached), multi-finger
// touches, drags (on the game page often along the pen's stroke), swipes, holds shorter
// and longer than the child lock's, back-key presses, focus losses and window resizes.
// A quit (back from the start page) starts the game again on the same preferences, a
// quarter of the times with the progress moved on to a random letter (never back).
// Checked: nothing opens a store page, another app or a web address except in the frame
// a hold on a lockable button completes; OpenLevels stays in 0..26 and never goes down
// except to 0 on the parents' corner (its reset), also across restarts; the map's letters
// show the stored progress; no frame takes longer than --max-frame-ms (wall clock).
// A violation prints the seed, the event index and what broke, and exits 1; a crash
// prints the seed and event index first. At the end: events, frames, events/s, pages and
// popups reached with their frames, holds completed, departures, restarts, the worst
// frame and resident memory. `--every K` prints a progress line every K events; `--page`
// starts on that page ("Game") instead of the start page, `--set small|numbers` there on
// the small letters or numbers; `--news 1` serves the
// development news feed (tools/news-feed) on the loopback address, for the news popups.

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "HeadlessGame.h"
#include "ResidentMemory.h"
#include "childlock/UIButtonLockableBase.h"
#include "game/BezierCurve.h"
#include "game/DragablePoint.h"
#include "game/LetterSet.h"
#include "menu/LoadLevelButton.h"
#include "menu/MainMenuPage.h"
#include "menu/MapControllerPopUp.h"
#include "menu/OptionsProvider.h"
#include "menu/ParentsCornerPage.h"
#include "platform/display/Input.h"
#include "platform/display/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/AppServices.h"
#include "support/LoopbackServer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define TW_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define TW_MONKEY_SANITIZED 1
#endif
#endif

namespace {

using tw::InputEvent;
using T = tw::InputEventType;

// For the crash report: written before every event, read by the handlers.
uint64_t crashSeed = 0;
volatile long crashEvent = 0;

void PrintCrashContext() {
    char line[128];
    const int n = std::snprintf(line, sizeof line, "tw_monkey: died at seed %llu event %ld\n",
                                static_cast<unsigned long long>(crashSeed), crashEvent);
    if (n > 0) (void)!write(2, line, static_cast<size_t>(n));
}

[[maybe_unused]] void OnCrashSignal(int signal) {
    PrintCrashContext();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

struct Settings {
    long events = 20000;
    uint64_t seed = 1;
    std::string assets;
    double maxFrameMs = 10000;
    long every = 0;
    std::string page;
    bool news = false;
};

class Monkey {
public:
    Monkey(tw::tools::HeadlessGame& game, const Settings& s)
        : game_(game), s_(s), random_(s.seed) {}

    int Run() {
        const auto start = std::chrono::steady_clock::now();
        long nextReport = s_.every;
        while (events_ < s_.events && !failed_) {
            Act();
            if (s_.every > 0 && events_ >= nextReport) {
                Report(false, start);
                nextReport += s_.every;
            }
        }
        Report(true, start);
        return failed_ ? 1 : 0;
    }

private:
    // ---- input ----
    void Post(const InputEvent& e) {
        crashEvent = events_;
        tw::Input::Post(e);
        ++events_;
    }
    void Touch(T type, int finger, tw::Vector2 at) { Post(InputEvent::Touch(type, finger, at)); }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random_);
    }
    tw::Vector2 AnyPoint() {
        return {Uniform(0, float(tw::Screen::Width())), Uniform(0, float(tw::Screen::Height()))};
    }
    // Somewhere inside the target, not always its centre.
    tw::Vector2 Inside(const tw::tools::Target& t) {
        return {t.centre.x + Uniform(-0.3f, 0.3f) * t.size.x,
                t.centre.y + Uniform(-0.3f, 0.3f) * t.size.y};
    }
    static int FramesFor(int ms) { return (ms * 60 + 999) / 1000; }

    // One random action: a few events and the frames between them.
    void Act() {
        const int kind = Pick(0, 999);
        auto targets = game_.Targets();
        // On the game page most moves trace, so letters get done and the progress moves.
        for (const auto& t : targets) {
            auto* pen = t.entity->GetComponent<tw::DragablePoint>();
            if (pen && Pick(0, 99) < 85) return Trace(pen, t.centre);
        }
        if (kind < 330 && !targets.empty())
            return Tap(Inside(targets[Pick(0, int(targets.size()) - 1)]));
        if (kind < 430) return Tap(AnyPoint());
        if (kind < 490) return MultiTouch(targets);
        if (kind < 590) return Drag(targets);
        if (kind < 650) return Swipe();
        if (kind < 670) return Hold(targets, true);
        if (kind < 710) return Hold(targets, false);
        if (kind < 730) return BackKey();
        if (kind < 740) return FocusLoss();
        if (kind < 750) return Resize();
        if (kind < 780) return Stray();
        Frames(Pick(1, 20));  // the child watches
    }

    void Tap(tw::Vector2 at) {
        const bool mouse = Pick(0, 4) == 0;
        const int finger = Pick(0, 9) == 0 ? Pick(1, 3) : 0;
        if (mouse) {
            Post(InputEvent::Mouse(T::MouseDown, at));
        } else {
            Touch(T::TouchDown, finger, at);
        }
        Frames(Pick(1, 6));
        if (mouse) {
            Post(InputEvent::Mouse(T::MouseUp, at));
        } else {
            Touch(T::TouchUp, finger, at);
        }
        Frames(Pick(1, 3));
    }

    // Two to four fingers down, moved a little, lifted (or cancelled) in any order.
    void MultiTouch(const std::vector<tw::tools::Target>& targets) {
        const int fingers = Pick(2, 4);
        std::vector<tw::Vector2> at(fingers);
        for (int f = 0; f < fingers; ++f) {
            at[f] = !targets.empty() && Pick(0, 1)
                        ? Inside(targets[Pick(0, int(targets.size()) - 1)])
                        : AnyPoint();
            Touch(T::TouchDown, f, at[f]);
            if (Pick(0, 1)) Frames(1);
        }
        for (int m = Pick(0, 8); m > 0; --m) {
            const int f = Pick(0, fingers - 1);
            at[f] = at[f] + tw::Vector2{Uniform(-40, 40), Uniform(-40, 40)};
            Touch(T::TouchMove, f, at[f]);
            Frames(1);
        }
        std::vector<int> order(fingers);
        for (int f = 0; f < fingers; ++f)
            order[f] = f;
        std::shuffle(order.begin(), order.end(), random_);
        for (int f : order) {
            Touch(Pick(0, 9) == 0 ? T::TouchCancel : T::TouchUp, f, at[f]);
            Frames(Pick(0, 2));
        }
        Frames(1);
    }

    // A finger dragged about.
    void Drag(const std::vector<tw::tools::Target>& targets) {
        tw::Vector2 at = !targets.empty() && Pick(0, 1)
                             ? Inside(targets[Pick(0, int(targets.size()) - 1)])
                             : AnyPoint();
        Touch(T::TouchDown, 0, at);
        Frames(1);
        const tw::Vector2 step{Uniform(-25, 25), Uniform(-25, 25)};
        for (int m = Pick(3, 30); m > 0; --m) {
            at = at + step + tw::Vector2{Uniform(-5, 5), Uniform(-5, 5)};
            Touch(T::TouchMove, 0, at);
            Frames(1);
        }
        Touch(Pick(0, 15) == 0 ? T::TouchCancel : T::TouchUp, 0, at);
        Frames(1);
    }

    // Along the stroke like a child: a little ahead of the pen, unsteady, lifted at a
    // random moment or at the end.
    void Trace(tw::DragablePoint* pen, tw::Vector2 from) {
        tw::Ref<tw::DragablePoint> ref = pen;
        Touch(T::TouchDown, 0, from);
        Frames(1);
        tw::Vector2 last = from;
        float target = pen->T;
        const int frames = Pick(20, 240);
        for (int f = 0; f < frames; ++f) {
            tw::DragablePoint* p = ref.Get();
            tw::Camera* camera = tw::Camera::Main();
            if (!p || !p->Curve || !camera || !p->IsEnabled()) break;
            target = std::min({target + Uniform(0.0f, 0.03f), p->T + 0.012f, 1.0f});
            const tw::Vector3 s = camera->WorldToScreenPoint(p->Curve->GetPointAt(target));
            last = {s.x + Uniform(-4, 4), float(tw::Screen::Height()) - s.y + Uniform(-4, 4)};
            Touch(T::TouchMove, 0, last);
            Frames(1);
        }
        Touch(T::TouchUp, 0, last);
        Frames(Pick(1, 10));
    }

    // Quick and long across the screen, left or right (the map's parts, strips).
    void Swipe() {
        const float w = float(tw::Screen::Width());
        const float dir = Pick(0, 1) ? 1.0f : -1.0f;
        tw::Vector2 at{dir > 0 ? Uniform(0, w * 0.3f) : Uniform(w * 0.7f, w),
                       Uniform(0, float(tw::Screen::Height()))};
        Touch(T::TouchDown, 0, at);
        Frames(1);
        for (int m = Pick(3, 6); m > 0; --m) {
            at = at + tw::Vector2{dir * w * Uniform(0.08f, 0.2f), Uniform(-10, 10)};
            Touch(T::TouchMove, 0, at);
            Frames(1);
        }
        Touch(T::TouchUp, 0, at);
        Frames(Pick(1, 30));
    }

    // A finger held still on a button: `full` longer than the child lock asks (on a
    // lockable button when one shows), otherwise shorter, sometimes slid off or
    // interrupted by a focus loss.
    void Hold(const std::vector<tw::tools::Target>& targets, bool full) {
        std::vector<const tw::tools::Target*> lockable;
        for (const auto& t : targets)
            if (t.lockable) lockable.push_back(&t);
        const tw::tools::Target* on =
            !lockable.empty() && (full || Pick(0, 1)) ? lockable[Pick(0, int(lockable.size()) - 1)]
            : targets.empty()                         ? nullptr
                                                      : &targets[Pick(0, int(targets.size()) - 1)];
        const tw::Vector2 at = on ? Inside(*on) : AnyPoint();
        const int ms = full ? Pick(2100, 2700) : Pick(150, 1900);
        Touch(T::TouchDown, 0, at);
        const int frames = FramesFor(ms);
        const int breakAt = full ? -1 : Pick(0, 3) == 0 ? Pick(1, frames) : -1;
        tw::Vector2 finger = at;
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            if (f == breakAt) {
                if (Pick(0, 1)) {
                    finger = finger + tw::Vector2{Uniform(200, 400), Uniform(-200, 200)};
                    Touch(T::TouchMove, 0, finger);
                } else {
                    Post(InputEvent::Window(T::FocusLost));
                    Frames(Pick(1, 5));
                    Post(InputEvent::Window(T::FocusGained));
                }
            } else if (Pick(0, 19) == 0) {
                Touch(T::TouchMove, 0, finger + tw::Vector2{Uniform(-2, 2), Uniform(-2, 2)});
            }
        }
        Touch(T::TouchUp, 0, finger);
        Frames(Pick(1, 20));
    }

    void BackKey() {
        Post(InputEvent::Key(T::KeyDown, tw::KeyCode::Escape));
        Frames(1);
        Post(InputEvent::Key(T::KeyUp, tw::KeyCode::Escape));
        Frames(Pick(1, 30));
    }

    void FocusLoss() {
        Post(InputEvent::Window(T::FocusLost));
        Frames(Pick(1, 30));
        Post(InputEvent::Window(T::FocusGained));
        Frames(1);
    }

    // Mostly sizes a window or phone has, sometimes odd ones (1 x 1 up to 4000 x 3000);
    // after an odd one, a usual one again.
    void Resize() {
        if (!oddSize_ && Pick(0, 4) == 0) {
            Post(InputEvent::Resize(Pick(1, 4000), Pick(1, 3000)));
            oddSize_ = true;
        } else {
            Post(InputEvent::Resize(Pick(480, 2560), Pick(320, 1600)));
            oddSize_ = false;
        }
        Frames(Pick(1, 10));
    }

    // One event of any kind, as a confused device might send.
    void Stray() {
        static constexpr T kTouch[] = {T::TouchDown, T::TouchMove, T::TouchUp, T::TouchCancel};
        static constexpr T kMouse[] = {T::MouseDown, T::MouseMove, T::MouseUp};
        if (Pick(0, 1)) {
            Touch(kTouch[Pick(0, 3)], Pick(0, 5), AnyPoint());
        } else {
            Post(InputEvent::Mouse(kMouse[Pick(0, 2)], AnyPoint(), Pick(0, 2)));
        }
        Frames(Pick(0, 2));
    }

    // ---- frames and invariants ----
    void Frames(int n) {
        for (int i = 0; i < n && !failed_; ++i) {
            tw::Engine& engine = game_.GetEngine();
            const auto t0 = std::chrono::steady_clock::now();
            engine.Step(1.0 / 60.0);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            ++frames_;
            if (ms > worstMs_) {
                worstMs_ = ms;
                worstAt_ = Where();
            }
            if (ms > s_.maxFrameMs) Fail("a frame took " + std::to_string(ms) + " ms");
            CheckDepartures();
            CheckProgress();
            if (frames_ % 15 == 0) CheckMap();
            Visit();
            if (engine.App().QuitRequested()) {
                // Some children come back further on: the map and the game page are tried
                // at every stage of the alphabet, not only where random play gets to.
                tw::OptionsProvider* options = game_.Options();
                if (options && Pick(0, 3) == 0) {
                    lastOpen_ = std::min(tw::OptionsProvider::LettersCount, lastOpen_ + Pick(1, 6));
                    options->SetOpenLevels(lastOpen_);
                    maxOpen_ = std::max(maxOpen_, lastOpen_);
                }
                const std::string error = game_.Restart();
                if (!error.empty()) Fail("the game did not start again: " + error);
            }
        }
    }

    // A lockable button acts in the frame its hold completes, so whatever leaves the game
    // must leave in that very frame: one departure per hold completed in it.
    void CheckDepartures() {
        const uint64_t holds = tw::UIButtonLockableBase::CompletedHolds();
        uint64_t fresh = holds - holdsSeen_;
        holdsSeen_ = holds;
        for (const uint64_t d = game_.Departures(); departuresSeen_ < d; ++departuresSeen_) {
            if (fresh == 0) {
                Fail("\"" + game_.LastDeparture() + "\" opened without a completed hold");
                return;
            }
            --fresh;
        }
    }

    void CheckProgress() {
        tw::OptionsProvider* options = game_.Options();
        if (!options) return;
        const int open = options->OpenLevels();
        if (open < 0 || open > tw::OptionsProvider::LettersCount) {
            Fail("OpenLevels is " + std::to_string(open));
        } else if (open < lastOpen_) {
            const bool reset = open == 0 && dynamic_cast<tw::ParentsCornerPage*>(game_.Page());
            if (!reset) {
                Fail("OpenLevels went down from " + std::to_string(lastOpen_) + " to " +
                     std::to_string(open) + " on " + Where());
            }
            ++resets_;
        }
        if (open > lastOpen_) ++letterRises_;
        maxOpen_ = std::max(maxOpen_, open);
        lastOpen_ = open;
    }

    // While the menu shows the map, its letters show the stored progress.
    void CheckMap() {
        tw::OptionsProvider* options = game_.Options();
        if (!options || !dynamic_cast<tw::MainMenuPage*>(game_.Page())) return;
        tw::MapControllerPopUp* map = map_.Get();
        if (!map) {
            tw::SceneManager& scenes = game_.GetEngine().Scenes();
            for (size_t s = 0; s < scenes.SceneCount() && !map; ++s) {
                for (tw::Entity* root : scenes.GetSceneAt(s)->GetRootObjects()) {
                    auto maps = root->GetComponentsInChildren<tw::MapControllerPopUp>(true);
                    if (!maps.empty()) map = maps.front();
                }
            }
            map_ = map;
        }
        if (!map || !map->GetEntity()->ActiveInHierarchy()) return;
        const int open = options->OpenLevels();
        for (size_t i = 0; i < map->LoadLevelButtons.size(); ++i) {
            const tw::LoadLevelButton* b = map->LoadLevelButtons[i].Get();
            if (!b) continue;
            const bool locked = options->GetLevelLook(int(i)) == tw::LevelLook::Locked;
            if (b->HasCustomAction() != locked) {
                Fail("the map shows letter " + std::to_string(i + 1) +
                     (locked ? " open" : " locked") + " with OpenLevels " + std::to_string(open));
                return;
            }
        }
        ++mapChecks_;
    }

    std::string Where() const {
        std::string where = game_.PageName().empty() ? "(no page)" : game_.PageName();
        for (const std::string& p : game_.PopUpNames())
            where += " > " + p;
        return where;
    }

    void Visit() {
        ++places_["page " +
                  (game_.PageName().empty() ? std::string("(splash, loading)") : game_.PageName())];
        for (const std::string& p : game_.PopUpNames())
            ++places_["popup " + p];
        if (tw::UIButtonLockableBase::CurrentBanner()) ++places_["child lock banner"];
        if (map_ && map_->GetEntity()->ActiveInHierarchy()) ++places_["level map"];
    }

    void Fail(const std::string& what) {
        if (failed_) return;
        failed_ = true;
        std::printf("tw_monkey: VIOLATION at seed %llu event %ld (frame %lld, on %s): %s\n",
                    static_cast<unsigned long long>(s_.seed), events_,
                    static_cast<long long>(frames_), Where().c_str(), what.c_str());
    }

    void Report(bool final, std::chrono::steady_clock::time_point start) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "events %ld frames %lld seconds %.1f events/s %.0f resident_mb %.1f "
            "worst_frame_ms %.1f open_levels %d\n",
            events_, static_cast<long long>(frames_), seconds,
            seconds > 0 ? events_ / seconds : 0.0, tw::tools::ResidentMB(), worstMs_, lastOpen_);
        if (final) {
            std::printf("worst frame on: %s\n", worstAt_.c_str());
            std::printf(
                "completed holds %llu, departures %llu, restarts %d, resets %d, "
                "letters raising OpenLevels %d, highest OpenLevels %d, map checks %ld\n",
                static_cast<unsigned long long>(holdsSeen_),
                static_cast<unsigned long long>(departuresSeen_), game_.Restarts(), resets_,
                letterRises_, maxOpen_, mapChecks_);
            std::printf("reached (frames):\n");
            for (const auto& [place, frames] : places_)
                std::printf("  %s: %ld\n", place.c_str(), frames);
            std::printf(failed_ ? "tw_monkey: FAILED\n" : "tw_monkey: clean\n");
        }
        std::fflush(stdout);
    }

    tw::tools::HeadlessGame& game_;
    Settings s_;
    std::mt19937_64 random_;
    long events_ = 0;
    long long frames_ = 0;
    bool failed_ = false;
    bool oddSize_ = false;
    double worstMs_ = 0;
    std::string worstAt_;
    uint64_t holdsSeen_ = 0;
    uint64_t departuresSeen_ = 0;
    int lastOpen_ = 0;
    int maxOpen_ = 0;
    int resets_ = 0;
    int letterRises_ = 0;  // OpenLevels raised by play
    long mapChecks_ = 0;
    tw::Ref<tw::MapControllerPopUp> map_;
    std::map<std::string, long> places_;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// The feed and, on a second server, its picture (the feed names the picture's address).
struct NewsServers {
    std::unique_ptr<tw::test::LoopbackServer> picture, feed;
};

bool StartNewsServers(NewsServers& servers, std::string& error) {
    const std::string folder = std::string(TW_SOURCE_DIR) + "/tools/news-feed";
    std::string json = ReadFile(folder + "/desktop/tracewild/notification.json");
    const std::string png = ReadFile(folder + "/pictures/beaver.png");
    if (json.empty() || png.empty()) {
        error = "no news feed in " + folder;
        return false;
    }
    // Every start fetches the feed and its picture: no limit worth counting.
    constexpr int kRequests = 1 << 30;
    servers.picture = std::make_unique<tw::test::LoopbackServer>(
        std::map<std::string, tw::test::LoopbackReply>{
            {"/pictures/beaver.png", {"200 OK", "", png, -1, 0}}},
        kRequests);
    const std::string dev = "http://127.0.0.1:8025";
    for (size_t at = json.find(dev); at != std::string::npos; at = json.find(dev))
        json.replace(at, dev.size(), servers.picture->Url());
    servers.feed = std::make_unique<tw::test::LoopbackServer>(
        std::map<std::string, tw::test::LoopbackReply>{
            {"/desktop/tracewild/notification.json", {"200 OK", "", json, -1, 0}}},
        kRequests);
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: tw_monkey [--events N] [--seed S] [--assets DIR] [--max-frame-ms MS] "
                 "[--every K] [--page TITLE] [--news 1]\n"
                 "                 [--set capitals|small|numbers]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return Usage();
        ++i;
        if (a == "--events") {
            s.events = std::strtol(v, nullptr, 10);
        } else if (a == "--seed") {
            s.seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--assets") {
            s.assets = v;
        } else if (a == "--max-frame-ms") {
            s.maxFrameMs = std::strtod(v, nullptr);
        } else if (a == "--every") {
            s.every = std::strtol(v, nullptr, 10);
        } else if (a == "--page") {
            s.page = v;
        } else if (a == "--news") {
            s.news = std::strtol(v, nullptr, 10) != 0;
        } else if (a == "--set") {
            // The set the game page plays when it opens without a letter (with --page Game).
            if (!tw::LetterSetOption::Set(v)) return Usage();
        } else {
            return Usage();
        }
    }
    crashSeed = s.seed;
#ifdef TW_MONKEY_SANITIZED
    __sanitizer_set_death_callback(PrintCrashContext);
#else
    // The sanitizer's own handlers report a crash there; ours only elsewhere.
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(signal, OnCrashSignal);
#endif
    tw::tools::HeadlessGameOptions options;
    options.assetsFolder = s.assets;
    options.seed = s.seed;
    options.startPage = s.page;
    // The development feed (tools/news-feed) on the loopback address, its picture's address
    // pointed there too, for the news popups.
    NewsServers news;
    if (s.news) {
        std::string error;
        if (!StartNewsServers(news, error)) {
            std::fprintf(stderr, "tw_monkey: %s\n", error.c_str());
            return 1;
        }
        options.newsUrl = news.feed->Url();
    }
    tw::tools::HeadlessGame game(options);
    const std::string error = game.Start();
    if (!error.empty()) {
        std::fprintf(stderr, "tw_monkey: the game did not start: %s\n", error.c_str());
        return 1;
    }
    std::printf("tw_monkey: seed %llu, %ld events\n", static_cast<unsigned long long>(s.seed),
                s.events);
    Monkey monkey(game, s);
    return monkey.Run();
}
