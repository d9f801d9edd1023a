// One frame of tracing: the pen moves every frame along a stroke with a 40-part writing
// pattern (the content's flower figures, growing and shrinking as the pen goes forward
// and back) while 30 hint dots flow on another stroke. Arg 0: logic only (no drawing);
// arg 1: also the draw pass, with the batches thrown away (what the engine costs before
// any pixel is filled).

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "game/BezierCurve.h"
#include "game/BezierPoint.h"
#include "game/CurveHint.h"
#include "game/DragablePoint.h"
#include "game/PatternPart.h"
#include "game/WritingPattern.h"
#include "platform/assets/AssetStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "support/BenchEngine.h"

namespace tw {
namespace {

// A gentle S across the screen, two cubic segments.
BezierCurve* MakeStroke(float y) {
    Entity* stroke = Entity::Create("Stroke");
    auto* curve = stroke->AddComponent<BezierCurve>();
    const Vector3 anchors[] = {{-6, y, 0}, {0, y + 1, 0}, {6, y, 0}};
    for (const Vector3& p : anchors) {
        Entity* a = Entity::Create("P", stroke);
        a->GetTransform()->SetPosition(p);
        auto* bp = a->AddComponent<BezierPoint>();
        bp->curve = curve;
        bp->Sethandle2({1.5f, 1, 0});
        curve->points.push_back(bp);
    }
    return curve;
}

void BM_TracingFrame(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    bench::BenchEngine engine(1280, 800, bench::BenchEngine::Output::Discard, TW_ASSETS_DIR);
    engine.Display().SetRenderEveryFrame(draw);
    Entity* cam = Entity::Create("Camera");
    cam->GetTransform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;

    BezierCurve* traced = MakeStroke(-2);
    BezierCurve* hinted = MakeStroke(2);

    auto* pattern = Entity::Create("Pattern")->AddComponent<WritingPattern>();
    const std::string figures[] = {"Patterns/Figures/flower1", "Patterns/Figures/flower2",
                                   "Patterns/Figures/flower3"};
    for (int i = 0; i < 40; ++i) {
        const float progress = (i + 0.5f) / 40;
        Entity* e = Entity::Create("Part", pattern->GetEntity());
        e->SetActive(false);
        e->GetTransform()->SetPosition(traced->GetPointAt(progress));
        e->AddComponent<SkeletonAnimation>()->skeletonData =
            engine->Assets().Load<SkeletonData>(figures[i % 3]);
        auto* part = e->AddComponent<PatternPart>();
        part->Progress = progress;
        e->SetActive(true);
        pattern->PatternParts.push_back(part);
    }
    Entity* cursorParent = Entity::Create("CursorParent");
    auto* cursor = Entity::Create("Cursor", cursorParent)->AddComponent<SkeletonAnimation>();
    cursor->startingAnimation = "animation";
    cursor->startingLoop = true;
    cursor->skeletonData = engine->Assets().Load<SkeletonData>("Patterns/Figures/Cursor");
    pattern->CursorAnimation = cursor;
    pattern->CursorAnimationParent = cursorParent->GetTransform();

    Entity* candidate = Entity::Create("Candidate");
    candidate->AddComponent<PossiblePointOnCurve>();
    auto* pen = Entity::Create("Pen")->AddComponent<DragablePoint>();
    pen->PossiblePointOnCurveTemplate = candidate;
    pen->CountPossiblePositions = 60;
    pen->PossiblePositionsStep = 0.002f;
    pen->BackSpeed = 0;  // the bench moves it
    pen->View = Entity::Create("PenView")->GetTransform();
    pen->PositionChangeAction = [pattern](float prevT, float t, Vector3 target, Vector3 prev) {
        pattern->OnPositionChange(prevT, t, target, prev);
    };
    pen->Init(traced);

    Entity* dot = Entity::Create("HintDot");
    dot->SetActive(false);
    dot->AddComponent<SpriteRenderer>()->sprite = engine->Assets().Load<Sprite>("Letters/HintDot");
    dot->AddComponent<PossiblePointOnCurve>();
    dot->SetActive(true);
    auto* hint = Entity::Create("Hint")->AddComponent<CurveHint>();
    hint->HintPointViewTemplate = dot;
    hint->CountHintPoints = 30;
    engine->Step(1.0 / 60);
    hint->ShowHint(hinted);

    // Forward over the stroke in 3 s, back in 3 s, again and again.
    int frame = 0;
    for (auto _ : state) {
        const float phase = std::fmod(frame++ / 180.0f, 2.0f);
        pen->UpdatePosition(phase < 1 ? phase : 2 - phase);
        engine->Step(1.0 / 60);
    }
    int animating = 0;
    for (auto& p : pattern->PatternParts)
        animating += p->SkeletonAnimation->GetAnimationName().empty() ? 0 : 1;
    state.counters["parts started"] = animating;
}
BENCHMARK(BM_TracingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
