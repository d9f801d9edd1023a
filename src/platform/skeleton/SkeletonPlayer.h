#pragma once
// What both skeleton components share (SkeletonAnimation in the world, SkeletonGraphic
// on a canvas): the figure's data, its pose, its animation state and the playback
// settings. Code that works with either kind takes a SkeletonPlayer
// (SkeletonPlayer::Of(component)).
//
// Each frame, unless frozen: Update advances the animation state by the scaled frame
// time x `timeScale` and raises its events; LateUpdate poses the skeleton. Drawing
// happens in the render phase with the pose of that frame.
//
// The skeleton is built from `skeletonData` when the component is created, or on first
// use after `skeletonData` changes; building starts `startingAnimation` (if set) on
// track 0 with `startingLoop`.

#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

namespace tw {

class Component;
class DrawList;
class Entity;
class Object;
template <class C>
class TypeBuilder;

class SkeletonPlayer {
public:
    SkeletonPlayer();
    virtual ~SkeletonPlayer() = default;
    SkeletonPlayer(const SkeletonPlayer&) = delete;
    SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;

    // Designer-set.
    Ref<SkeletonData> skeletonData;
    std::string startingAnimation;
    // The loop flag of the starting animation, and of animations started through
    // SetAnimationName.
    bool startingLoop = false;
    // Multiplies the scaled frame time; 0 holds the animations where they are (the
    // pose is still applied), negative values count as 0.
    float timeScale = 1;
    // While set, nothing advances and the pose is not touched (it is still drawn).
    bool freeze = false;
    // Multiplies every slot's colour; its alpha is the figure's alpha.
    Color color = Color::White();

    // The pose and the animation state (built on first use).
    Skeleton& GetSkeleton();
    AnimationState& GetAnimationState();
    bool HasSkeleton();

    // The name of the animation current on track 0, empty when none.
    std::string GetAnimationName();
    // Starts `name` on track 0 with `startingLoop`, unless it is the current one there
    // (then nothing happens, the running animation is not restarted). Empty clears
    // track 0.
    void SetAnimationName(const std::string& name);

    float GetAlpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    // Bones and slots back to the setup pose, at once. Tracks keep playing and pose
    // what they key again at the next LateUpdate.
    void SetToSetupPose();

    // Builds the skeleton again from `skeletonData`, tracks cleared, starting animation
    // started.
    void Rebuild();

    // The player of a skeleton component, or none.
    static SkeletonPlayer* Of(Component* component);
    // The first skeleton component of `entity`, or none.
    static SkeletonPlayer* FindOn(const Entity* entity);

    // Registers the designer-set fields above on a skeleton component type C.
    template <class C>
    static void RegisterFields(TypeBuilder<C>& type);

protected:
    // The component, for log lines.
    virtual const Object* PlayerOwner() const = 0;
    void AdvancePlayer(float frameDelta);
    void ApplyPlayer();
    // Computes the bones' placements and adds one quad per shown attachment, in slot
    // order. `figureToScreen` maps the figure's space to screen pixels. Returns the
    // number of quads added.
    int DrawSlots(DrawList& list, const Matrix4x4& figureToScreen, Color tint, Vector2 screen);
    // The box around every shown attachment, mapped by `figureToWorld`; false when
    // nothing is shown.
    bool SlotBounds(const Matrix4x4& figureToWorld, Vector3& min, Vector3& max);
    // Builds when `skeletonData` changed since the last build; false when there is no
    // usable skeleton.
    bool EnsureBuilt();

private:
    Skeleton skeleton_;
    AnimationState state_;
    Ref<SkeletonData> built_;
    bool everBuilt_ = false;
};

template <class C>
void SkeletonPlayer::RegisterFields(TypeBuilder<C>& type) {
    type.Field("skeletonData", static_cast<Ref<SkeletonData> C::*>(&SkeletonPlayer::skeletonData));
    type.Field("startingAnimation",
               static_cast<std::string C::*>(&SkeletonPlayer::startingAnimation));
    type.Field("startingLoop", static_cast<bool C::*>(&SkeletonPlayer::startingLoop));
    type.Field("timeScale", static_cast<float C::*>(&SkeletonPlayer::timeScale));
    type.Field("freeze", static_cast<bool C::*>(&SkeletonPlayer::freeze));
    type.Field("color", static_cast<Color C::*>(&SkeletonPlayer::color));
}

}  // namespace tw
