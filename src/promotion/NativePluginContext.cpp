#include "promotion/NativePluginContext.h"

#include "app/EntryPointBase.h"
#include "platform/scene/Engine.h"
#include "platform/system/AppServices.h"

namespace tw {

NativePluginContext NativePluginContext::FromEngine() {
    NativePluginContext context;
    context.BuildName = [] {
        const EntryPointBase* entry = EntryPointBase::Current.Get();
        return entry ? entry->BuildName : std::string();
    };
    // The app catalogue owns this app's package id; it is not read by this build yet.
    context.AppId = [] { return std::string(); };
    context.OpenAddress = [](const std::string& address) {
        if (Engine* engine = Engine::CurrentOrNull()) engine->App().OpenURL(address);
    };
    context.PersistentDataPath = [] {
        Engine* engine = Engine::CurrentOrNull();
        return engine ? engine->App().PersistentDataPath() : std::string();
    };
    context.Language = [] {
        Engine* engine = Engine::CurrentOrNull();
        return engine ? engine->App().GetSystemLanguage() : SystemLanguage::English;
    };
    context.Country = [] {
        Engine* engine = Engine::CurrentOrNull();
        return engine ? engine->App().Country() : std::string();
    };
    return context;
}

}  // namespace tw
