/*
 * Drives the engine from the browser's frame callback and lets the page observe it. RunInBrowser
 * stores the engine in running, Frame steps it and publishes timings and scene names on Module,
 * and tracewild_find answers position queries from the same engine between frames. Outside
 * Emscripten, RunInBrowser does nothing and returns.
 */
#include "app/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace tw {
namespace {

Engine* running = nullptr;

// The first call steps by 0 because no earlier frame exists to measure from. Later steps are
// capped: after a pause of 5000 ms the engine advances 0.25 s, while realtime and the recorded gap
// keep the full 5 s. The scene names cross to JavaScript only when the joined list changes, which
// avoids converting the string on each frame.
void Frame(void*) {
    static double last = -1;
    static double start = -1;
    static std::string shownScenes;
    Engine& engine = *running;
    const double now = emscripten_get_now();
    if (start < 0) start = now;
    // Real time since the first frame, as Engine::Run keeps it on the desktop.
    engine.GetTime().realtime = (now - start) / 1000.0;
    engine.Step(last < 0 ? 0.0 : std::min(now - last, 250.0) / 1000.0);
    const double cost = emscripten_get_now() - now;
    const double gap = last < 0 ? 0.0 : now - last;
    last = now;
    std::string scenes;
    for (size_t i = 0; i < engine.Scenes().SceneCount(); ++i)
        scenes += (i ? "," : "") + engine.Scenes().GetSceneAt(i)->GetName();
    const bool changed = scenes != shownScenes;
    if (changed) shownScenes = scenes;
    EM_ASM(
        {
            if (!Module.tracewildFirstFrame) Module.tracewildFirstFrame = performance.now();
            (Module.tracewildFrameMs = Module.tracewildFrameMs || []).push($0);
            if (Module.tracewildFrameMs.length > 600) Module.tracewildFrameMs.shift();
            (Module.tracewildFrameGapMs = Module.tracewildFrameGapMs || []).push($1);
            if (Module.tracewildFrameGapMs.length > 600) Module.tracewildFrameGapMs.shift();
            if ($2) Module.tracewildScenes = UTF8ToString($3);
        },
        cost, gap, changed, shownScenes.c_str());
}

// Searches depth first, parent before children. An inactive object ends the search of its whole
// subtree, while a matching name without a RectTransform is passed over and its children are still
// searched.
const Entity* FindActive(const Entity* e, const std::string& name) {
    if (!e->ActiveInHierarchy()) return nullptr;
    if (e->GetName() == name && e->GetRectTransform()) return e;
    for (size_t i = 0; i < e->ChildCount(); ++i) {
        if (const Entity* found = FindActive(e->GetChild(i), name)) return found;
    }
    return nullptr;
}

}  // namespace

void RunInBrowser(Engine& engine) {
    // Set before the loop starts, since Frame dereferences it without a check.
    running = &engine;
    emscripten_set_main_loop_arg(Frame, nullptr, 0, true);
}

}  // namespace tw

// The page's question: "x,y,w,h" in screen pixels with the origin at the bottom left
// (a screen canvas's world space), or "" when no active object has that name.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tracewild_find(const char* name) {
    // Static so that the returned pointer outlives the call; the next call overwrites the text, so
    // the caller must copy it first.
    static std::string answer;
    answer.clear();
    if (!tw::running || !name) return answer.c_str();
    const tw::SceneManager& scenes = tw::running->Scenes();
    for (size_t i = 0; i < scenes.SceneCount() && answer.empty(); ++i) {
        for (tw::Entity* root : scenes.GetSceneAt(i)->GetRootObjects()) {
            const tw::Entity* e = tw::FindActive(root, name);
            if (!e) continue;
            tw::Vector3 c[4];
            e->GetRectTransform()->GetWorldCorners(c);
            char text[96];
            // Corners 0 and 2 are opposite, so their difference is the size: (10,20) and (110,70)
            // give "10,20,100,50".
            std::snprintf(text, sizeof text, "%g,%g,%g,%g", c[0].x, c[0].y, c[2].x - c[0].x,
                          c[2].y - c[0].y);
            answer = text;
            break;
        }
    }
    return answer.c_str();
}
#else
namespace tw {
void RunInBrowser(Engine&) {}
}  // namespace tw
#endif
