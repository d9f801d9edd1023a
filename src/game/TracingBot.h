#pragma once
// A player for tests, benchmarks and --autoplay: drags a finger along the pen's stroke
// through the real input path (touch events posted to the engine's input, read by the
// pointer reporter like a child's finger) and lifts it at the stroke's end.
//
// It traces like a careful child: the finger leads the pen by a little along the stroke,
// with seeded jitter of a few pixels, an uneven speed, one short pause and one small
// backwards slip per try. A try that ends before the stroke is taken (the pen slides
// back) is followed by another from where the pen then rests. A stroke counts as taken
// when the pen is handed another stroke or stops listening (the letter is done).
//
// Everything is drawn from its own generator seeded by `Seed`, so one seed replays the
// same touches at the same frame rate. Cost: one curve lookup and one posted event per
// frame while dragging.

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

class BezierCurve;
class DragablePoint;

class TracingBot : public Component {
    TW_OBJECT(TracingBot, Component)
public:
    Ref<DragablePoint> Pen;  // the pen to drive; its Curve is the stroke
    uint32_t Seed = 1;
    int Finger = 7;             // the touch's finger id
    float Speed = 0.9f;         // mean stroke parameter per second while dragging
    float Lead = 0.012f;        // how far the finger runs ahead of the pen (parameter)
    float JitterPixels = 3.0f;  // largest sideways error of the finger, in screen pixels
    bool Noise = true;          // off: a steady hand (no jitter, pause or slip)
    // Above 0: the first try of every stroke lifts as soon as the pen reaches this T (a
    // child letting go just short of the end); the next tries go on to the end.
    float LiftEarlyAt = 0;

    // Tries per taken stroke, in order (1 is a stroke traced at the first try).
    const std::vector<int>& StrokeTries() const { return strokeTries_; }
    // Tries of the stroke in hand.
    int CurrentTries() const { return tries_; }
    bool IsDragging() const { return state_ == State::Dragging; }

protected:
    void Start() override;
    void Update() override;
    // Tags the frames it drags in "tracing" for tools that count per frame (FrameMarker.h).
    void LateUpdate() override;
    void OnDisable() override;

private:
    enum class State { Idle, Dragging, Lifted };

    void BeginTry();
    void Drag(float dt);
    void Lift();
    void Post(int type, Vector3 world);
    float Uniform(float lo, float hi);

    std::mt19937 rng_;
    State state_ = State::Idle;
    const BezierCurve* stroke_ = nullptr;  // the stroke in hand, compared by identity only
    std::vector<int> strokeTries_;
    int tries_ = 0;
    float target_ = 0;  // where the finger is along the stroke
    float pauseAt_ = 0, pauseLeft_ = 0;
    float slipAt_ = 0;
    bool slipped_ = false;
    int waited_ = 0;  // frames since the lift
    int atEnd_ = 0;   // frames the finger has rested on the end
    Vector3 last_;    // the finger's last world point
};

}  // namespace tw
