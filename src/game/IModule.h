#pragma once
// What a page offers a host app that runs it as a module: the game page takes the
// host's task manager in place of its own.

#include "platform/core/Ref.h"

namespace tw {

class DefaultGameTasksManager;

class IModule {
public:
    virtual ~IModule() = default;
    // Replaces the page's task manager (DefaultGameTasksManager or a subclass).
    virtual void SetTasksManager(Ref<DefaultGameTasksManager> tasksManager) = 0;
};

}  // namespace tw
