#include "game/TasksManagerBase.h"

#include "navigation/NavigationControl.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(TasksManagerBase) {}

void TasksManagerBase::SetRepeatAssignmentButton(Entity*, Action<>, Scene*, int) {}

void TasksManagerBase::SetRepeatAssignmentInteractable(bool) {}

void TasksManagerBase::SetNavigationButtons(const std::vector<Ref<Entity>>&, Scene*, int) {}

void TasksManagerBase::OnGameFinish() {}

void TasksManagerBase::SetPageBase(NavigationControl* pageBase) {
    PageBase = pageBase;
}

void TasksManagerBase::InitRepeatAssignmentButton(Action<>, Scene*, int) {}

void TasksManagerBase::InitHomeButton(Scene*, int) {}

void TasksManagerBase::CompleteExercise() {}

}  // namespace tw
