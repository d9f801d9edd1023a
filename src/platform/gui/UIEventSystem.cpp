/*
 * Turns the frame's touches and mouse state into events on UI objects. Process takes one snapshot
 * of the raycast targets, in drawing order, at the first raycast of the pass; pointers are tested
 * against it from the top down, and the hit feeds Hover, Press, DragStep and Release. A pointer's
 * state stays in one PointerEventData in a map, from frame to frame, so a press, its drag and its
 * click find the same objects. Handlers are called through Execute, which contains their
 * exceptions and copes with objects that change meanwhile. Target lists and ended touch records
 * are kept as spares for reuse.
 */
#include "platform/gui/UIEventSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>

#include "platform/core/Log.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Input.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/RaycastTarget.h"
#include "platform/gui/UIGraphic.h"
#include "platform/gui/UISelectable.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace tw {

UIEventSystem* UIEventSystem::current_ = nullptr;

namespace {

// Measured from one click's release to the next; a gap of exactly this length starts a new count.
constexpr double kMultiClickSeconds = 0.3;

// Runs during static initialisation for its side effects; the bool only gives the lambda something
// to initialise. The hook looks the module up at each call and does nothing for an engine without
// one.
const bool registered = [] {
    Engine::RegisterModuleFactory([](Engine& e) -> std::unique_ptr<EngineModule> {
        return std::make_unique<UIEventSystem>(e);
    });
    DisplayModule::RegisterInputHook([](Engine& e) {
        if (UIEventSystem* s = e.FindModule<UIEventSystem>()) s->Process();
    });
    return true;
}();

// Handler interfaces are not derived from Component, so a dynamic cast across the object is what
// finds them.
template <class H>
bool HasHandler(const Entity* e) {
    const size_t n = e->ComponentCount();
    for (size_t i = 1; i < n; ++i) {
        Component* c = e->GetComponentAt(i);
        if (c && c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return true;
    }
    return false;
}

// The first object from `start` up that handles H.
template <class H>
Entity* FindHandler(Entity* start) {
    // An object whose handlers are all disabled is passed over, so an ancestor gets the event
    // instead. A null start, when nothing was hit, gives null.
    for (Entity* e = start; e; e = e->GetParent()) {
        if (e->ActiveInHierarchy() && HasHandler<H>(e)) return e;
    }
    return nullptr;
}

// Any one of the three drag interfaces is enough: an object that handles only the end of a drag
// still becomes the drag's target and stops the walk.
Entity* FindDragTarget(Entity* start) {
    for (Entity* e = start; e; e = e->GetParent()) {
        if (!e->ActiveInHierarchy()) continue;
        if (HasHandler<IDragHandler>(e) || HasHandler<IBeginDragHandler>(e) ||
            HasHandler<IEndDragHandler>(e))
            return e;
    }
    return nullptr;
}

// Runs `call` on every enabled H of `e`; handlers may change the object while it runs.
template <class H, class F>
void Execute(Entity* e, const char* what, F&& call) {
    if (!e || e->IsDead() || !e->ActiveInHierarchy()) return;
    // The handlers are gathered first because a call may add or remove components and upset the
    // indices. Enabled state is asked just before each call, so a handler disabled by an earlier
    // one is skipped and one enabled by it still runs; a component added meanwhile is not called
    // for this event.
    std::vector<Ref<Component>> handlers;
    const size_t n = e->ComponentCount();
    for (size_t i = 1; i < n; ++i) {
        Component* c = e->GetComponentAt(i);
        if (c && dynamic_cast<H*>(c)) handlers.emplace_back(c);
    }
    for (const Ref<Component>& r : handlers) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // A throwing handler is logged and the next one still runs. Callers rely on this: Press,
        // Release and SetSelected have state to finish after their calls.
        try {
            call(*dynamic_cast<H*>(c));
        } catch (const std::exception& ex) {
            Log::Error(std::string(what) + " of " + c->GetType().Name() + " failed: " + ex.what(),
                       c);
        } catch (...) {
            Log::Error(std::string(what) + " of " + c->GetType().Name() + " failed", c);
        }
    }
}

// One enabled filter that refuses the point, on the object or anywhere above it, is enough to
// reject the hit. The walk reads the live hierarchy, not the snapshot.
bool PassesFilters(Entity* e, Vector2 p) {
    for (; e; e = e->GetParent()) {
        const size_t n = e->ComponentCount();
        for (size_t i = 1; i < n; ++i) {
            Component* c = e->GetComponentAt(i);
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (auto* f = dynamic_cast<ICanvasRaycastFilter*>(c)) {
                if (!f->IsRaycastLocationValid(p)) return false;
            }
        }
    }
    return true;
}

}  // namespace

UIEventSystem::UIEventSystem(Engine& engine) : engine_(engine) {
    // The static pointer is taken here and given back in the destructor, so the old system must be
    // gone before another is made.
    assert(!current_ && "one event system per engine, one engine at a time");
    current_ = this;
}

UIEventSystem::~UIEventSystem() {
    if (current_ == this) current_ = nullptr;
}

// ---- raycasts ----

void UIEventSystem::ClearCanvases() {
    // The target lists keep their capacity for the next frame.
    for (CanvasTargets& ct : canvases_) {
        ct.targets.clear();
        spareTargets_.push_back(std::move(ct.targets));
    }
    canvases_.clear();
}

// Rebuilds the snapshot. Roots start in no canvas (-1), not blocked and with the identity matrix;
// CollectFrom hands its own versions of these down the tree.
void UIEventSystem::Collect() {
    ClearCanvases();
    sequence_ = 0;
    SceneManager& scenes = engine_.Scenes();
    for (size_t i = 0; i < scenes.SceneCount(); ++i) {
        const Scene* scene = scenes.GetSceneAt(i);
        for (size_t r = 0; r < scene->RootCount(); ++r) {
            if (Entity* root = scene->GetRootAt(r))
                CollectFrom(root, -1, false, Matrix4x4::Identity());
        }
    }
    // By order, then collection order: a stable sort without its temporary buffer.
    std::sort(canvases_.begin(), canvases_.end(),
              [](const CanvasTargets& a, const CanvasTargets& b) {
                  // The sequence settles ties: of two canvases with sortingOrder 0, the one found
                  // later sorts later, and HitAll, reading from the back, tests it first.
                  return a.canvas->sortingOrder != b.canvas->sortingOrder
                             ? a.canvas->sortingOrder < b.canvas->sortingOrder
                             : a.sequence < b.sequence;
              });
}

IRaycastTarget* UIEventSystem::TargetOf(Component* c) {
    const TypeInfo* type = &c->GetType();
    // The toolkit's own graphics without a cast; for other types, whether they are
    // targets at all is remembered per type (most components are not).
    if (type->IsA(UIGraphic::StaticType())) return static_cast<UIGraphic*>(c);
    // Whether the cast succeeds depends on the class alone, so the first component of a type
    // answers for the rest. A positive answer still needs the cast below, as the pointer belongs
    // to the object.
    auto it = targetTypes_.find(type);
    if (it == targetTypes_.end()) {
        it = targetTypes_.emplace(type, dynamic_cast<IRaycastTarget*>(c) != nullptr).first;
    }
    return it->second ? dynamic_cast<IRaycastTarget*>(c) : nullptr;
}

// Goes parent first, then children in order, so later entries in a list lie on top of earlier
// ones. The canvas index and the blocked flag are passed by value: what an object changes reaches
// its own subtree and not its siblings.
void UIEventSystem::CollectFrom(Entity* e, int canvasIndex, bool blocked,
                                const Matrix4x4& parentWorld) {
    if (!e->ActiveInHierarchy()) return;
    // World matrices top-down: each object's costs one local matrix.
    const Matrix4x4 world = parentWorld * e->GetTransform()->LocalMatrix();
    const size_t n = e->ComponentCount();
    for (size_t i = 1; i < n; ++i) {
        Component* c = e->GetComponentAt(i);
        if (!c || !c->IsActiveAndEnabled()) continue;
        const TypeInfo* type = &c->GetType();
        // As the display does: a canvas starts a list unless it lies inside another.
        if (canvasIndex < 0 && type == &Canvas::StaticType()) {
            canvases_.push_back({static_cast<Canvas*>(c), sequence_++, {}});
            if (!spareTargets_.empty()) {
                canvases_.back().targets = std::move(spareTargets_.back());
                spareTargets_.pop_back();
            }
            // An index, not a pointer: deeper calls may start further lists, and the vector may
            // then move its elements.
            canvasIndex = static_cast<int>(canvases_.size()) - 1;
        } else if (type == &CanvasGroup::StaticType()) {
            const auto* g = static_cast<const CanvasGroup*>(c);
            // `blocked` means that raycasts pass through, so the subtree's targets are left out.
            // Under a group with blocksRaycasts off it is true; a child group with blocksRaycasts
            // on leaves it true, unless ignoreParentGroups is set, which makes it false again.
            blocked = g->ignoreParentGroups ? !g->blocksRaycasts : blocked || !g->blocksRaycasts;
        }
    }
    // A second loop, so that a canvas or group counts for the object's own graphics even when it
    // comes after them in component order.
    if (canvasIndex >= 0 && !blocked) {
        auto& list = canvases_[static_cast<size_t>(canvasIndex)].targets;
        for (size_t i = 1; i < n; ++i) {
            Component* c = e->GetComponentAt(i);
            if (!c || !c->IsActiveAndEnabled()) continue;
            IRaycastTarget* t = TargetOf(c);
            if (!t) continue;
            Candidate k{t, c, e, false, {}};
            if (const RectTransform* rect = e->GetRectTransform();
                rect && c->GetType().IsA(UIGraphic::StaticType())) {
                const Rect r = rect->GetRect();
                // The corners go round the rectangle, since InQuad takes consecutive ones as
                // edges. Targets that are not a UIGraphic get no quad and go straight to their
                // HitTest, as nothing here says that the rectangle bounds them.
                const Vector3 p[4] = {world.MultiplyPoint({r.XMin(), r.YMin(), 0}),
                                      world.MultiplyPoint({r.XMin(), r.YMax(), 0}),
                                      world.MultiplyPoint({r.XMax(), r.YMax(), 0}),
                                      world.MultiplyPoint({r.XMax(), r.YMin(), 0})};
                for (int q = 0; q < 4; ++q)
                    k.quad[q] = {p[q].x, p[q].y};
                k.bounded = true;
            }
            list.push_back(k);
        }
    }
    for (size_t i = 0; i < e->ChildCount(); ++i)
        CollectFrom(e->GetChild(i), canvasIndex, blocked, world);
}

namespace {

// Inside (edges included) the convex quad of a rectangle's screen corners; false for a
// quad of no area (the exact test decides those).
bool InQuad(const Vector2 q[4], Vector2 p, bool& degenerate) {
    // The point is inside when it lies on the same side of all four edges. The first clear edge
    // sets the side, so a mirrored quad works too. For corners (0,0), (0,2), (2,2), (2,0), the
    // point (1,1) gives -2 on each edge; (3,1) gives -6 on the first and +2 on the third, so it is
    // outside.
    float sign = 0;
    degenerate = false;
    // The cross product of the diagonals, twice the signed area: 8 for a square of side 2, and 0
    // when an axis is scaled to nothing.
    const float area =
        (q[2].x - q[0].x) * (q[1].y - q[3].y) - (q[2].y - q[0].y) * (q[1].x - q[3].x);
    if (std::abs(area) < 1e-6f) {
        degenerate = true;
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = q[i], b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A little slack: the exact test has the last word on the edges.
        if (std::abs(cross) <= 1e-3f) continue;
        if (sign == 0) sign = cross;
        if ((cross > 0) != (sign > 0)) return false;
    }
    return true;
}

}  // namespace

// Reads canvases and targets from the back, so the first accepted hit is the topmost. With `top`
// set it stops there and leaves `top` unchanged when nothing is hit; otherwise `all` must be given
// and receives the hits topmost first.
void UIEventSystem::HitAll(Vector2 point, std::vector<RaycastResult>* all, RaycastResult* top) {
    for (size_t ci = canvases_.size(); ci-- > 0;) {
        const CanvasTargets& ct = canvases_[ci];
        if (ct.canvas->IsDead() || !ct.canvas->IsActiveAndEnabled()) continue;
        for (size_t ti = ct.targets.size(); ti-- > 0;) {
            const Candidate& k = ct.targets[ti];
            // Handlers that ran since the snapshot may have destroyed or disabled things, so the
            // state is asked again.
            if (k.component->IsDead() || !k.component->IsActiveAndEnabled() ||
                !k.target->IsRaycastTarget())
                continue;
            bool degenerate = false;
            // The quad is a cheap way to reject most misses before the exact test and the walk
            // through the filters.
            if (k.bounded && !InQuad(k.quad, point, degenerate) && !degenerate) continue;
            if (!k.target->HitTest(point) || !PassesFilters(k.entity, point)) continue;
            RaycastResult r{k.entity, k.component, ct.canvas, point};
            if (top) {
                *top = std::move(r);
                return;
            }
            all->push_back(std::move(r));
        }
    }
}

RaycastResult UIEventSystem::Raycast(Vector2 screenPoint) {
    // A fresh look at the UI; the frame's snapshot is left alone.
    std::vector<CanvasTargets> snapshot;
    // Collect empties canvases_, so the frame's lists are moved aside first and swapped back
    // afterwards. A handler can therefore call this in the middle of Process without disturbing
    // the pointers still to come.
    std::swap(snapshot, canvases_);
    Collect();
    RaycastResult top;
    HitAll(screenPoint, nullptr, &top);
    std::swap(snapshot, canvases_);
    return top;
}

std::vector<RaycastResult> UIEventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<CanvasTargets> snapshot;
    std::swap(snapshot, canvases_);
    Collect();
    std::vector<RaycastResult> all;
    HitAll(screenPoint, &all, nullptr);
    std::swap(snapshot, canvases_);
    return all;
}

RaycastResult UIEventSystem::CurrentRaycast(Vector2 point) {
    // The first raycast of a pass pays for the collecting and the later ones share it. Objects
    // that a handler creates after that cannot be hit until the next snapshot.
    if (!collected_) {
        Collect();
        collected_ = true;
    }
    RaycastResult top;
    HitAll(point, nullptr, &top);
    return top;
}

// ---- pointers ----

const PointerEventData* UIEventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Map nodes do not move, so the result survives other pointers being added, but a touch's
    // record is taken out when the touch ends and may be reset for another finger.
    return it == pointers_.end() ? nullptr : &it->second;
}

bool UIEventSystem::IsPointerOverUI(int pointerId) const {
    const PointerEventData* d = GetPointer(pointerId);
    return d && d->pointerCurrentRaycast.IsValid();
}

PointerEventData& UIEventSystem::Pointer(int id, PointerButton button) {
    auto it = pointers_.find(id);
    if (it != pointers_.end()) return it->second;
    if (sparePointers_.empty()) {
        it = pointers_.try_emplace(id).first;
    } else {
        // Reuses a whole map node, so a new touch need not allocate one. The record returns to its
        // defaults, except that the storage of `hovered` is carried over the reset; the key may be
        // changed because the node is outside the map.
        auto node = std::move(sparePointers_.back());
        sparePointers_.pop_back();
        std::vector<Ref<Entity>> hovered = std::move(node.mapped().hovered);
        hovered.clear();
        node.mapped() = PointerEventData{};
        node.mapped().hovered = std::move(hovered);
        node.key() = id;
        it = pointers_.insert(std::move(node)).position;
    }
    it->second.pointerId = id;
    it->second.button = button;
    return it->second;
}

std::map<int, PointerEventData>::iterator UIEventSystem::DropPointer(
    std::map<int, PointerEventData>::iterator it) {
    // The successor is taken first, as an extracted element no longer leads to its neighbours.
    auto next = std::next(it);
    sparePointers_.push_back(pointers_.extract(it));
    return next;
}

void UIEventSystem::SetSelected(Entity* entity) {
    // A nested change would be overwritten when the outer call goes on to store its own entity, so
    // it is refused.
    if (selecting_) {
        Log::Warning(
            "UIEventSystem: selection changed from inside a select or deselect handler; ignored");
        return;
    }
    if (entity == selected_.Get()) return;
    NotifyScope scope;
    selecting_ = true;
    Entity* old = selected_.Get();
    if (old)
        Execute<IDeselectHandler>(old, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect still sees the old object as selected, and OnSelect already sees the new one. A
    // null entity just deselects.
    selected_ = entity;
    if (entity)
        Execute<ISelectHandler>(entity, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

void UIEventSystem::Process() {
    // Comes first so that the raycasts below see the canvases at this frame's scale; it runs even
    // while pointer events are switched off.
    CanvasScaler::RefreshChanged();
    if (!sendPointerEvents) return;
    collected_ = false;
    ProcessTouches();
    ProcessMouse();
    collected_ = false;
    // Drops the snapshot, so that it does not carry UI objects over into the next frame.
    ClearCanvases();
}

void UIEventSystem::ProcessTouches() {
    // A copy, since handlers run meanwhile; kept in a member for its capacity.
    touches_ = Input::Touches();
    for (const Touch& t : touches_) {
        PointerEventData& d = Pointer(t.fingerId, PointerButton::Left);
        d.position = t.position;
        d.delta = t.deltaPosition;
        d.pointerCurrentRaycast = CurrentRaycast(t.position);
        Entity* hit = d.pointerCurrentRaycast.entity.Get();
        switch (t.phase) {
            case TouchPhase::Began:
                // A new touch has no earlier position to have moved from. Hover comes before
                // Press, so an object is entered before it gets the down.
                d.delta = {};
                Hover(d, hit);
                Press(d);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Hover(d, hit);
                DragStep(d);
                break;
            case TouchPhase::Ended:
                // The last movement is delivered as a drag before the up. Hovering over nothing
                // afterwards sends the exits, since a lifted finger points nowhere.
                DragStep(d);
                Release(d, false);
                Hover(d, nullptr);
                if (auto it = pointers_.find(t.fingerId); it != pointers_.end()) DropPointer(it);
                break;
            case TouchPhase::Cancelled:
                // No last drag step and no click, but the up, the end of a drag and the exits
                // still go out, so handlers can undo their pressed state.
                Release(d, true);
                Hover(d, nullptr);
                if (auto it = pointers_.find(t.fingerId); it != pointers_.end()) DropPointer(it);
                break;
        }
    }
    // Touches that vanished without an end (should not happen; never leave one pressed).
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // Negative ids are the mouse buttons, which have no touch to match and are left alone.
        const int id = it->first;
        const bool live = id < 0 || std::any_of(touches_.begin(), touches_.end(),
                                                [id](const Touch& t) { return t.fingerId == id; });
        if (live) {
            ++it;
            continue;
        }
        Release(it->second, true);
        Hover(it->second, nullptr);
        it = DropPointer(it);
    }
}

void UIEventSystem::ProcessMouse() {
    const Vector3 m = Input::MousePosition();
    const Vector2 position{m.x, m.y};
    bool any = false;
    for (int b = 0; b < 3; ++b)
        any = any || Input::GetMouseButton(b) || Input::GetMouseButtonUp(b);
    if (!mouseSeen_) {
        // Until the mouse moves or a button is used it creates no pointers and hovers nothing. The
        // first time, lastMouse_ is set to the present position, so the first delta is zero.
        if (!any && position == lastMouse_) return;
        mouseSeen_ = true;
        lastMouse_ = position;
    }
    const Vector2 delta = position - lastMouse_;
    lastMouse_ = position;
    const RaycastResult hit = CurrentRaycast(position);
    PointerEventData* data[3];
    for (int b = 0; b < 3; ++b) {
        // One record per button (-1, -2, -3) with a shared raycast. The addresses stay good while
        // the others are created, as map nodes do not move.
        data[b] = &Pointer(-1 - b, static_cast<PointerButton>(b));
        data[b]->position = position;
        data[b]->delta = delta;
        data[b]->pointerCurrentRaycast = hit;
    }
    // Only the left button's record hovers; with all three, an object would be entered three
    // times.
    Hover(*data[0], hit.entity.Get());
    for (int b = 0; b < 3; ++b) {
        PointerEventData& d = *data[b];
        // A button pressed and let go within one frame gets its down now and its up in the next
        // frame, where it is found pressed but no longer held.
        if (Input::GetMouseButtonDown(b)) {
            Press(d);
        } else if (d.pressed) {
            DragStep(d);
            if (!Input::GetMouseButton(b)) Release(d, false);
        }
    }
}

void UIEventSystem::Hover(PointerEventData& d, Entity* hit) {
    // A null hit returns early only when nothing is hovered: if the entered object was destroyed,
    // pointerEnter also reads as null while its ancestors still wait for their exit.
    if (hit == d.pointerEnter.Get() && (hit != nullptr || d.hovered.empty())) return;
    std::vector<Ref<Entity>> chain;
    for (Entity* e = hit; e; e = e->GetParent())
        chain.emplace_back(e);
    auto inChain = [&chain](const Entity* e) {
        return std::any_of(chain.begin(), chain.end(),
                           [e](const Ref<Entity>& r) { return r.Get() == e; });
    };
    const std::vector<Ref<Entity>> old = d.hovered;
    const Entity* common = nullptr;
    size_t exits = old.size();
    // Finds the nearest object common to both chains; it and those above it stay entered. From C
    // (in B, in A) to D (in A), the old chain is C, B, A and the new one D, A: C and B get the
    // exit, D the enter.
    for (size_t i = 0; i < old.size(); ++i) {
        const Entity* o = old[i].Get();
        if (o && inChain(o)) {
            common = o;
            exits = i;
            break;
        }
    }
    // Stored before the calls, so handlers see the new state; the loops walk local copies that
    // handlers cannot alter.
    d.pointerEnter = hit;
    d.hovered = chain;
    for (size_t i = 0; i < exits; ++i) {
        Execute<IPointerExitHandler>(old[i].Get(), "OnPointerExit",
                                     [&d](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    for (const Ref<Entity>& r : chain) {
        if (r.Get() == common) break;
        Execute<IPointerEnterHandler>(r.Get(), "OnPointerEnter",
                                      [&d](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

void UIEventSystem::Press(PointerEventData& d) {
    d.pressed = true;
    d.eligibleForClick = true;
    d.dragging = false;
    // Set again for each press, since a potential-drag handler may have cleared it in the last
    // one.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pressTime = Time::RealtimeSinceStartup();
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    Entity* hit = d.pointerCurrentRaycast.entity.Get();
    d.rawPointerPress = hit;
    // A press elsewhere ends the selection; controls select themselves on their down.
    if (d.button == PointerButton::Left && FindHandler<ISelectHandler>(hit) != selected_.Get())
        SetSelected(nullptr);
    // Down, click and drag are looked up separately and before any handler runs. For a button in a
    // scrolling list, the button gets the down and may get the click, while the list gets the
    // drag. With no down handler, the click object stands in as the pressed one and can receive
    // the up.
    Entity* down = FindHandler<IPointerDownHandler>(hit);
    Entity* click = FindHandler<IPointerClickHandler>(hit);
    d.pointerPress = down ? down : click;
    d.pointerClick = click;
    d.pointerDrag = FindDragTarget(hit);
    if (down) {
        Execute<IPointerDownHandler>(down, "OnPointerDown",
                                     [&d](IPointerDownHandler& h) { h.OnPointerDown(d); });
    }
    if (Entity* drag = d.pointerDrag.Get()) {
        Execute<IInitializePotentialDragHandler>(
            drag, "OnInitializePotentialDrag",
            [&d](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
}

void UIEventSystem::DragStep(PointerEventData& d) {
    if (!d.pressed) return;
    Entity* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        const Vector2 moved = d.position - d.pressPosition;
        // Measured in a straight line from the press, not along the path: with a threshold of 10,
        // an offset of (6, 8) is exactly 10 and begins the drag. Without the threshold it begins
        // at the next step, even if the pointer is still.
        if (d.useDragThreshold && moved.Magnitude() < dragThreshold) return;
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, "OnBeginDrag",
                                   [&d](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // Another object takes the pointer over: the pressed one is let go.
        Entity* press = d.pointerPress.Get();
        // When the pressed object is itself the drag's target it keeps the press, and a click may
        // still follow.
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, "OnPointerUp",
                                       [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
    }
    if (d.IsPointerMoving()) {
        // Read again, because a begin-drag handler may have destroyed the object.
        if (Entity* target = d.pointerDrag.Get())
            Execute<IDragHandler>(target, "OnDrag", [&d](IDragHandler& h) { h.OnDrag(d); });
    }
}

void UIEventSystem::Release(PointerEventData& d, bool cancelled) {
    if (!d.pressed) return;
    // Cleared first, so handlers see the pointer as up and a repeated release does nothing.
    // `dragging` stays set until the end, so up and click handlers can tell that a drag took
    // place.
    d.pressed = false;
    if (Entity* press = d.pointerPress.Get())
        Execute<IPointerUpHandler>(press, "OnPointerUp",
                                   [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Searched again from where the pointer is now. Sliding off a button before letting go gives
    // no click, but moving between two children of the same button does, as both lead to the same
    // handler.
    Entity* click = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.entity.Get());
    if (!cancelled && d.eligibleForClick && click && click == d.pointerClick.Get()) {
        // Kept apart from the pointer record, which for a touch is gone between two taps.
        ClickMemory& memory = clicks_[d.pointerId];
        const double now = Time::RealtimeSinceStartup();
        // Releases on one object at 1.00, 1.25 and 1.60 s count 1, 2 and 1: the second gap is 0.35
        // s, too long.
        const bool again = memory.object.Get() == click && now - memory.time < kMultiClickSeconds;
        memory.count = again ? memory.count + 1 : 1;
        memory.time = now;
        memory.object = click;
        d.clickCount = memory.count;
        d.clickTime = now;
        Execute<IPointerClickHandler>(click, "OnPointerClick",
                                      [&d](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging) {
        if (Entity* drag = d.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, "OnEndDrag",
                                     [&d](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    // The mouse records live on, so the targets are dropped here to keep a later step from
    // reaching objects of this press.
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerClick = nullptr;
    d.pointerDrag = nullptr;
}

}  // namespace tw
