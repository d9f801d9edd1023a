#include "game/TracingBot.h"

#include <algorithm>
#include <cmath>

#include "game/BezierCurve.h"
#include "game/DragablePoint.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/display/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameMarker.h"
#include "platform/scene/Time.h"

namespace tw {

TW_REGISTER_TYPE(TracingBot) {
    type.Field("Pen", &TracingBot::Pen);
    type.Field("Seed", &TracingBot::Seed);
    type.Field("Speed", &TracingBot::Speed);
    type.Field("Noise", &TracingBot::Noise);
    type.Field("LiftEarlyAt", &TracingBot::LiftEarlyAt);
}

namespace {

// Frames to wait after a lift before calling the try failed: the task takes a stroke on
// the pen's next update, and a slide back shows within a few frames.
constexpr int kSettleFrames = 20;
// Where the finger has reached the end marker (the task takes a stroke released at 97 %);
// it rests there for a few frames before lifting, as a child does.
constexpr float kLiftAt = 0.985f;
constexpr int kEndFrames = 3;

}  // namespace

// Seeded at the first frame, once the designer or the caller has set Seed.
void TracingBot::Start() {
    rng_.seed(Seed);
}

float TracingBot::Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void TracingBot::OnDisable() {
    if (state_ == State::Dragging) Lift();
    state_ = State::Idle;
    FrameMarker::SetTag(nullptr);
}

void TracingBot::LateUpdate() {
    FrameMarker::SetTag(IsDragging() ? "tracing" : nullptr);
}

void TracingBot::Update() {
    DragablePoint* pen = Pen.Get();
    if (!pen || !pen->Curve || !Camera::Main()) return;
    const float dt = static_cast<float>(Time::DeltaTime());
    if (pen->Curve.Get() != stroke_) {
        // A new stroke in hand: the last one was taken.
        if (stroke_ && tries_ > 0) strokeTries_.push_back(tries_);
        if (state_ == State::Dragging) Lift();
        stroke_ = pen->Curve.Get();
        tries_ = 0;
        state_ = State::Idle;
    }
    switch (state_) {
        case State::Idle:
            if (pen->IsListenPointers) BeginTry();
            break;
        case State::Dragging:
            if (!pen->IsListenPointers) {
                Lift();
                break;
            }
            Drag(dt);
            break;
        case State::Lifted:
            if (!pen->IsListenPointers) {
                // The letter is over: the stroke in hand was its last.
                strokeTries_.push_back(tries_);
                tries_ = 0;
                state_ = State::Idle;
                stroke_ = nullptr;
                break;
            }
            if (++waited_ >= kSettleFrames && pen->T < DragablePoint::PercentsForFinish) BeginTry();
            break;
    }
}

void TracingBot::BeginTry() {
    DragablePoint* pen = Pen.Get();
    ++tries_;
    target_ = pen->T;
    pauseAt_ = Noise ? Uniform(0.2f, 0.7f) : 2.0f;
    pauseLeft_ = Noise ? Uniform(0.15f, 0.35f) : 0.0f;
    slipAt_ = Noise ? Uniform(0.3f, 0.8f) : 2.0f;
    slipped_ = !Noise;
    waited_ = 0;
    atEnd_ = 0;
    Post(static_cast<int>(InputEventType::TouchDown), pen->PositionOnCurve);
    state_ = State::Dragging;
}

void TracingBot::Drag(float dt) {
    DragablePoint* pen = Pen.Get();
    BezierCurve* curve = pen->Curve.Get();
    if (LiftEarlyAt > 0 && tries_ == 1 && pen->T >= LiftEarlyAt) {
        Lift();
        return;
    }
    if (pen->T >= kLiftAt) {
        // At the end marker: rest on it for a moment, then lift.
        Post(static_cast<int>(InputEventType::TouchMove), curve->GetPointAt(1.0f));
        if (++atEnd_ >= kEndFrames) Lift();
        return;
    }
    if (target_ >= pauseAt_ && pauseLeft_ > 0) {
        pauseLeft_ -= dt;  // a short rest: the finger stays down and still
        Post(static_cast<int>(InputEventType::TouchMove), last_);
        return;
    }
    if (!slipped_ && target_ >= slipAt_) {
        // One small slip backwards, as a finger does when it catches on the screen.
        slipped_ = true;
        target_ = std::max(0.0f, target_ - Uniform(0.01f, 0.02f));
    } else {
        const float speed = Noise ? Speed * Uniform(0.5f, 1.5f) : Speed;
        // The finger never runs so far ahead that it leaves the pen's candidates.
        target_ = std::min({target_ + speed * dt, pen->T + Lead, 1.0f});
    }
    Post(static_cast<int>(InputEventType::TouchMove), curve->GetPointAt(target_));
}

void TracingBot::Lift() {
    Post(static_cast<int>(InputEventType::TouchUp), last_);
    state_ = State::Lifted;
    waited_ = 0;
}

void TracingBot::Post(int type, Vector3 world) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    last_ = world;
    Vector3 s = camera->WorldToScreenPoint(world);
    if (Noise && static_cast<InputEventType>(type) == InputEventType::TouchMove) {
        s.x += Uniform(-JitterPixels, JitterPixels);
        s.y += Uniform(-JitterPixels, JitterPixels);
    }
    // Window pixels count from the top.
    Input::Post(InputEvent::Touch(static_cast<InputEventType>(type), Finger,
                                  {s.x, static_cast<float>(Screen::Height()) - s.y}));
}

}  // namespace tw
