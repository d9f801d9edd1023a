// One tracing frame of the longest letter, W (one stroke, 37 pattern pieces): the letter
// demo scene with its letter object, the page's pen (31 candidates) and hint, the tracing
// bot dragging the pen through the real input path, the pattern growing under it with
// its tracing sounds. Arg 0: logic only; arg 1: also the draw pass, with the batches
// thrown away. Frames outside the drag (growing in, the ending) are left out.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/EntryPointBase.h"
#include "demos/LetterDemo.h"
#include "game/LetterOption.h"
#include "game/LetterTask.h"
#include "game/TracingBot.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/BenchEngine.h"
#include "support/CountingAllocator.h"
#include "support/SteadyFrames.h"

namespace tw {
namespace {

void BM_LetterTracingFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    EntryPointBase::ResetRegistryForTests();
    LetterOption::Set("W");
    EngineOptions o;
    o.randomSeed = 1;
    Engine engine(o);
    DisplayModule::Of(engine).SetDisplay(std::make_unique<bench::NullDisplay>(1280, 800));
    DisplayModule::Of(engine).SetRenderEveryFrame(state.range(0) != 0);
    DisplayModule::Of(engine).SetDrawOnChange(false);  // drawing is what is measured
    if (!engine.Scenes().LoadSceneNow("LetterDemo").empty()) {
        state.SkipWithError("the letter demo scene does not load");
        return;
    }
    auto* demo =
        engine.Scenes().GetSceneByName("LetterDemo")->FindRoot("Demo")->GetComponent<LetterDemo>();
    demo->Autoplay = true;
    engine.Step();
    auto* bot = demo->GetEntity()->GetComponent<TracingBot>();
    auto dragging = [&] {
        return bot && bot->IsDragging() && demo->Task() && demo->Task()->IsTracing();
    };
    // Past the growth and the markers' fade, into the drag.
    for (int i = 0; i < 60 * 10 && !dragging(); ++i)
        engine.Step();
    engine.StepFrames(10);
    bench::StepSteadyFrames(state, engine, dragging);
    LetterOption::ResetForTests();
    EntryPointBase::ResetRegistryForTests();
}
BENCHMARK(BM_LetterTracingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
