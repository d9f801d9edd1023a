#pragma once
// A test bed for tracing (`tracewild --scene TracingDemo`), standing in for the letter
// task: it hands the strokes to the pen one after another (a finished stroke is logged
// and the next one starts; after the last, the whole letter shrinks back and the first
// starts again), runs the hint dots while the pen rests at a stroke's start and stops
// them when the pen moves, forwards every pen move to the stroke's writing pattern and
// plays a tracing sound for each part that starts or reverses.
//
// A pattern without parts is filled at start with copies of PartTemplates (in turn),
// one every PartSpacing world units along its stroke. With TrackWidth > 0 a grey track
// of dots is laid along each stroke (for strokes without a letter picture under them).
// The sounds come from the application's media player, or from one the demo makes on
// its own object when it runs alone.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace tw {

class BezierCurve;
class CurveHint;
class DragablePoint;
class MediaPlayer;
class Sprite;
class WritingPattern;

class TracingDemo : public Component {
    TW_OBJECT(TracingDemo, Component)
public:
    Ref<DragablePoint> Pen;
    std::vector<Ref<BezierCurve>> Strokes;
    Ref<CurveHint> Hint;                        // optional
    std::vector<Ref<WritingPattern>> Patterns;  // optional; one per stroke
    std::vector<Ref<Entity>> PartTemplates;     // carry a PatternPart
    float PartSpacing = 0.6f;                   // world units
    std::string Letter = "A";                   // picks the tracing sounds and ambience
    int SFXSoundsCount = 3;
    Color TrackColor{0.72f, 0.72f, 0.72f, 1};
    float TrackWidth = 0.6f;    // world units; 0 lays no track
    float TrackSpacing = 0.1f;  // world units between track dots

    int CurrentStroke() const { return current_; }
    int FinishedStrokes() const { return finished_; }
    MediaPlayer* Sounds() const { return sounds_.get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void LayTrack(BezierCurve* curve, Sprite* dot);
    void LayParts(WritingPattern* pattern, BezierCurve* curve);
    WritingPattern* PatternOf(int stroke) const;
    void Begin(int index);
    void OnStrokeFinished();

    std::shared_ptr<MediaPlayer> sounds_;
    int current_ = 0;
    int finished_ = 0;
    bool started_ = false;
};

}  // namespace tw
