#pragma once
// The shipped game, headless, for the long-run tools (monkey, soak): the real start-up
// (the "Application" scene: splash, then the start page) on a preferences file of its
// own in a fresh temporary folder, with a native bridge that counts every call that
// leaves the game (store pages, other apps) and recorded web addresses. Restart() quits
// and starts again on the same preferences, as a child reopening the game would.
//
// One HeadlessGame at a time (the game's services are process-wide). Costs: start-up
// loads the start page (about a second of frames); the tree walks below visit every
// scene object once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Engine.h"

namespace tw {

class Entity;
class OptionsProvider;
class PageBase;

namespace tools {

struct HeadlessGameOptions {
    std::string assetsFolder;  // empty: as the game finds it
    uint64_t seed = 1;
    int width = 1280;
    int height = 800;
    // The page to start on (its title, "Game") instead of the start page; "" for the start
    // page. With `letter` ("A".."Z"), the game page starts there.
    std::string startPage;
    std::string letter;
    // The news feed's address (http://127.0.0.1:PORT), given to the entry component before
    // its first frame; "" for none (the shipped scene names no feed).
    std::string newsUrl;
};

// Something on screen the input can aim at, in window pixels (y from the top).
struct Target {
    Entity* entity = nullptr;
    Vector2 centre;
    Vector2 size;
    bool lockable = false;  // a hold-to-unlock button with the lock on
};

class HeadlessGame {
public:
    explicit HeadlessGame(HeadlessGameOptions options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Loads the game's scene; "" or why it failed.
    std::string Start();
    std::string Restart();
    Engine& GetEngine() { return *engine_; }
    int Restarts() const { return restarts_; }

    // Calls through the native bridge that open something outside the game, and web
    // addresses opened, since the first start (restarts included).
    uint64_t Departures();
    // The last departure, for reports.
    const std::string& LastDeparture() const;

    // The page shown (its scene's name), "" while none is (splash, first load).
    std::string PageName() const;
    PageBase* Page() const;
    // Names of the popups open, lowest first.
    std::vector<std::string> PopUpNames() const;
    OptionsProvider* Options() const;

    // Buttons, toggles, sliders and map letters active on screen, inside the window.
    std::vector<Target> Targets() const;

private:
    HeadlessGameOptions options_;
    std::string folder_;
    std::unique_ptr<Engine> engine_;
    size_t urlsSeen_ = 0;  // of this engine's opened web addresses
    int restarts_ = 0;
};

}  // namespace tools
}  // namespace tw
