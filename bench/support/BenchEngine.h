#pragma once
// A headless engine for a benchmark: a screen of the given size, random seed 1, every
// frame drawn, and the log's echo to stderr off while it lives (the failures a bench
// provokes stay quiet). NullDisplay takes the batches and discards them: what the
// engine costs before any pixel is filled.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/display/Display.h"
#include "platform/display/DisplayModule.h"
#include "platform/scene/Engine.h"

namespace tw::bench {

class NullDisplay final : public DisplayBackend {
public:
    NullDisplay(int width, int height) : width_(width), height_(height) {}
    std::string RendererName() const override { return "none"; }
    bool HasWindow() const override { return false; }
    void OutputSize(int& w, int& h) const override {
        w = width_;
        h = height_;
    }
    void Resize(int, int) override {}
    void Begin(Color) override {}
    void Draw(const Texture*, const RenderVertex* v, int n, const int*, int) override {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(n);
    }
    bool ReadPixels(Image&) override { return false; }
    void Present() override {}

private:
    int width_, height_;
};

class BenchEngine {
public:
    // Where the frames go: a NullDisplay, SDL's software renderer (the pixels filled
    // too), or a display the caller sets.
    enum class Output { Discard, Software, Caller };

    // `assetsFolder` empty: the engine's default.
    BenchEngine(int width, int height, Output output, std::string assetsFolder = {}) {
        EngineOptions o;
        o.headless = true;
        o.screenWidth = width;
        o.screenHeight = height;
        o.randomSeed = 1;
        o.assetsFolder = std::move(assetsFolder);
        Log::SetEchoToStderr(false);
        engine_ = std::make_unique<Engine>(o);
        if (output == Output::Discard) {
            Display().SetDisplay(std::make_unique<NullDisplay>(width, height));
        } else if (output == Output::Software && !Display().UseSoftwareDisplay()) {
            error_ = "no software display";
        }
        Display().SetRenderEveryFrame(true);
        Display().SetDrawOnChange(false);  // the figures measure drawing every frame
    }
    ~BenchEngine() {
        engine_.reset();
        Log::SetEchoToStderr(true);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    Engine& operator*() const { return *engine_; }
    Engine* operator->() const { return engine_.get(); }
    DisplayModule& Display() const { return DisplayModule::Of(*engine_); }
    // Empty, or why the output asked for is not there.
    const std::string& Error() const { return error_; }

private:
    std::unique_ptr<Engine> engine_;
    std::string error_;
};

}  // namespace tw::bench
