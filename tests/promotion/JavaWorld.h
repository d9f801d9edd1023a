#pragma once
// The Java side of an Android app as the native bridge's tests see it: a bridge to hand
// to the plugin, and the activity, the SDK level and the StatFs answers to set up and
// read back. The recording fake and the real JVM (tests/promotion/jni) each provide
// one, so the same cases run on both.
//
// Calls() lists the Java methods and constructors the plugin made run, in order, as
// "vibrate(250)", "openAppInGooglePlay(com.x)", "getNumberOfInstalledApps([a, b])",
// "StatFs(/data)", "getBlockSizeLong()": strings as they are, arrays as Java prints them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "promotion/IJavaBridge.h"

namespace tw::test {

class JavaWorld {
public:
    virtual ~JavaWorld() = default;

    virtual std::shared_ptr<IJavaBridge> Bridge() = 0;

    // An activity in the player class's currentActivity (or none), answering
    // getNumberOfInstalledApps 0, isInstalled false, getCountry "US", getLanguage "en";
    // SDK 30; a StatFs of 1000 blocks of 4096 bytes; nothing recorded, nothing to throw.
    virtual void Reset(bool withActivity) = 0;
    virtual void SetSdkInt(int32_t sdk) = 0;
    // Both the long- and the int-valued StatFs methods answer these (the int ones cut).
    virtual void SetStatFs(int64_t availableBlocks, int64_t blockSize) = 0;
    virtual void SetInstalled(int32_t count, bool isInstalled) = 0;
    // None makes the method return a Java null.
    virtual void SetLocale(std::optional<std::string> country,
                           std::optional<std::string> language) = 0;
    // The next time `member` ("isInstalled", "StatFs") runs, it records itself, then
    // throws a new `javaClass` (a RuntimeException) with `message`.
    virtual void ThrowOnce(const std::string& member, const std::string& javaClass,
                           const std::string& message) = 0;

    virtual std::vector<std::string> Calls() = 0;
    // The code points of the last String argument Java saw, as "U+0041 U+00FC".
    virtual std::string LastStringCodePoints() = 0;
    // Handles the bridge gave out and nobody released.
    virtual size_t LiveHandles() = 0;
};

}  // namespace tw::test
