#pragma once
// A horizontal strip of items (StripItemBase) that the user drags sideways. While the
// finger is down the strip follows it; on release it glides (0.4 s, quartic ease-out)
// one position on or to where an item sits on AutoCorrectingPoint; pulled past an end
// it is let go to the 2D physics, where LeftSpring or RightSpring pulls it back.
//
// Scene set-up (designer-made): the manager's object holds Strip as a direct child with
// a Rigidbody2D (kinematic, gravity scale 0, rotation frozen: only the springs move it)
// and the items as its children; LeftSpring and RightSpring are SpringJoint2Ds on
// objects at the strip's left and right rest positions, connected to that body,
// disabled. Units: the strip moves in world units; drags come in screen pixels and are
// divided by ScaleCoeffForDrag (pixels per world unit; must be above 0).
//
// Every fixed step (and at a release) the border check enables the spring of an end that
// has been pulled past its rest position while nothing touches the screen, and damps
// dragging past an end (the further, the slower).

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Entity.h"

namespace tw {

class Camera;
class Rigidbody2D;
class SpringJoint2D;
class Storyboard;
class Transform;
class StripItemBase;
struct DragEventArgs;
struct PressEventArgs;

class StripManager : public Component {
    TW_OBJECT(StripManager, Component)
public:
    static constexpr int QueueCapacity = 50;

    StripManager() = default;

    // Designer-set.
    Ref<Entity> Strip;
    bool AutoCorrectPosition = true;
    bool BorderControl = true;
    Ref<SpringJoint2D> LeftSpring;
    Ref<SpringJoint2D> RightSpring;
    Ref<Transform> AutoCorrectingPoint;
    float ScaleCoeffForDrag = 100;
    float DragFactorForOnePosition = 100;
    float MinimumOneSwipeDragFactor = 5;
    float MaximumOneSwipeDragFactor = 60;
    float SenseCoefficient = 0.02f;
    float AnimationTimeInSeconds = 0.4f;
    bool OneItemStep = false;
    Vector2 InitScreenSize{1920, 1200};
    bool IsManipulationsEnabled = true;
    bool AutoLayoutRightSpring = false;
    std::vector<Ref<StripItemBase>> Items;
    Ref<tw::Camera> Camera;  // the main camera when unset

    void AddNewItem(StripItemBase* item);
    // Destroys every child of Strip; Items is emptied too, so a Redraw after it does not
    // lay out destroyed items.
    void RemoveAllItems();
    // The right spring's largest local position (see Redraw).
    void SetRightSpringLocalPosition(Vector2 position);
    // Items edge to edge from the strip's origin, their events connected once each; with
    // AutoLayoutRightSpring the right spring goes where the last item rests when the
    // first one is at the left spring, or to the stored largest position if that is less.
    void Redraw();

    // Run-time state, for tests and tools.
    float ScreenCoeff() const { return _screenCoeff; }
    float DragCoeff() const { return _dragCoeff; }
    float BorderSlowCoefficient() const { return _borderSlowCoefficient; }
    Storyboard* Glide() const;
    // The release factor the queued drags give now (see the header of the .cpp).
    float ReleaseFactor() const;

protected:
    void OnCreate() override;
    void FixedUpdate() override;

private:
    void OnItemDrag(Object* sender, const DragEventArgs& e);
    void OnItemPress(Object* sender, const PressEventArgs& e);
    void BorderCheck();
    void ReleasePhysics();
    void StartGlide(float factor);
    void StopGlide();
    Vector3 SnapCorrection(Vector3 offset) const;
    Vector3 OneItemStepPosition(Vector3 offset) const;
    StripItemBase* NearestToSnapPoint() const;
    std::vector<StripItemBase*> LiveItems() const;
    static bool NoTouch();
    void EnableSpring(SpringJoint2D* spring, StripItemBase* item);

    float _screenCoeff = 1;
    float _dragCoeff = 1;
    Ref<StripItemBase> _startManipulationItem;
    float _worldRightPosition = 0;
    std::optional<Vector2> _rightSpringLocalPosition;
    Ref<Storyboard> _animatingStoryboard;
    Ref<Rigidbody2D> _body;
    std::deque<float> _deltaPositions;
    float _borderSlowCoefficient = 1;
};

}  // namespace tw
