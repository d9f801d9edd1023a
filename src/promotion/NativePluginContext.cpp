/*
 * Fills a context with functions that look up the engine, the entry component or the catalogue
 * when called and hold no pointer between calls, so a context can be made before the engine exists
 * and kept after it has gone.
 */
#include "promotion/NativePluginContext.h"

#include "app/EntryPointBase.h"
#include "platform/scene/Engine.h"
#include "platform/system/AppServices.h"
#include "promotion/AppData.h"

namespace tw {

NativePluginContext NativePluginContext::FromEngine() {
    NativePluginContext context;
    context.BuildName = [] {
        const EntryPointBase* entry = EntryPointBase::Current.Get();
        return entry ? entry->BuildName : std::string();
    };
    // value_or folds the catalogue's missing id into the empty string that stands for unknown
    // here.
    context.AppId = [] { return AppData::GetId().value_or(std::string()); };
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
