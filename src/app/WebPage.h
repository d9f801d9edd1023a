#pragma once
// The browser build's side of the page (emscripten only; elsewhere this is empty).
//
// RunInBrowser hands the engine to the browser's frame loop: the browser calls one frame
// per display refresh (requestAnimationFrame) and the call never returns, so the engine
// must outlive it (main's locals do). A hidden tab gets no frames; its pause counts as a
// quarter second, not a burst of fixed steps. A page cannot close itself, so a quit
// request is left unanswered.
//
// What the page can read, for its test and benchmarks (web/test_web.py):
//   Module.tracewildScenes      the loaded scenes, "Application,MainMenu"
//   Module.tracewildFirstFrame  performance.now() at the end of the first frame
//   Module.tracewildFrameMs     the cost of the last 600 frames (Engine::Step), in ms
//   Module.tracewildFrameGapMs  the time between the starts of the last 600 frames, in ms
//   Module.tracewildFind(name)  where the first active object of that name is: its
//                               rectangle in CSS pixels, top-left origin, [x, y, w, h],
//                               or null (one walk over every loaded scene per call)

namespace tw {

class Engine;

void RunInBrowser(Engine& engine);

}  // namespace tw
