#pragma once
// The Android plugin's cases, written once over a JavaWorld and run on the recording
// fake (AndroidNativePluginTest) and in a real JVM (jni/JniBridgeTest).

#include <ostream>
#include <string>
#include <vector>

#include "promotion/JavaWorld.h"

namespace tw::test {

struct AndroidCase {
    const char* name;
    void (*run)(JavaWorld& world);
};

const std::vector<AndroidCase>& AndroidCases();

inline void PrintTo(const AndroidCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace tw::test
