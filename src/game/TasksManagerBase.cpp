/*
 * Gives a page's task hooks empty default bodies, so a derived manager overrides just those it
 * needs; only SetPageBase does work, keeping the page.
 */
#include "game/TasksManagerBase.h"

#include "navigation/NavigationControl.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(TasksManagerBase) {}

void TasksManagerBase::SetRepeatAssignmentButton(Entity*, Action<>, Scene*, Position) {}

void TasksManagerBase::SetRepeatAssignmentInteractable(bool) {}

void TasksManagerBase::SetNavigationButtons(const std::vector<Ref<Entity>>&, Scene*, Position) {}

void TasksManagerBase::OnGameFinish() {}

void TasksManagerBase::SetPageBase(NavigationControl* pageBase) {
    PageBase = pageBase;
}

// This and the next two are not virtual: a call through a base pointer ends here.
void TasksManagerBase::InitRepeatAssignmentButton(Action<>, Scene*, Position) {}

void TasksManagerBase::InitHomeButton(Scene*, Position) {}

void TasksManagerBase::CompleteExercise() {}

}  // namespace tw
