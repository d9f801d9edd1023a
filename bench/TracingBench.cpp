// Stroke costs: a curve lookup, and one pen move that re-places every candidate.

#include <benchmark/benchmark.h>

#include <cmath>

#include "game/BezierCurve.h"
#include "game/BezierPoint.h"
#include "game/DragablePoint.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "support/TempDir.h"

namespace tw {
namespace {

// Only the assets folder is set, and it points at an empty one; every other engine option keeps
// its default.
EngineOptions Options() {
    EngineOptions o;
    o.assetsFolder = bench::EmptyAssetsFolder();
    return o;
}

// A wavy stroke of `segments` cubic segments under a letter root and a stroke object,
// the way strokes sit inside a letter.
BezierCurve* MakeStroke(int segments) {
    Entity* letter = Entity::Create("Letter");
    letter->GetTransform()->SetPosition({1, 2, 0});
    Entity* stroke = Entity::Create("Stroke", letter);
    auto* curve = stroke->AddComponent<BezierCurve>();
    // The loop includes its upper bound because a run of segments has one more point than
    // segments: 6 segments give 7 points, at x = 0 to 6.
    for (int i = 0; i <= segments; ++i) {
        Entity* a = Entity::Create("P", stroke);
        a->GetTransform()->SetLocalPosition(
            {static_cast<float>(i), std::sin(static_cast<float>(i)), 0});
        auto* p = a->AddComponent<BezierPoint>();
        p->curve = curve;
        p->Sethandle2({0.3f, 0.4f, 0});
        curve->points.push_back(p);
    }
    return curve;
}

// A pen with `candidates` candidates on `curve`.
DragablePoint* MakePen(BezierCurve* curve, int candidates) {
    Entity* candidate = Entity::Create("Candidate");
    candidate->AddComponent<PossiblePointOnCurve>();
    auto* pen = Entity::Create("Pen")->AddComponent<DragablePoint>();
    pen->PossiblePointOnCurveTemplate = candidate;
    pen->CountPossiblePositions = candidates - 1;
    pen->View = Entity::Create("View")->GetTransform();
    pen->Init(curve);
    return pen;
}

// `Lookup` is BezierCurve::GetPointAt or GetPointAtUncached.
template <Vector3 (BezierCurve::*Lookup)(float)>
void BM_Lookup(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    // The engine is made before the stroke because Entity::Create is not handed one.
    Engine engine(Options());
    BezierCurve* curve = MakeStroke(static_cast<int>(state.range(0)));
    float t = 0.0f;
    for (auto _ : state) {
        // Steps of 0.0137 reach about 1.0001 on the 73rd lookup. Subtracting 1, not resetting to
        // 0, carries the remainder of about 0.0001 over, so the next pass samples slightly shifted
        // places and t stays below 1.
        t += 0.0137f;
        if (t >= 1) t -= 1;
        // Nothing else reads the point returned, so DoNotOptimize keeps the compiler from dropping
        // the lookup.
        benchmark::DoNotOptimize((curve->*Lookup)(t));
    }
}
BENCHMARK(BM_Lookup<&BezierCurve::GetPointAt>)->Name("BM_GetPointAt")->Arg(1)->Arg(6)->Arg(24);
BENCHMARK(BM_Lookup<&BezierCurve::GetPointAtUncached>)
    ->Name("BM_GetPointAtUncached")
    ->Arg(1)
    ->Arg(6)
    ->Arg(24);

// One pen move: UpdatePosition re-places all candidates (segments, candidates).
void BM_PenMove(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(Options());
    BezierCurve* curve = MakeStroke(static_cast<int>(state.range(0)));
    DragablePoint* pen = MakePen(curve, static_cast<int>(state.range(1)));
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.0011f;
        if (t >= 0.99f) t = 0.001f;
        pen->UpdatePosition(t);
    }
}
BENCHMARK(BM_PenMove)
    ->Args({6, 100})
    ->Args({6, 25})
    ->Args({6, 400})
    ->Args({1, 100})
    ->Args({24, 100})
    ->Unit(benchmark::kMicrosecond);

// One sample of a finger that has outrun the window: the window's pick and the catch-up
// along the stroke to the finger, then the pen move (segments, candidates).
void BM_PenCatchUp(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(Options());
    BezierCurve* curve = MakeStroke(static_cast<int>(state.range(0)));
    DragablePoint* pen = MakePen(curve, static_cast<int>(state.range(1)));
    const float window = pen->PossiblePositionsStep * pen->CountPossiblePositions;
    // A finger a third of Epsilon past the window's end, on the stroke.
    const float ahead = window + pen->Epsilon / 3 / curve->length();
    pen->TakeSample(curve->GetPointAt(0), false);
    int caughtUp = 0, samples = 0;
    for (auto _ : state) {
        const float from = pen->T;
        if (from > 0.8f) {
            state.PauseTiming();
            pen->TakeSample(curve->GetPointAt(0), true);
            pen->Init(curve);
            pen->TakeSample(curve->GetPointAt(0), false);
            state.ResumeTiming();
            continue;
        }
        pen->TakeSample(curve->GetPointAt(from + ahead), false);
        ++samples;
        if (pen->T > from + window) ++caughtUp;
    }
    state.counters["caught_up"] = samples ? static_cast<double>(caughtUp) / samples : 0;
}
BENCHMARK(BM_PenCatchUp)->Args({24, 100})->Args({6, 100})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
