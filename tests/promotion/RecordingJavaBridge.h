#pragma once
// A stand-in for an Android app's Java side: the player activity class with its
// currentActivity, the activity's methods, Build.VERSION.SDK_INT and StatFs. It checks
// what JNI would (class, field and method names, argument and result types: a mismatch
// throws the Java error JNI would raise), records the calls, throws Java exceptions on
// request and counts the handles it gave out; releasing a handle twice fails the test.

#include <map>
#include <optional>

#include "promotion/JavaWorld.h"

namespace tw::test {

class RecordingJavaBridge final : public IJavaBridge {
public:
    // The JavaWorld set-up (see there).
    bool hasActivity = true;
    int32_t sdkInt = 30;
    int64_t availableBlocks = 1000;
    int64_t blockSize = 4096;
    int32_t installedCount = 0;
    bool isInstalled = false;
    std::optional<std::string> country = "US";
    std::optional<std::string> language = "en";
    // FindClass of this name throws NoClassDefFoundError.
    std::string missingClass;
    struct Throw {
        std::string member, javaClass, message;
    };
    std::optional<Throw> throwOnce;

    std::vector<std::string> calls;
    std::string lastStringCodePoints;

    size_t LiveHandles() const { return handles_.size(); }

    JavaHandle FindClass(const std::string& className) override;
    JavaHandle GetStaticObjectField(JavaHandle javaClass, const std::string& field,
                                    const std::string& fieldType) override;
    int32_t GetStaticIntField(JavaHandle javaClass, const std::string& field) override;
    JavaHandle NewObject(JavaHandle javaClass, const std::vector<JavaValue>& args) override;
    JavaValue Call(JavaHandle object, const std::string& method, JavaType returns,
                   const std::vector<JavaValue>& args) override;
    void Release(JavaHandle handle) override;

private:
    JavaHandle Give(std::string what);
    const std::string& What(JavaHandle handle) const;
    void Record(const std::string& member, const std::vector<JavaValue>& args);

    std::map<std::uintptr_t, std::string> handles_;
    std::uintptr_t next_ = 1;
};

class FakeJavaWorld final : public JavaWorld {
public:
    std::shared_ptr<IJavaBridge> Bridge() override { return bridge_; }
    RecordingJavaBridge& Fake() { return *bridge_; }

    void Reset(bool withActivity) override;
    void SetSdkInt(int32_t sdk) override { bridge_->sdkInt = sdk; }
    void SetStatFs(int64_t blocks, int64_t size) override;
    void SetInstalled(int32_t count, bool installed) override;
    void SetLocale(std::optional<std::string> country,
                   std::optional<std::string> language) override;
    void ThrowOnce(const std::string& member, const std::string& javaClass,
                   const std::string& message) override;
    std::vector<std::string> Calls() override { return bridge_->calls; }
    std::string LastStringCodePoints() override { return bridge_->lastStringCodePoints; }
    size_t LiveHandles() override { return bridge_->LiveHandles(); }

private:
    std::shared_ptr<RecordingJavaBridge> bridge_ = std::make_shared<RecordingJavaBridge>();
};

}  // namespace tw::test
