#pragma once
// Our own small view of the Java side of an Android app, all the native bridge needs:
// look up a class, read a static field, construct an object, call a method by name with
// typed arguments, release handles. JniJavaBridge (promotion/jni/) is the real one, on
// JNI; the unit tests drive the plugin with a recording fake.
//
// Names are Java binary names with dots ("android.os.Build$VERSION"). Method and
// constructor signatures follow from the argument values and the result type, so
// `Call(activity, "vibrate", JavaType::Void, {int64_t{250}})` calls `void vibrate(long)`.
// Strings are UTF-8 on our side and reach Java as the same characters (no shell, no
// quoting, no re-encoding on the way).
//
// Every operation that makes Java run can raise a Java exception; the bridge checks and
// clears it before anything else happens and throws JavaException (the Java class and
// message) to the caller. Handles are owned by whoever receives them: wrap them in
// JavaRef so they are released on every path.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tw {

// A Java object or class held by a bridge; 0 is none (a Java null).
struct JavaHandle {
    std::uintptr_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(JavaHandle, JavaHandle) = default;
};

// Result types of calls.
enum class JavaType { Void, Boolean, Int, Long, String };

// An argument (bool, int, long, String, String[]) or a result (nothing or a Java null:
// monostate). The alternative chooses the Java type.
using JavaValue =
    std::variant<std::monostate, bool, int32_t, int64_t, std::string, std::vector<std::string>>;

class IJavaBridge {
public:
    virtual ~IJavaBridge() = default;

    // The class of that name; throws JavaException (NoClassDefFoundError) when missing.
    virtual JavaHandle FindClass(const std::string& className) = 0;
    // A static object field of the given field type ("android.app.Activity"); none for null.
    virtual JavaHandle GetStaticObjectField(JavaHandle javaClass, const std::string& field,
                                            const std::string& fieldType) = 0;
    virtual int32_t GetStaticIntField(JavaHandle javaClass, const std::string& field) = 0;
    // `new javaClass(args...)`.
    virtual JavaHandle NewObject(JavaHandle javaClass, const std::vector<JavaValue>& args) = 0;
    // `object.method(args...)`, the method found on the object's own class. The result
    // holds the alternative of `returns` (monostate for Void and for a null String).
    virtual JavaValue Call(JavaHandle object, const std::string& method, JavaType returns,
                           const std::vector<JavaValue>& args) = 0;
    // Lets go of a handle this bridge gave out; none is ignored.
    virtual void Release(JavaHandle handle) = 0;

protected:
    IJavaBridge() = default;
    IJavaBridge(const IJavaBridge&) = default;
    IJavaBridge& operator=(const IJavaBridge&) = default;
};

}  // namespace tw
