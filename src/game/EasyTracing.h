#pragma once
// The parents' easy-tracing switch (OptionsProvider::EasyTracing) applied to a pen.
//
// Whatever initialises a DragablePoint for play (the game page, before its letter task
// hands the pen its first stroke) calls ApplyTo(pen): the pen's EasyMode becomes the
// stored switch. Without the game's options store (no entry component) the pen keeps its
// designer-set EasyMode.

namespace tw {

class DragablePoint;

class EasyTracing {
public:
    // The stored switch; false without the game's options store.
    static bool IsOn();
    static void ApplyTo(DragablePoint& pen);
};

}  // namespace tw
