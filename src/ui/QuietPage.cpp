/*
 * Switches a page between awake and quiet by polling input in Update. A new press moves _lastTouch
 * forward; once the wait has run out, GoQuiet walks the loaded scenes, stops looping figures and
 * IQuietable components, and records them in _frozen and _resting. Wake works from those two lists
 * alone, so whatever GoQuiet did not stop is left as it was.
 */
#include "ui/QuietPage.h"

#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/skeleton/SkeletonPlayer.h"

namespace tw {

TW_REGISTER_TYPE(QuietPage) {
    type.Field("QuietAfterSeconds", &QuietPage::QuietAfterSeconds);
}

namespace {

// Looks for presses that begin in this frame; a finger held down does not restart the wait.
bool Touched() {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
    }
    for (int b = 0; b < 3; ++b) {
        if (Input::GetMouseButtonDown(b)) return true;
    }
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        if (Input::GetKeyDown(static_cast<KeyCode>(k))) return true;
    }
    return false;
}

// One looping track is enough; a figure playing only one-shot animations is left to finish.
bool Loops(SkeletonPlayer& figure) {
    if (!figure.HasSkeleton()) return false;
    for (int track = 0; track < AnimationState::kMaxTracks; ++track) {
        const AnimationState::TrackEntry* e = figure.GetAnimationState().GetCurrent(track);
        if (e && e->loop) return true;
    }
    return false;
}

}  // namespace

// Restarts the wait, so time spent disabled does not count towards it.
void QuietPage::OnEnable() {
    _lastTouch = Time::RealtimeSinceStartup();
}

// Update does not run while disabled, so without this the frozen figures would stay frozen.
void QuietPage::OnDisable() {
    if (_quiet) Wake();
}

void QuietPage::Update() {
    const double now = Time::RealtimeSinceStartup();
    if (Touched()) {
        _lastTouch = now;
        if (_quiet) Wake();
        return;
    }
    if (_quiet) return;
    // With the last touch at 100 s and a 60 s wait, a frame at 130 s asks for another in 30 s.
    const double quietAt = _lastTouch + QuietAfterSeconds;
    if (now >= quietAt) {
        GoQuiet();
    } else {
        RequestFrameIn(quietAt - now);  // a page already at rest still goes quiet on time
    }
}

void QuietPage::GoQuiet() {
    _quiet = true;
    SceneManager& scenes = Engine::Current().Scenes();
    for (size_t s = 0; s < scenes.SceneCount(); ++s) {
        for (Entity* root : scenes.GetSceneAt(s)->GetRootObjects()) {
            for (Component* c : root->GetComponentsInChildren<Component>()) {
                if (!c->IsActiveAndEnabled()) continue;
                // A figure already frozen is not recorded, as Wake would otherwise release a
                // freeze set elsewhere.
                if (SkeletonPlayer* figure = SkeletonPlayer::Of(c);
                    figure && !figure->freeze && Loops(*figure)) {
                    figure->freeze = true;
                    _frozen.emplace_back(c);
                }
                if (auto* q = dynamic_cast<IQuietable*>(c)) {
                    q->SetQuiet(true);
                    _resting.emplace_back(c);
                }
            }
        }
    }
    QuietChanged.Invoke(true);
}

void QuietPage::Wake() {
    _quiet = false;
    for (const Ref<Component>& c : _frozen) {
        if (SkeletonPlayer* figure = SkeletonPlayer::Of(c.Get())) figure->freeze = false;
    }
    for (const Ref<Component>& c : _resting) {
        if (auto* q = dynamic_cast<IQuietable*>(c.Get())) q->SetQuiet(false);
    }
    _frozen.clear();
    _resting.clear();
    QuietChanged.Invoke(false);
}

}  // namespace tw
