// Animation costs: 10,000 running animations ticked in one frame, and 1,000 dispatcher
// timers on the fixed step. Global operator new is replaced by a counting one. Two counts
// cover the timed loop: "tickAllocs", made inside the storyboards' frame steps and the
// timers' fixed steps (the animation code itself), and "frameAllocs/frame", everything
// the engine's frames allocate (its own dispatch included).
// Targets: a frame of 10,000 animations in at most 0.5 ms; no allocation in ticks.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "animation/DispatcherTimer.h"
#include "animation/DoubleAnimation.h"
#include "animation/Eases.h"
#include "animation/Storyboard.h"
#include "animation/Vector3Animation.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"

namespace {

bool g_countFrames = false;  // inside the timed loop
bool g_inTicks = false;      // inside a storyboard's or timer's step
uint64_t g_frameAllocations = 0;
uint64_t g_tickAllocations = 0;

[[gnu::noinline]] void* Allocate(std::size_t size, std::size_t alignment = 0) {
    if (g_countFrames) {
        ++g_frameAllocations;
        if (g_inTicks) ++g_tickAllocations;
    }
    if (size == 0) size = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    return p;
}

// Out of line, so the compiler does not pair the free with the inlined operator new.
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = Allocate(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
    if (void* p = Allocate(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}

namespace tw {
namespace {

// Counts allocations while it lives.
class CountAllocations {
public:
    CountAllocations() {
        g_frameAllocations = 0;
        g_tickAllocations = 0;
        g_countFrames = true;
    }
    ~CountAllocations() { g_countFrames = false; }
    void Report(benchmark::State& state) const {
        state.counters["tickAllocs"] = static_cast<double>(g_tickAllocations);
        state.counters["frameAllocs/frame"] = benchmark::Counter(
            static_cast<double>(g_frameAllocations), benchmark::Counter::kAvgIterations);
    }
};

// The storyboard and timer with their steps marked for the tick count.
class CountedStoryboard final : public Storyboard {
protected:
    void Update() override {
        g_inTicks = true;
        Storyboard::Update();
        g_inTicks = false;
    }
};

class CountedTimer final : public DispatcherTimer {
protected:
    void FixedUpdate() override {
        g_inTicks = true;
        DispatcherTimer::FixedUpdate();
        g_inTicks = false;
    }
};

EngineOptions Options(float fixedStep) {
    EngineOptions o;
    auto dir = std::filesystem::temp_directory_path() / "tracewild-bench-assets";
    std::filesystem::create_directories(dir / "Scenes");
    std::filesystem::create_directories(dir / "Resources");
    o.assetsFolder = dir.string();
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
        CountAllocations count;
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
    CountAllocations count;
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
        CountAllocations count;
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
