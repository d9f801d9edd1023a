#pragma once
// A hand that shows how a stroke goes (our addition): the hand hints' drag hand, made
// from HandTemplate under this object (which sits on a canvas), presses on the stroke's
// start, traces the whole stroke once at Speed world units per second (the time kept
// within [MinSeconds, MaxSeconds]) and lets go. The first touch or click anywhere stops
// it, as does Stop. The letter task shows it at a letter's start and after every second
// failed try of a stroke.
//
// The drag hand's own move is a straight line from the stroke's start to its end; while
// it runs, this component puts the hand on the stroke instead (LateUpdate, after the
// hand's storyboard), converting the stroke's world points to the canvas's screen pixels
// with the main camera.
//
// Cost while showing: one curve lookup and one camera projection a frame. The hand is
// made at the first Show and kept.

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class BezierCurve;
class DragHandHint;
class Template;

class StrokeDemonstration : public Component {
    TW_OBJECT(StrokeDemonstration, Component)
public:
    // Designer-set.
    Ref<Template> HandTemplate;  // holds a DragHandHint inside its container
    float Speed = 1.6f;          // world units per second along the stroke
    float MinSeconds = 1.5f;
    float MaxSeconds = 4.0f;

    // Traces `stroke` once from its start; a running demonstration starts over.
    void Show(BezierCurve* stroke);
    void Stop();
    bool IsShowing() const { return _showing; }
    // Demonstrations started so far.
    int Shown() const { return _shown; }
    DragHandHint* Hand() const;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool MakeHand();

    Ref<DragHandHint> _hand;
    Ref<BezierCurve> _stroke;
    bool _showing = false;
    bool _moving = false;
    float _seconds = 0;
    float _elapsed = 0;
    float _age = 0;  // since Show, to give up on a hand whose clips never report
    int _shown = 0;
};

}  // namespace tw
