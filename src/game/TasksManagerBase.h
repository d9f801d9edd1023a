#pragma once
// The page's strategy hooks for running the game page inside a host learning app: a
// designer asset chosen for the game page. The base does nothing; the game's own
// manager is DefaultGameTasksManager, the hosted one KestraneTasksManager.
//
// Button positions are screen corners numbered as the layout helpers' Position
// (LeftTop = 0, RightTop = 1, LeftBottom = 2, RightBottom = 3, LeftMiddle = 4,
// RightMiddle = 5).

#include <vector>

#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/scene/DesignerAsset.h"
#include "platform/scene/Entity.h"

namespace tw {

class NavigationControl;
class Scene;

class TasksManagerBase : public DesignerAsset {
    TW_OBJECT(TasksManagerBase, DesignerAsset)
public:
    // Run-time: the page that uses this manager (SetPageBase).
    Ref<NavigationControl> PageBase;

    virtual void SetRepeatAssignmentButton(Entity* existingButton, Action<> action, Scene* scene,
                                           int buttonPosition);
    virtual void SetRepeatAssignmentInteractable(bool interactable);
    // The game page calls it on entry with its back button, its scene and LeftTop.
    virtual void SetNavigationButtons(const std::vector<Ref<Entity>>& navigationButtons,
                                      Scene* scene, int homeButtonPosition);
    virtual void OnGameFinish();
    virtual void SetPageBase(NavigationControl* pageBase);

    void InitRepeatAssignmentButton(Action<> action, Scene* scene, int buttonPosition);
    void InitHomeButton(Scene* scene, int buttonPosition);
    void CompleteExercise();

protected:
    TasksManagerBase() = default;
};

}  // namespace tw
