/*
 * Leads a pen through a list of strokes in an endless round. Start checks the references, fills in
 * what the scene leaves out and hangs two callbacks on the pen, which then drive the work: a move
 * goes to the current stroke's pattern, and a stroke's end reaches OnStrokeFinished, which calls
 * Begin with the next index. Update only looks after the hint. The shared state is current_, read
 * by the callbacks when they run, and started_, which keeps Update idle if Start gave up.
 */
#include "demos/TracingDemo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/EntryPointBase.h"
#include "audio/MediaPlayer.h"
#include "game/BezierCurve.h"
#include "game/CurveHint.h"
#include "game/DragablePoint.h"
#include "game/PatternPart.h"
#include "game/WritingPattern.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(TracingDemo) {
    type.Field("Pen", &TracingDemo::Pen);
    type.Field("Strokes", &TracingDemo::Strokes);
    type.Field("Hint", &TracingDemo::Hint);
    type.Field("Patterns", &TracingDemo::Patterns);
    type.Field("PartTemplates", &TracingDemo::PartTemplates);
    type.Field("PartSpacing", &TracingDemo::PartSpacing);
    type.Field("Letter", &TracingDemo::Letter);
    type.Field("SFXSoundsCount", &TracingDemo::SFXSoundsCount);
    type.Field("TrackColor", &TracingDemo::TrackColor);
    type.Field("TrackWidth", &TracingDemo::TrackWidth);
    type.Field("TrackSpacing", &TracingDemo::TrackSpacing);
}

namespace {

// The pen leaves the start once its parameter passes this (as the letter task has it).
constexpr float kAtStart = 0.001f;

// A soft-edged white disc, tinted by the renderers that show it.
Sprite* MakeDisc(int size) {
    Texture* t = Texture::Create(size, size, "Disc");
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre, so the edge fades over about one pixel: at size 64
            // the radius is 32, a pixel 31.5 from the middle gets alpha 0.5, and the corners clamp
            // to 0.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            float a = std::clamp(r - d, 0.0f, 1.0f);
            t->SetPixel(x, y, Color(1, 1, 1, a));
        }
    }
    // The disc is as many pixels wide as go to one unit, so it is one unit across and a scale of
    // TrackWidth gives a dot of that width.
    return Sprite::Create(t, Rect(0, 0, static_cast<float>(size), static_cast<float>(size)),
                          {0.5f, 0.5f}, static_cast<float>(size), "Disc");
}

}  // namespace

void TracingDemo::Start() {
    if (!Pen || Strokes.empty()) {
        Log::Error("TracingDemo: set Pen and at least one stroke", this);
        return;
    }
    // Begin dereferences every stroke without a test, so one empty entry is enough to give up
    // here.
    if (std::any_of(Strokes.begin(), Strokes.end(), [](const auto& s) { return !s; })) {
        Log::Error("TracingDemo: a stroke of the list is missing", this);
        return;
    }
    // The cast also gives null when the application has no player yet or one of another type; the
    // demo then makes its own.
    sounds_ = std::dynamic_pointer_cast<MediaPlayer>(EntryPointBase::MediaPlayer);
    if (!sounds_) sounds_ = std::make_shared<MediaPlayer>(GetEntity(), "Sounds/");
    sounds_->SetSFXData(Letter, SFXSoundsCount);
    sounds_->PlayCustomBackgroundMusic(Letter);

    Sprite* dot =
        TrackWidth > 0 || (Pen->View && !Pen->View->GetEntity()->GetComponent<SpriteRenderer>())
            ? MakeDisc(64)
            : nullptr;
    for (size_t i = 0; i < Strokes.size(); ++i) {
        if (TrackWidth > 0) LayTrack(Strokes[i].Get(), dot);
        if (WritingPattern* pattern = PatternOf(static_cast<int>(i))) {
            // Parts must be laid before the loop below, or the new copies would get no sound
            // handler.
            if (pattern->PatternParts.empty()) LayParts(pattern, Strokes[i].Get());
            for (auto& part : pattern->PatternParts) {
                if (part)
                    part->OnNeedToSoundAction.Add(this, [this] { sounds_->PlayTracingSound(); });
            }
        }
    }
    if (Pen->View && !Pen->View->GetEntity()->GetComponent<SpriteRenderer>()) {
        auto* r = Pen->View->GetEntity()->AddComponent<SpriteRenderer>();
        r->sprite = dot;
        r->color = Color(0.95f, 0.45f, 0.1f, 1);
        r->sortingOrder = 10;
        // Slightly wider than the track, with a floor for thin or absent tracks: a TrackWidth of
        // 0.6 gives 0.78, and 0 gives 0.65.
        const float size = std::max(TrackWidth, 0.5f) * 1.3f;
        Pen->View->SetLocalScale({size, size, 1});
    }
    Pen->NearlyEndAction = [this] { OnStrokeFinished(); };
    // The pattern is looked up at each move rather than captured, so one callback serves all the
    // strokes.
    Pen->PositionChangeAction = [this](float prevT, float t, Vector3 target, Vector3 prev) {
        if (WritingPattern* pattern = PatternOf(current_))
            pattern->OnPositionChange(prevT, t, target, prev);
    };
    started_ = true;
    Begin(0);
}

void TracingDemo::Update() {
    CurveHint* hint = Hint.Get();
    if (!started_ || !hint || !Pen) return;
    // Testing IsLunched keeps a running hint from being asked for again on every frame.
    if (Pen->T < kAtStart && !hint->IsLunched && hint->Enabled) {
        hint->ShowHint(Strokes[static_cast<size_t>(current_)].Get());
    } else if (Pen->T > kAtStart && hint->IsLunched) {
        hint->StopHint();
    }
}

void TracingDemo::LayTrack(BezierCurve* curve, Sprite* dot) {
    Entity* track = Entity::Create("Track", GetEntity());
    // One dot more than the gaps, so both ends are covered: length 1 with spacing 0.25 gives five
    // dots at t = 0, 0.25, 0.5, 0.75 and 1. The minimum of two keeps the division by count - 1
    // valid.
    const int count = std::max(2, static_cast<int>(std::ceil(curve->length() / TrackSpacing)) + 1);
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count - 1);
        Entity* e = Entity::Create("Dot", track);
        e->GetTransform()->SetPosition(curve->GetPointAt(t));
        e->GetTransform()->SetLocalScale({TrackWidth, TrackWidth, 1});
        auto* r = e->AddComponent<SpriteRenderer>();
        r->sprite = dot;
        r->color = TrackColor;
    }
}

void TracingDemo::LayParts(WritingPattern* pattern, BezierCurve* curve) {
    std::vector<Entity*> templates;
    for (auto& t : PartTemplates) {
        if (t) templates.push_back(t.Get());
    }
    if (templates.empty() || PartSpacing <= 0) return;
    // Rounded down, but at least one part: length 2 with spacing 0.6 gives three parts, at
    // progress 1/6, 1/2 and 5/6.
    const int count = std::max(1, static_cast<int>(curve->length() / PartSpacing));
    for (int i = 0; i < count; ++i) {
        // Each part in the middle of its share of the stroke.
        const float progress = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        Entity* copy =
            Instantiate(templates[static_cast<size_t>(i) % templates.size()], pattern->GetEntity());
        auto* part = copy ? copy->GetComponent<PatternPart>() : nullptr;
        if (!part) {
            Log::Error("TracingDemo: a part template has no PatternPart", this);
            // The unusable copy is removed and the filling ends; parts laid before it stay in the
            // pattern.
            if (copy) Destroy(copy);
            return;
        }
        copy->GetTransform()->SetPosition(curve->GetPointAt(progress));
        part->Progress = progress;
        pattern->PatternParts.push_back(part);
    }
}

// Gives null both for a stroke beyond the end of Patterns and for an unset entry, so callers test
// the result.
WritingPattern* TracingDemo::PatternOf(int stroke) const {
    return stroke >= 0 && stroke < static_cast<int>(Patterns.size())
               ? Patterns[static_cast<size_t>(stroke)].Get()
               : nullptr;
}

void TracingDemo::Begin(int index) {
    // A nonzero finished_ tells a new round from the first call, made by Start, when there is
    // nothing to shrink.
    if (index == 0 && finished_ > 0) {
        // The letter starts over: every pattern shrinks back.
        for (auto& pattern : Patterns) {
            if (pattern) pattern->OnPositionChange(1, 0, {}, {});
        }
    }
    current_ = index;
    // Only the stroke being traced shows its markers.
    for (size_t i = 0; i < Strokes.size(); ++i)
        Strokes[i]->GetEntity()->SetActive(static_cast<int>(i) == index);
    if (WritingPattern* pattern = PatternOf(index)) pattern->SwitchCursorAnimation(true);
    BezierCurve* stroke = Strokes[static_cast<size_t>(index)].Get();
    if (CurveHint* hint = Hint.Get()) {
        hint->StopHint();
        hint->CountHintPoints = static_cast<int>(stroke->length() * CurveHint::DotsPerUnit);
        hint->Enabled = true;
    }
    Pen->Init(stroke);
    Pen->IsListenPointers = true;
}

void TracingDemo::OnStrokeFinished() {
    if (WritingPattern* pattern = PatternOf(current_)) pattern->SwitchCursorAnimation(true);
    // Counted before Begin, which relies on it to see a new round even when the list has a single
    // stroke.
    ++finished_;
    Log::Info("TracingDemo: stroke " + std::to_string(current_ + 1) + " of " +
              std::to_string(Strokes.size()) + " finished");
    Begin((current_ + 1) % static_cast<int>(Strokes.size()));
}

}  // namespace tw
