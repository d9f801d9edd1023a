#pragma once
// A page at rest goes quiet. After `QuietAfterSeconds` (60) of real time without a touch,
// a click or a key, the page's looping show pauses: every figure on screen that plays a
// looping animation freezes, and every component that is IQuietable (the hint dots, the
// map's tap hint) rests. Nothing then moves, so the loop draws nothing and rests too
// (draw on change). The next touch, click or key resumes all of it where it stopped.
// The menu and the game page each carry one; it acts on every loaded scene (the map is a
// popup over the menu). Unscaled time: a paused game still goes quiet.

#include <vector>

#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

// Something that loops for show and may rest while nobody plays.
class IQuietable {
public:
    // True: stop moving and drawing anew (keep what is on screen); false: go on.
    virtual void SetQuiet(bool quiet) = 0;

protected:
    ~IQuietable() = default;
};

class QuietPage final : public Component {
    TW_OBJECT(QuietPage, Component)
public:
    QuietPage() = default;

    // Designer-set: seconds without a touch before the page goes quiet.
    float QuietAfterSeconds = 60;

    bool IsQuiet() const { return _quiet; }
    // Raised when the page goes quiet (true) and when a touch wakes it (false).
    Event<bool> QuietChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void GoQuiet();
    void Wake();

    double _lastTouch = 0;  // real time
    bool _quiet = false;
    std::vector<Ref<Component>> _frozen;   // figures this froze
    std::vector<Ref<Component>> _resting;  // IQuietable components this quieted
};

}  // namespace tw
