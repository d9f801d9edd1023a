#pragma once
// The IJavaBridge on JNI. Built only into programs that run with a Java VM (the Android
// app, the JNI tests): it needs jni.h but not libjvm, which only the program that starts
// a VM links.
//
// Handles are JNI global references, so they stay valid across frames; each operation
// works inside its own local frame, which keeps local references from piling up on a
// thread that never returns to Java. Strings cross as UTF-16 (NewString and
// GetStringRegion, not JNI's modified UTF-8), so every character, NUL included, arrives
// as it left; malformed UTF-8 becomes U+FFFD. Before every JNI call that could see one,
// a pending exception is checked and cleared, and thrown as JavaException with the
// throwable's class name and message.
//
// Use from the thread whose JNIEnv it was given (the engine's main thread). On Android
// FindClass sees the app's classes from a thread Java started; not from one attached
// natively.

#include <jni.h>

#include <cstddef>
#include <unordered_set>

#include "promotion/IJavaBridge.h"

namespace tw {

class JniJavaBridge final : public IJavaBridge {
public:
    explicit JniJavaBridge(JNIEnv* env);
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;
    // Releases the handles still held.
    ~JniJavaBridge() override;

    JavaHandle FindClass(const std::string& className) override;
    JavaHandle GetStaticObjectField(JavaHandle javaClass, const std::string& field,
                                    const std::string& fieldType) override;
    int32_t GetStaticIntField(JavaHandle javaClass, const std::string& field) override;
    JavaHandle NewObject(JavaHandle javaClass, const std::vector<JavaValue>& args) override;
    JavaValue Call(JavaHandle object, const std::string& method, JavaType returns,
                   const std::vector<JavaValue>& args) override;
    void Release(JavaHandle handle) override;

    // The app's native start on Android: every new AndroidNativePlugin the factories make
    // gets a bridge of its own on `env` (the engine's main thread's).
    static void InstallForFactories(JNIEnv* env);

    // Handles given out and not yet released.
    size_t LiveHandles() const { return live_.size(); }

    // UTF-8 to a new local Java string and back; throw JavaException when Java fails.
    jstring ToJava(const std::string& utf8);
    std::string FromJava(jstring text);

private:
    // Throws the pending Java exception, if any, after clearing it.
    void ThrowIfPending();
    JavaHandle Keep(jobject local);
    jobject Object(JavaHandle handle) const;
    jobjectArray ToJava(const std::vector<std::string>& strings);
    std::vector<jvalue> Arguments(const std::vector<JavaValue>& args);

    JNIEnv* env_;
    std::unordered_set<jobject> live_;
};

}  // namespace tw
