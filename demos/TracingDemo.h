#pragma once
// A test bed for the pen: lays a grey track along each stroke, hands the strokes to the
// pen one after another (a finished stroke is logged and the next one starts; after the
// last, the first again), and keeps the pen listening.

#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace tw {

class BezierCurve;
class DragablePoint;
class Sprite;

class TracingDemo : public Component {
    TW_OBJECT(TracingDemo, Component)
public:
    Ref<DragablePoint> Pen;
    std::vector<Ref<BezierCurve>> Strokes;
    Color TrackColor{0.72f, 0.72f, 0.72f, 1};
    float TrackWidth = 0.6f;    // world units
    float TrackSpacing = 0.1f;  // world units between track dots

    int CurrentStroke() const { return current_; }
    int FinishedStrokes() const { return finished_; }

protected:
    void Start() override;

private:
    void LayTrack(BezierCurve* curve, Sprite* dot);
    void Begin(int index);
    void OnStrokeFinished();

    int current_ = 0;
    int finished_ = 0;
};

}  // namespace tw
