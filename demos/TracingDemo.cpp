#include "demos/TracingDemo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/BezierCurve.h"
#include "game/DragablePoint.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"

namespace tw {

TW_REGISTER_TYPE(TracingDemo) {
    type.Field("Pen", &TracingDemo::Pen);
    type.Field("Strokes", &TracingDemo::Strokes);
    type.Field("TrackColor", &TracingDemo::TrackColor);
    type.Field("TrackWidth", &TracingDemo::TrackWidth);
    type.Field("TrackSpacing", &TracingDemo::TrackSpacing);
}

namespace {

// A soft-edged white disc, tinted by the renderers that show it.
Sprite* MakeDisc(int size) {
    Texture* t = Texture::Create(size, size, "Disc");
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            float a = std::clamp(r - d, 0.0f, 1.0f);
            t->SetPixel(x, y, Color(1, 1, 1, a));
        }
    }
    return Sprite::Create(t, Rect(0, 0, static_cast<float>(size), static_cast<float>(size)),
                          {0.5f, 0.5f}, static_cast<float>(size), "Disc");
}

}  // namespace

void TracingDemo::Start() {
    if (!Pen || Strokes.empty()) {
        Log::Error("TracingDemo: set Pen and at least one stroke", this);
        return;
    }
    Sprite* dot = MakeDisc(64);
    for (auto& stroke : Strokes) {
        if (stroke) LayTrack(stroke.Get(), dot);
    }
    if (Pen->View && !Pen->View->GetEntity()->GetComponent<SpriteRenderer>()) {
        auto* r = Pen->View->GetEntity()->AddComponent<SpriteRenderer>();
        r->sprite = dot;
        r->color = Color(0.95f, 0.45f, 0.1f, 1);
        r->sortingOrder = 10;
        Pen->View->SetLocalScale({TrackWidth * 1.3f, TrackWidth * 1.3f, 1});
    }
    Pen->NearlyEndAction = [this] { OnStrokeFinished(); };
    Begin(0);
}

void TracingDemo::LayTrack(BezierCurve* curve, Sprite* dot) {
    Entity* track = Entity::Create("Track", GetEntity());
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

void TracingDemo::Begin(int index) {
    current_ = index;
    Pen->Init(Strokes[static_cast<size_t>(index)].Get());
    Pen->IsListenPointers = true;
}

void TracingDemo::OnStrokeFinished() {
    ++finished_;
    Log::Info("TracingDemo: stroke " + std::to_string(current_ + 1) + " of " +
              std::to_string(Strokes.size()) + " finished");
    Begin((current_ + 1) % static_cast<int>(Strokes.size()));
}

}  // namespace tw
