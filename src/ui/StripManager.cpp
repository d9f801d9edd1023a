/*
 * Lets the user drag a row of items sideways and decides where it comes to rest. Redraw places the
 * items and connects their events, which nothing else here does. A press stops any glide, drags
 * move the strip and fill _deltaPositions, and the release turns that queue into a factor, an
 * offset and a storyboard glide. BorderCheck, on fixed steps and at releases, either hands the
 * strip to a spring or sets the slow-down for the next drags. The body is kinematic while this
 * code moves the strip and dynamic while a spring does.
 */
#include "ui/StripManager.h"

#include <cmath>
#include <limits>

#include "animation/Eases.h"
#include "animation/EasingMode.h"
#include "animation/Storyboard.h"
#include "animation/Vector3Animation.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/display/Screen.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "ui/StripItemBase.h"
#include "util/EntityExtendetMethods.h"

namespace tw {

TW_REGISTER_TYPE(StripManager) {
    type.Field("Strip", &StripManager::Strip);
    type.Field("AutoCorrectPosition", &StripManager::AutoCorrectPosition);
    type.Field("BorderControl", &StripManager::BorderControl);
    type.Field("LeftSpring", &StripManager::LeftSpring);
    type.Field("RightSpring", &StripManager::RightSpring);
    type.Field("AutoCorrectingPoint", &StripManager::AutoCorrectingPoint);
    type.Field("ScaleCoeffForDrag", &StripManager::ScaleCoeffForDrag);
    type.Field("DragFactorForOnePosition", &StripManager::DragFactorForOnePosition);
    type.Field("MinimumOneSwipeDragFactor", &StripManager::MinimumOneSwipeDragFactor);
    type.Field("MaximumOneSwipeDragFactor", &StripManager::MaximumOneSwipeDragFactor);
    type.Field("SenseCoefficient", &StripManager::SenseCoefficient);
    type.Field("AnimationTimeInSeconds", &StripManager::AnimationTimeInSeconds);
    type.Field("OneItemStep", &StripManager::OneItemStep);
    type.Field("InitScreenSize", &StripManager::InitScreenSize);
    type.Field("IsManipulationsEnabled", &StripManager::IsManipulationsEnabled);
    type.Field("AutoLayoutRightSpring", &StripManager::AutoLayoutRightSpring);
    type.Field("Items", &StripManager::Items);
    type.Field("Camera", &StripManager::Camera);
}

namespace {

// Zero counts as positive, so a drag report without sideways movement goes with the rightward
// ones.
float Sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

float Distance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vector3 WorldOf(const Component* c) {
    return c->GetEntity()->GetTransform()->GetPosition();
}

}  // namespace

void StripManager::OnCreate() {
    _body = Strip ? Strip->GetComponent<Rigidbody2D>() : nullptr;
    if (!_body)
        Log::Error("StripManager: Strip needs a Rigidbody2D; the springs cannot move it.", this);
    if (ScaleCoeffForDrag <= 0) {
        Log::Error("StripManager: ScaleCoeffForDrag must be above 0; drags are ignored.", this);
    }
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // Screen shape relative to the design shape: 1920x1080 against 1920x1200 gives 1.778 / 1.6,
    // about 1.11. _dragCoeff compares the widths alone, here 1.
    _screenCoeff = (w / h) / (InitScreenSize.x / InitScreenSize.y);
    _dragCoeff = w / InitScreenSize.x;
    const tw::Camera* camera = Camera ? Camera.Get() : Camera::Main();
    // Half the visible width in world units, for example 5 * 1.6 = 8. It stays 0 without a camera,
    // which turns the border slow-down off.
    _worldRightPosition = camera ? camera->orthographicSize * camera->GetAspect() : 0.0f;
    // The designer's position becomes the limit for Redraw, unless SetRightSpringLocalPosition has
    // already stored one. It must be read before Redraw moves the spring.
    if (!_rightSpringLocalPosition && RightSpring) {
        const Vector3 p = RightSpring->GetEntity()->GetTransform()->GetLocalPosition();
        _rightSpringLocalPosition = Vector2{p.x, p.y};
    }
    if (Strip) {
        for (StripItemBase* item : Strip->GetComponentsInChildren<StripItemBase>(true))
            AddNewItem(item);
    }
}

void StripManager::AddNewItem(StripItemBase* item) {
    if (item) Items.push_back(item);
}

void StripManager::RemoveAllItems() {
    if (Strip) EntityExtendetMethods::RemoveAllChild(Strip.Get());
    Items.clear();
    _startManipulationItem = nullptr;
}

void StripManager::SetRightSpringLocalPosition(Vector2 position) {
    _rightSpringLocalPosition = position;
}

// Skips references whose item is gone and keeps the order of Items, which the layout relies on.
// The raw pointers are for immediate use, not for keeping.
std::vector<StripItemBase*> StripManager::LiveItems() const {
    std::vector<StripItemBase*> live;
    for (const Ref<StripItemBase>& item : Items)
        if (item) live.push_back(item.Get());
    return live;
}

void StripManager::Redraw() {
    if (!Strip) return;
    const std::vector<StripItemBase*> items = LiveItems();
    float x = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // Centres are half of each neighbour's width apart: widths 2, 4 and 2 put the items at x
        // 0, 3 and 6.
        if (i > 0) x += items[i - 1]->Width() / 2 + items[i]->Width() / 2;
        Transform* t = items[i]->GetEntity()->GetTransform();
        t->SetParent(Strip->GetTransform(), false);
        t->SetLocalScale({1, 1, 1});
        t->SetLocalPosition({x, 0, 0});
    }
    for (StripItemBase* item : items) {
        // Removing first makes Redraw repeatable: a second connection would move the strip twice
        // for one drag.
        item->DragEvent.Remove(this, &StripManager::OnItemDrag);
        item->PressEvent.Remove(this, &StripManager::OnItemPress);
        item->DragEvent.Add(this, &StripManager::OnItemDrag);
        item->PressEvent.Add(this, &StripManager::OnItemPress);
    }
    if (AutoLayoutRightSpring && !items.empty() && LeftSpring && RightSpring) {
        float sum = 0;
        for (StripItemBase* item : items)
            sum += item->Width();
        const float leftX = LeftSpring->GetEntity()->GetTransform()->GetLocalPosition().x;
        // Left spring x plus the distance between the first and last centres. Widths 2, 4 and 2
        // with the left spring at -3 give 8 - 3 - 2 = 3; a stored limit of 2 would win over that.
        float rightX = sum + leftX - (items.back()->Width() + items.front()->Width()) / 2;
        if (_rightSpringLocalPosition && _rightSpringLocalPosition->x < rightX)
            rightX = _rightSpringLocalPosition->x;
        const float y = Strip->GetTransform()->GetLocalPosition().y;
        RightSpring->GetEntity()->GetTransform()->SetLocalPosition({rightX, y, 0});
    }
}

// A touch that ends this frame no longer touches: the release itself must see an
// untouched screen to hand the strip to its spring.
bool StripManager::NoTouch() {
    for (const Touch& t : Input::Touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) return false;
    return !Input::GetMouseButton(0);
}

void StripManager::OnItemDrag(Object*, const DragEventArgs& e) {
    if (!IsManipulationsEnabled || !Strip || ScaleCoeffForDrag <= 0) return;
    const float dx = e.DeltaPosition.x;
    // A change of direction discards the older movement, so the release average describes only the
    // last stroke.
    if (!_deltaPositions.empty() && Sign(_deltaPositions.front()) != Sign(dx))
        _deltaPositions.clear();
    _deltaPositions.push_back(dx);
    if (_deltaPositions.size() > QueueCapacity) _deltaPositions.pop_front();
    Transform* t = Strip->GetTransform();
    // 50 pixels at a slow-down of 0.5 and 100 pixels per unit move the strip by 0.25 units.
    t->SetLocalPosition(t->GetLocalPosition() +
                        Vector3{dx * _borderSlowCoefficient / ScaleCoeffForDrag, 0, 0});
}

void StripManager::OnItemPress(Object*, const PressEventArgs& e) {
    if (!IsManipulationsEnabled) return;
    if (e.IsDown) {
        // A dynamic body would still be pulled by a spring while the finger moves the strip.
        if (_body) _body->SetIsKinematic(true);
        _deltaPositions.clear();
        StopGlide();
        // Remembered before any drag moves the strip, so a one-item step counts from the item
        // where the gesture began.
        _startManipulationItem = NearestToSnapPoint();
        return;
    }
    // Brings the springs up to date before they are tested below; the last fixed step may have
    // seen the finger still down. With a spring on, no glide starts, as both would move the strip.
    if (BorderControl) BorderCheck();
    const bool springOn =
        (LeftSpring && LeftSpring->IsEnabled()) || (RightSpring && RightSpring->IsEnabled());
    if (springOn) return;
    StartGlide(ReleaseFactor());
    // Cleared only after StartGlide, which reads it through OneItemStepPosition.
    _startManipulationItem = nullptr;
}

// a = |average queued delta|: a step of DragFactorForOnePosition (with the average's
// sign) between the two swipe factors, nothing below the smaller, the average itself
// above the larger; times _screenCoeff.
float StripManager::ReleaseFactor() const {
    float average = 0;
    if (!_deltaPositions.empty()) {
        for (float d : _deltaPositions)
            average += d;
        average /= static_cast<float>(_deltaPositions.size());
    }
    const float a = std::fabs(average);
    float factor;
    // With the defaults and a _dragCoeff of 1, an average of -20 gives -100, 3 gives 0 and 80
    // stays 80, before the screen factor.
    if (MinimumOneSwipeDragFactor < a && a < MaximumOneSwipeDragFactor * _dragCoeff)
        factor = DragFactorForOnePosition * Sign(average);
    else if (a < MinimumOneSwipeDragFactor)
        factor = 0;
    else
        factor = average;
    return factor * _screenCoeff;
}

Storyboard* StripManager::Glide() const {
    return _animatingStoryboard.Get();
}

void StripManager::StopGlide() {
    if (Storyboard* board = _animatingStoryboard.Get()) {
        board->Stop();
        board->Children.clear();
    }
}

// Works out the target in world space, then animates the local position. A factor of -100 with the
// default sense of 0.02 asks for 2 units to the left, which the one-item step replaces or the
// snapping adjusts.
void StripManager::StartGlide(float factor) {
    if (!Strip) return;
    Transform* strip = Strip->GetTransform();
    const Vector3 offset{SenseCoefficient * factor, 0, 0};
    Vector3 target = strip->GetPosition() + offset;
    if (OneItemStep)
        target = OneItemStepPosition(offset);
    else if (AutoCorrectPosition)
        target = target + SnapCorrection(offset);

    Storyboard* board = _animatingStoryboard.Get();
    if (!board) {
        board = GetEntity()->AddComponent<Storyboard>();
        // The storyboard is kept after a stop so that later glides can reuse it.
        board->IsDestroyOnStop = false;
        _animatingStoryboard = board;
    }
    board->Stop();
    board->Children.clear();
    auto move = std::make_shared<Vector3Animation>();
    move->From = strip->GetLocalPosition();
    // The strip is a direct child of this object, so this object's space is the one the strip's
    // local position is measured in.
    move->To = GetTransform()->InverseTransformPoint(target);
    move->Duration = TimeSpan::FromSeconds(AnimationTimeInSeconds);
    move->SetEasingFunction(MakeEase<QuarticEase>(EasingMode::EaseOut));
    // The tick holds a Ref, not the raw pointer, so it does nothing once the strip's transform is
    // gone.
    Ref<Transform> t = strip;
    move->Tick.Add(this, [t](Vector3 p) {
        if (Transform* tr = t.Get()) tr->SetLocalPosition(p);
    });
    board->Children.push_back(move);
    board->Completed.Add(this, [this](Storyboard*) {
        if (_body) _body->SetIsKinematic(true);
    });
    board->Begin();
}

// Null without a snap point or live items; at equal distances the earlier item wins.
StripItemBase* StripManager::NearestToSnapPoint() const {
    if (!AutoCorrectingPoint) return nullptr;
    const Vector3 snap = AutoCorrectingPoint->GetPosition();
    StripItemBase* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (StripItemBase* item : LiveItems()) {
        const float d = Distance(WorldOf(item), snap);
        if (d < bestDistance) {
            bestDistance = d;
            best = item;
        }
    }
    return best;
}

// Extra movement that, added to the offset, brings an item onto the snap point. Only items that
// the offset carries past the point count, so the correction goes back against the movement. With
// the snap point at 0, items at 0, 3 and 6 and an offset of -4, they would land at -4, -1 and 2;
// -1 is the nearest one past, the correction is +1 and the strip moves by -3. With practically no
// offset, items on either side count.
Vector3 StripManager::SnapCorrection(Vector3 offset) const {
    if (!AutoCorrectingPoint) return {};
    const Vector3 snap = AutoCorrectingPoint->GetPosition();
    float best = std::numeric_limits<float>::max();
    bool accepted = false;
    for (StripItemBase* item : LiveItems()) {
        const Vector3 p = WorldOf(item) + offset;
        const bool ahead = offset.x <= 0 ? p.x < snap.x : p.x > snap.x;
        if (std::fabs(best) > Distance(p, snap) && (std::fabs(offset.x) <= 0.000001f || ahead)) {
            best = p.x - snap.x;
            accepted = true;
        }
    }
    return accepted ? Vector3{-best, 0, 0} : Vector3{};
}

// World position for the strip that shows the neighbour of the remembered item. Only the direction
// of the offset matters, not its size.
Vector3 StripManager::OneItemStepPosition(Vector3 offset) const {
    const std::vector<StripItemBase*> items = LiveItems();
    if (items.empty()) return Strip ? Strip->GetTransform()->GetPosition() : Vector3{};
    const Vector3 first = WorldOf(items.front());
    StripItemBase* remembered = _startManipulationItem.Get();
    StripItemBase* chosen = nullptr;
    if (!remembered) {
        chosen = NearestToSnapPoint();
    } else if (std::fabs(offset.x) < 0.000001f) {
        chosen = remembered;
    } else {
        const float rx = WorldOf(remembered).x;
        float bestGap = std::numeric_limits<float>::max();
        for (StripItemBase* item : items) {
            if (item == remembered) continue;
            const float x = WorldOf(item).x;
            // Moving the strip left brings in the item on the right, and the reverse. From an item
            // at 0 with others at 3 and 6, a leftward offset picks 3.
            const bool side = offset.x < 0 ? x > rx : x < rx;
            if (side && std::fabs(x - rx) < bestGap) {
                bestGap = std::fabs(x - rx);
                chosen = item;
            }
        }
        // At the end of the strip there is no neighbour on that side, so it settles on the item
        // nearest the snap point.
        if (!chosen) chosen = NearestToSnapPoint();
    }
    if (!chosen) return Strip->GetTransform()->GetPosition();
    // The strip's origin is its first item, so this puts `chosen` at world x 0.
    const Vector3 c = WorldOf(chosen);
    return {first.x - c.x, Strip->GetTransform()->GetPosition().y,
            Strip->GetTransform()->GetPosition().z};
}

void StripManager::FixedUpdate() {
    if (Items.empty()) return;
    // Reset each step, so the slow-down ends as soon as the strip is back within its borders or
    // BorderControl is switched off.
    _borderSlowCoefficient = 1;
    if (BorderControl) BorderCheck();
}

void StripManager::EnableSpring(SpringJoint2D* spring, StripItemBase* item) {
    const Vector3 local = item->GetEntity()->GetTransform()->GetLocalPosition();
    // The joint's connected body is the strip, so the anchor is the end item's place within it:
    // the spring pulls that item, not the strip's origin, to its rest position.
    spring->connectedAnchor = {local.x, local.y};
    spring->SetEnabled(true);
    ReleasePhysics();
}

void StripManager::BorderCheck() {
    // Every fixed step while the map shows: the end items are found without a list.
    StripItemBase* front = nullptr;
    StripItemBase* back = nullptr;
    for (const Ref<StripItemBase>& item : Items) {
        if (!item) continue;
        // The first and last live items serve as the left and right ends, which holds while Items
        // runs from left to right as Redraw lays it out.
        if (!front) front = item.Get();
        back = item.Get();
    }
    if (!front || !LeftSpring || !RightSpring) return;
    const float firstX = WorldOf(front).x;
    const float lastX = WorldOf(back).x;
    // The first item to the right of its rest position means the strip was pulled too far right.
    // While a finger is down this fails, the spring goes off and the slow-down below applies
    // instead.
    if (firstX > WorldOf(LeftSpring.Get()).x && NoTouch()) {
        EnableSpring(LeftSpring.Get(), front);
        return;
    }
    LeftSpring->SetEnabled(false);
    if (lastX < WorldOf(RightSpring.Get()).x && NoTouch()) {
        EnableSpring(RightSpring.Get(), back);
        return;
    }
    RightSpring->SetEnabled(false);
    if (_worldRightPosition <= 0) return;
    // Full speed with the end item at the centre, less towards the screen edge: with a half width
    // of 8, a first item at 2 gives 0.75 and at 6 gives 0.25. The last item mirrors this on the
    // left.
    if (firstX > 0)
        _borderSlowCoefficient = std::fabs(firstX - _worldRightPosition) / _worldRightPosition;
    if (lastX < 0)
        _borderSlowCoefficient = std::fabs(lastX + _worldRightPosition) / _worldRightPosition;
}

void StripManager::ReleasePhysics() {
    if (!NoTouch()) return;
    // A joint cannot pull a kinematic body. The glide has to stop as well, or its ticks would keep
    // overwriting the position the spring produces.
    if (_body) _body->SetIsKinematic(false);
    StopGlide();
}

}  // namespace tw
