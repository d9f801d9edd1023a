#pragma once
// What the native plugins need to know of this app and this device, as functions read
// at every call (the build name may be set after a plugin was made). FromEngine() reads
// the running engine and the registry; tests give their own.

#include <functional>
#include <string>

#include "platform/system/SystemLanguage.h"

namespace tw {

struct NativePluginContext {
    // The entry component's BuildName ("googlePlayFull", ...); "" without an entry.
    std::function<std::string()> BuildName;
    // This app's package id in the build's store, from the app catalogue; "" while the
    // catalogue does not know it.
    std::function<std::string()> AppId;
    // The platform's open-address operation.
    std::function<void(const std::string& address)> OpenAddress;
    // The persistent data folder, whose file system FreeSpace measures.
    std::function<std::string()> PersistentDataPath;
    // The user's language and country as the engine's system services read them from
    // the locale; the country is "" when the locale names none.
    std::function<SystemLanguage()> Language;
    std::function<std::string()> Country;

    // Everything from Engine::CurrentOrNull() and EntryPointBase::Current at the time of
    // each call; neutral answers ("", English, opening nothing) while there is no engine.
    static NativePluginContext FromEngine();
};

}  // namespace tw
