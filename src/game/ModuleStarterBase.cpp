/*
 * Gives the module hooks their defaults: starting does nothing, and preparing strips the splash
 * settings from the entry point, or does nothing when given null.
 */
#include "game/ModuleStarterBase.h"

#include "app/EntryPointBase.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(ModuleStarterBase) {}

void ModuleStarterBase::StartModule(const std::string&, const std::string&, const nlohmann::json&) {
}

void ModuleStarterBase::PrepareApp(EntryPointBase* entryPointBase) {
    if (!entryPointBase) return;
    entryPointBase->LoadingSplashScreenTemplate = nullptr;
    entryPointBase->SplashScreenTemplate = nullptr;
    entryPointBase->ShowSplashScreen = false;
}

}  // namespace tw
