// Animation costs: 10,000 running animations ticked in one frame, and 1,000 dispatcher
// timers on the fixed step. Global operator new is replaced by a counting one. Two counts
// cover the timed loop: "tickAllocs", made inside the storyboards' frame steps and the
// timers' fixed steps (the animation code itself), and "frameAllocs/frame", everything
// the engine's frames allocate (its own dispatch included).
// Targets: a frame of 10,000 animations in at most 0.5 ms; no allocation in ticks.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/DispatcherTimer.h"
#include "animation/DoubleAnimation.h"
#include "animation/Eases.h"
#include "animation/Storyboard.h"
#include "animation/Vector3Animation.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "support/CountingAllocator.h"
#include "support/TempDir.h"

namespace tw {
namespace {

// Counts allocations while it lives: those of the engine's frames, and those of the
// storyboards' and timers' steps (marked) among them.
class CountFrameAllocations {
public:
    void Report(benchmark::State& state) const {
        state.counters["tickAllocs"] = static_cast<double>(count_.Marked());
        state.counters["frameAllocs/frame"] = benchmark::Counter(
            static_cast<double>(count_.All()), benchmark::Counter::kAvgIterations);
    }

private:
    bench::CountAllocations count_;
};

// The storyboard and timer with their steps marked for the tick count.
class CountedStoryboard final : public Storyboard {
protected:
    void Update() override {
        bench::MarkedSpan tick;
        Storyboard::Update();
    }
};

class CountedTimer final : public DispatcherTimer {
protected:
    void FixedUpdate() override {
        bench::MarkedSpan tick;
        DispatcherTimer::FixedUpdate();
    }
};

EngineOptions Options(float fixedStep) {
    EngineOptions o;
    o.assetsFolder = bench::EmptyAssetsFolder();
    o.fixedDeltaTime = fixedStep;
    return o;
}

// Every ease in every mode, in turn.
std::unique_ptr<EasingFunctionBase> EaseNumber(int i) {
    auto mode = static_cast<EasingMode>(i % 4);
    switch ((i / 4) % 12) {
        case 0:
            return MakeEase<Linear>(mode);
        case 1:
            return MakeEase<QuadraticEase>(mode);
        case 2:
            return MakeEase<CubicEase>(mode);
        case 3:
            return MakeEase<QuarticEase>(mode);
        case 4:
            return MakeEase<QuinticEase>(mode);
        case 5: {
            auto e = MakeEase<PowerEase>(mode);
            e->SetPower(2.5f);
            return e;
        }
        case 6:
            return MakeEase<SineEase>(mode);
        case 7:
            return MakeEase<CircleEase>(mode);
        case 8:
            return MakeEase<ExponentialEase>(mode);
        case 9:
            return MakeEase<BackEase>(mode);
        case 10:
            return MakeEase<ElasticEase>(mode);
        default:
            return MakeEase<BounceEase>(mode);
    }
}

constexpr int kAnimations = 10000;

// kAnimations running animations (three quarters float, a quarter 3-vector) spread over
// range(0) storyboards, reversing for ever with periods of 0.5 to 2 s so that turns
// (which re-initialise the run) fall into the measured frames. range(1): 1 for every
// ease in every mode in turn, 0 for Linear only (the cost without the ease maths).
void BM_TenThousandAnimationsOneFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(Options(1000.0f));
    const int boards = static_cast<int>(state.range(0));
    const bool mixedEases = state.range(1) != 0;
    std::vector<float> floatSink(kAnimations);
    std::vector<Vector3> vectorSink(kAnimations);
    for (int b = 0; b < boards; ++b) {
        auto* board =
            Entity::Create("Board" + std::to_string(b))->AddComponent<CountedStoryboard>();
        for (int i = b; i < kAnimations; i += boards) {
            std::shared_ptr<SimpleAnimationBase> anim;
            if (i % 4 == 3) {
                auto v = std::make_shared<Vector3Animation>();
                v->To = {1, 2, 3};
                v->Tick += [slot = &vectorSink[i]](Vector3 value) { *slot = value; };
                anim = v;
            } else {
                auto d = std::make_shared<DoubleAnimation>();
                d->From = 0;
                d->To = 1;
                d->Tick += [slot = &floatSink[i]](float value) { *slot = value; };
                anim = d;
            }
            anim->Duration = TimeSpan::FromSeconds(0.5 + (i % 7) * 0.25);
            anim->AutoReverse = true;
            anim->RepeatForever = true;
            if (mixedEases) anim->SetEasingFunction(EaseNumber(i));
            board->Children.push_back(std::move(anim));
        }
        board->Begin();
    }
    engine.Step(1.0 / 60);  // first-frame steps
    {
        CountFrameAllocations count;
        for (auto _ : state)
            engine.Step(1.0 / 60);
        count.Report(state);
    }
    benchmark::DoNotOptimize(floatSink.data());
    benchmark::DoNotOptimize(vectorSink.data());
    state.SetItemsProcessed(state.iterations() * kAnimations);
}
BENCHMARK(BM_TenThousandAnimationsOneFrame)
    ->ArgNames({"storyboards", "mixedEases"})
    ->Args({1, 1})
    ->Args({100, 1})
    ->Args({10000, 1})
    ->Args({100, 0})
    ->Unit(benchmark::kMicrosecond);

// The same frame with the engine at rest, for the dispatch cost the storyboards add to.
void BM_EmptyFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(Options(1000.0f));
    engine.Step(1.0 / 60);
    CountFrameAllocations count;
    for (auto _ : state)
        engine.Step(1.0 / 60);
    count.Report(state);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// 1,000 looped timers with intervals of 0.1 to 1 s on a 0.02 s fixed step, one fixed
// step per frame; a few of them tick on every step.
void BM_ThousandTimersFixedStep(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(Options(0.02f));
    constexpr int kTimers = 1000;
    uint64_t ticks = 0;
    for (int i = 0; i < kTimers; ++i) {
        auto* timer = Entity::Create("Timer" + std::to_string(i))->AddComponent<CountedTimer>();
        timer->Interval = TimeSpan::FromMilliseconds(100 + (i % 10) * 100);
        timer->IsLooped = true;
        timer->Tick += [&ticks](DispatcherTimer*) { ++ticks; };
        timer->Begin();
    }
    engine.Step(0);  // first-frame steps
    {
        CountFrameAllocations count;
        for (auto _ : state)
            engine.Step(0.02);
        count.Report(state);
    }
    state.counters["ticks/step"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_ThousandTimersFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
