#pragma once
// The page's strategy hooks for running the game page inside a host learning app: a
// designer asset chosen for the game page. The base does nothing; the game's own
// manager is DefaultGameTasksManager, the hosted one KestraneTasksManager.
// Button positions are screen corners of the layout helpers (the game page gives LeftTop).

#include <vector>

#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/scene/DesignerAsset.h"
#include "platform/scene/Entity.h"
#include "ui/UICornerLayoutBase.h"

namespace tw {

class NavigationControl;
class Scene;

class TasksManagerBase : public DesignerAsset {
    TW_OBJECT(TasksManagerBase, DesignerAsset)
public:
    // Run-time: the page that uses this manager (SetPageBase).
    Ref<NavigationControl> PageBase;

    virtual void SetRepeatAssignmentButton(Entity* existingButton, Action<> action, Scene* scene,
                                           Position buttonPosition);
    virtual void SetRepeatAssignmentInteractable(bool interactable);
    // The game page calls it on entry with its back button, its scene and LeftTop.
    virtual void SetNavigationButtons(const std::vector<Ref<Entity>>& navigationButtons,
                                      Scene* scene, Position homeButtonPosition);
    virtual void OnGameFinish();
    virtual void SetPageBase(NavigationControl* pageBase);

    void InitRepeatAssignmentButton(Action<> action, Scene* scene, Position buttonPosition);
    void InitHomeButton(Scene* scene, Position buttonPosition);
    void CompleteExercise();

protected:
    TasksManagerBase() = default;
};

}  // namespace tw
