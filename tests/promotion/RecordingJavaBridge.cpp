/*
 * Plays the Java side of the Android plugin in memory, checking lookups and calls against fixed
 * names and signatures and answering from plain fields that FakeJavaWorld sets. Objects are
 * numbered handles mapped to a text such as "class android.os.StatFs", "activity" or "statfs", and
 * that text decides what a later call may do with the handle. Constructor and method calls pass
 * through Record, which logs them and then throws a planned exception if one is due. An unknown
 * name or signature throws a Java error, while a misused handle fails the running test.
 */
#include "promotion/RecordingJavaBridge.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/text/TextLayout.h"
#include "promotion/AndroidNativePlugin.h"
#include "promotion/JavaException.h"

namespace tw::test {
namespace {

constexpr const char* kPlayer = AndroidNativePlugin::PlayerActivityClass;
constexpr const char* kVersion = "android.os.Build$VERSION";
constexpr const char* kStatFs = "android.os.StatFs";

// The methods of the Java stand-ins: argument kinds (JavaValue indexes) and result.
struct Method {
    const char* owner;  // "activity" or "statfs"
    const char* name;
    // Compared with JavaValue::index() in Call, so the order of the alternatives in JavaValue
    // matters.
    std::vector<size_t> args;
    JavaType returns;
};

// Positions of int64_t, std::string and the string list in JavaValue; they must change with it, or
// Call finds no method that takes an argument.
constexpr size_t kLong = 3, kString = 4, kStrings = 5;

// A Java method the plugin newly uses needs a row here, and if it returns a value also a branch in
// Call, which otherwise answers with an empty value.
const std::vector<Method>& Methods() {
    static const std::vector<Method> methods = {
        {"activity", "vibrate", {kLong}, JavaType::Void},
        {"activity", "openAppInGooglePlay", {kString}, JavaType::Void},
        {"activity", "openAppInNookStore", {kString}, JavaType::Void},
        {"activity", "openAppInAmazonStore", {kString}, JavaType::Void},
        {"activity", "openAppInSamsungStore", {kString}, JavaType::Void},
        {"activity", "openAppInFuhuStore", {kString}, JavaType::Void},
        {"activity", "startAnotherAppAndFinishCurrent", {kString}, JavaType::Void},
        {"activity", "getNumberOfInstalledApps", {kStrings}, JavaType::Int},
        {"activity", "isInstalled", {kString}, JavaType::Boolean},
        {"activity", "getCountry", {}, JavaType::String},
        {"activity", "getLanguage", {}, JavaType::String},
        {"statfs", "getAvailableBlocksLong", {}, JavaType::Long},
        {"statfs", "getBlockSizeLong", {}, JavaType::Long},
        {"statfs", "getAvailableBlocks", {}, JavaType::Int},
        {"statfs", "getBlockSize", {}, JavaType::Int},
    };
    return methods;
}

// A list of a and b prints as "[a, b]" and an empty list as "[]"; a value of no listed kind prints
// as "null".
std::string Printed(const JavaValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const int32_t* n = std::get_if<int32_t>(&value)) return std::to_string(*n);
    if (const int64_t* l = std::get_if<int64_t>(&value)) return std::to_string(*l);
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
        std::string out = "[";
        for (size_t i = 0; i < list->size(); ++i)
            out += (i ? ", " : "") + (*list)[i];
        return out + "]";
    }
    return "null";
}

std::string CodePoints(const std::string& text) {
    std::string out;
    for (char32_t c : DecodeUtf8(text)) {
        // Room for a space, "U+", eight hex digits and the terminator. Short values are padded to
        // four digits, as in U+00FC, and longer ones keep all theirs, as in U+1F600.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%sU+%04X", out.empty() ? "" : " ",
                      static_cast<unsigned>(c));
        out += buffer;
    }
    return out;
}

}  // namespace

// Numbers go up and are not reused, so a released handle cannot come to name a newer object.
JavaHandle RecordingJavaBridge::Give(std::string what) {
    handles_[next_] = std::move(what);
    return JavaHandle{next_++};
}

const std::string& RecordingJavaBridge::What(JavaHandle handle) const {
    static const std::string none;
    const auto it = handles_.find(handle.value);
    if (it == handles_.end()) {
        ADD_FAILURE() << "handle " << handle.value << " was released or never given";
        // The failure does not stop the test, so the caller goes on with an empty text. That
        // matches no class or owner and ends in a Java error.
        return none;
    }
    return it->second;
}

void RecordingJavaBridge::Record(const std::string& member, const std::vector<JavaValue>& args) {
    std::string call = member + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        call += (i ? ", " : "") + Printed(args[i]);
        // Only plain strings count; a string array leaves the last value as it was.
        if (const std::string* s = std::get_if<std::string>(&args[i])) {
            lastStringCodePoints = CodePoints(*s);
        }
    }
    calls.push_back(call + ")");
    // The call is already in the list, so a throwing call is recorded too. A plan for another
    // member stays pending.
    if (throwOnce && throwOnce->member == member) {
        // Emptied before the throw, so that the next call of the same member succeeds.
        const Throw t = *std::exchange(throwOnce, std::nullopt);
        throw JavaException(t.javaClass, t.message);
    }
}

JavaHandle RecordingJavaBridge::FindClass(const std::string& className) {
    // missingClass makes a known class look absent; left empty, it matches none of the three.
    if (className == missingClass ||
        (className != kPlayer && className != kVersion && className != kStatFs)) {
        throw JavaException("java.lang.NoClassDefFoundError", className);
    }
    // Each lookup gives a new handle, even for the same class, and each needs its own Release.
    return Give("class " + className);
}

JavaHandle RecordingJavaBridge::GetStaticObjectField(JavaHandle javaClass, const std::string& field,
                                                     const std::string& fieldType) {
    if (What(javaClass) != std::string("class ") + kPlayer || field != "currentActivity" ||
        fieldType != AndroidNativePlugin::ActivityClass) {
        throw JavaException("java.lang.NoSuchFieldError", field);
    }
    // Without an activity the field is a Java null, an empty handle and not an error.
    return hasActivity ? Give("activity") : JavaHandle{};
}

int32_t RecordingJavaBridge::GetStaticIntField(JavaHandle javaClass, const std::string& field) {
    if (What(javaClass) != std::string("class ") + kVersion || field != "SDK_INT") {
        throw JavaException("java.lang.NoSuchFieldError", field);
    }
    return sdkInt;
}

JavaHandle RecordingJavaBridge::NewObject(JavaHandle javaClass,
                                          const std::vector<JavaValue>& args) {
    if (What(javaClass) != std::string("class ") + kStatFs || args.size() != 1 ||
        args[0].index() != kString) {
        throw JavaException("java.lang.NoSuchMethodError", "<init>");
    }
    // Recorded before the handle is made, so a planned StatFs exception leaves no handle behind.
    Record("StatFs", args);
    return Give("statfs");
}

// Matches the owner, name, return type and argument kinds together, as a JNI signature would:
// vibrate with an int32_t instead of an int64_t is a NoSuchMethodError and is not recorded.
JavaValue RecordingJavaBridge::Call(JavaHandle object, const std::string& method, JavaType returns,
                                    const std::vector<JavaValue>& args) {
    const std::string& owner = What(object);
    const Method* found = nullptr;
    for (const Method& m : Methods()) {
        // The sizes are compared before std::equal, which would otherwise read past the end of a
        // shorter args.
        if (owner == m.owner && method == m.name && m.returns == returns &&
            m.args.size() == args.size() &&
            std::equal(m.args.begin(), m.args.end(), args.begin(),
                       [](size_t kind, const JavaValue& arg) { return kind == arg.index(); })) {
            found = &m;
        }
    }
    if (!found) throw JavaException("java.lang.NoSuchMethodError", method);
    Record(method, args);
    if (method == "getNumberOfInstalledApps") return installedCount;
    if (method == "isInstalled") return isInstalled;
    if (method == "getCountry") return country ? JavaValue(*country) : JavaValue();
    if (method == "getLanguage") return language ? JavaValue(*language) : JavaValue();
    if (method == "getAvailableBlocksLong") return availableBlocks;
    if (method == "getBlockSizeLong") return blockSize;
    // The cast keeps the low 32 bits: 3,000,000,000 blocks come out as -1,294,967,296.
    if (method == "getAvailableBlocks") return static_cast<int32_t>(availableBlocks);
    if (method == "getBlockSize") return static_cast<int32_t>(blockSize);
    return {};
}

// An empty handle is accepted, so the plugin may release a missing activity; a second release of a
// real one fails the test.
void RecordingJavaBridge::Release(JavaHandle handle) {
    if (!handle) return;
    if (handles_.erase(handle.value) == 0) {
        ADD_FAILURE() << "handle " << handle.value << " released twice or never given";
    }
}

// The handle table is left alone: a handle given out earlier stays valid until it is released.
void FakeJavaWorld::Reset(bool withActivity) {
    RecordingJavaBridge& f = *bridge_;
    f.hasActivity = withActivity;
    f.sdkInt = 30;
    f.availableBlocks = 1000;
    f.blockSize = 4096;
    f.installedCount = 0;
    f.isInstalled = false;
    f.country = "US";
    f.language = "en";
    f.missingClass.clear();
    f.throwOnce.reset();
    f.calls.clear();
    f.lastStringCodePoints.clear();
}

// Call reads these fields when it runs, so a StatFs object made earlier also answers with the new
// numbers.
void FakeJavaWorld::SetStatFs(int64_t blocks, int64_t size) {
    bridge_->availableBlocks = blocks;
    bridge_->blockSize = size;
}

void FakeJavaWorld::SetInstalled(int32_t count, bool installed) {
    bridge_->installedCount = count;
    bridge_->isInstalled = installed;
}

void FakeJavaWorld::SetLocale(std::optional<std::string> country,
                              std::optional<std::string> language) {
    bridge_->country = std::move(country);
    bridge_->language = std::move(language);
}

// Replaces a plan still pending. The member name is not checked, so a misspelt one simply stays
// until the next Reset.
void FakeJavaWorld::ThrowOnce(const std::string& member, const std::string& javaClass,
                              const std::string& message) {
    bridge_->throwOnce = RecordingJavaBridge::Throw{member, javaClass, message};
}

}  // namespace tw::test
