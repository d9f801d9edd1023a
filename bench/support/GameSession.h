#pragma once
// The shipped game headless (frames drawn into a NullDisplay), past its start-up and
// opened on the game page with a letter as the level map opens it, the tracing bot
// playing it through the real input path. Benchmarks over the game page share it.

#include <chrono>
#include <string>
#include <thread>

#include "BenchEngine.h"
#include "app/Application.h"
#include "app/EntryPointBase.h"
#include "game/DragablePoint.h"
#include "game/GamePage.h"
#include "game/TracingBot.h"
#include "navigation/NavigationController.h"
#include "platform/scene/Entity.h"
#include "platform/scene/SceneManager.h"

namespace tw::bench {

class GameSession {
public:
    explicit GameSession(const std::string& letter)
        : engine_(1280, 800, BenchEngine::Output::Discard, TW_ASSETS_DIR) {
        EntryPointBase::ResetRegistryForTests();
        GamePage::SetAutoplayOption(true);
        if (!engine_->Scenes().LoadSceneNow("Application").empty()) {
            error_ = "no Application scene";
            return;
        }
        // Past the splash and its fade.
        for (int i = 0; i < 5 * 60; ++i)
            Step();
        Nav()->NavitageTo(Application::GetSceneLink("Game"), std::any(letter));
        for (int i = 0; i < 600 && !(Page() && !Nav()->IsNavigationRan); ++i)
            Step();
        if (!Page() || !Bot()) error_ = "the game page did not open";
    }
    ~GameSession() {
        GamePage::SetAutoplayOption(false);
        EntryPointBase::ResetRegistryForTests();
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Engine& E() { return *engine_; }
    void Step() { engine_->Step(1.0 / 60.0); }
    // Waits until a 60th of a second has passed since the last paced frame, as the real
    // loop would: background loads get the wall time they have in the game. Call before
    // a timed Step; it makes runs take real time, so only phases that load use it.
    void PaceRealTime() {
        const auto now = std::chrono::steady_clock::now();
        if (now < nextFrame_) std::this_thread::sleep_until(nextFrame_);
        nextFrame_ = std::max(now, nextFrame_) + std::chrono::microseconds(16667);
    }
    NavigationController* Nav() {
        return dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
    }
    GamePage* Page() {
        NavigationController* nav = Nav();
        return nav ? dynamic_cast<GamePage*>(nav->CurrentPage.Get()) : nullptr;
    }
    TracingBot* Bot() { return Page() ? Page()->GetEntity()->GetComponent<TracingBot>() : nullptr; }
    // Empty, or why the page is not there.
    const std::string& Error() const { return error_; }
    // False, with the benchmark skipped, when the page is not there.
    bool Opened(benchmark::State& state) const {
        if (!error_.empty()) state.SkipWithError(error_.c_str());
        return error_.empty();
    }

private:
    BenchEngine engine_;
    std::string error_;
    std::chrono::steady_clock::time_point nextFrame_{};
};

}  // namespace tw::bench
