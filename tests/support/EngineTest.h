#pragma once
// A fresh headless engine per test, with its assets in a temporary folder the test can
// fill (scenes, templates, resources), and helpers to step frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/Input.h"
#include "platform/scene/Engine.h"

namespace tw::test {

// Calls `step` until `done` holds, at most `limit` times; false, with a test failure
// naming `what`, when it never does.
template <class StepF, class DoneF>
bool StepUntil(StepF&& step, DoneF&& done, int limit, const std::string& what) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        step();
    }
    if (done()) return true;
    ADD_FAILURE() << "after " << limit << " frames still waiting for " << what;
    return false;
}

// A unique empty folder, removed when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    // Writes `text` to Path()/relative, making folders as needed.
    void Write(const std::string& relative, const std::string& text) const;
    // Path()/relative made a copy of the folder `from` cheaply: its folders are made, its
    // files linked (replace a link to change one file).
    void LinkCopy(const std::string& from, const std::string& relative) const;

private:
    std::string path_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Engine& E() { return *engine_; }
    // One frame of `dt` seconds (1/60 by default).
    void Step(double dt = 1.0 / 60.0) { engine_->Step(dt); }
    void Steps(int n, double dt = 1.0 / 60.0) { engine_->StepFrames(n, dt); }
    // Frames of 1/60 s until `done` holds (see the free StepUntil).
    template <class DoneF>
    bool StepUntil(DoneF&& done, int limit, const std::string& what) {
        return test::StepUntil([this] { Step(); }, done, limit, what);
    }
    // The device's back key (Escape) pressed and released, a frame each.
    void PressBack() {
        Input::Post(InputEvent::Key(InputEventType::KeyDown, KeyCode::Escape));
        Step();
        Input::Post(InputEvent::Key(InputEventType::KeyUp, KeyCode::Escape));
        Step();
    }

    // Files under the engine's assets folder.
    void WriteScene(const std::string& name, const std::string& json) const;
    void WriteResource(const std::string& relative, const std::string& text) const;

    // Restarts the engine on the same folders (preferences survive on disk).
    void Restart();

    virtual EngineOptions MakeOptions();

    TempDir dir_;
    std::unique_ptr<Engine> engine_;
};

// The same with no fixed steps unless a test sets a step (Time::SetFixedDeltaTime), so
// callback traces show only the frame phases.
class FrameOnlyEngineTest : public EngineTest {
protected:
    EngineOptions MakeOptions() override {
        EngineOptions o = EngineTest::MakeOptions();
        o.fixedDeltaTime = 1000.0f;
        return o;
    }
};

}  // namespace tw::test
