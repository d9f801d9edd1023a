/*
 * Carries out class lookups, static field reads, constructions and method calls on Java objects
 * through JNI. An argument's C++ type decides both its code in the method signature and the jvalue
 * member that holds it, so those two mappings must stay in step. Objects handed to callers become
 * global references recorded in live_, which Release and the destructor free. ThrowIfPending turns
 * Java exceptions into JavaException and runs between the JNI steps.
 */
#include "promotion/jni/JniJavaBridge.h"

#include <cassert>
#include <memory>
#include <string_view>

#include "platform/text/TextLayout.h"
#include "promotion/JavaException.h"
#include "promotion/NativePluginFactory.h"

namespace tw {
namespace {

// JNI names classes with slashes: "java.lang.String" becomes "java/lang/String".
std::string Slashed(std::string name) {
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return name;
}

// The case numbers are positions in the JavaValue variant: 1 bool, 2 int32, 3 int64, 4 string, 5
// string list. Reordering its alternatives without changing this switch would produce signatures
// that do not fit the values built by Arguments.
std::string TypeCode(const JavaValue& value) {
    switch (value.index()) {
        case 1:
            return "Z";
        case 2:
            return "I";
        case 3:
            return "J";
        case 4:
            return "Ljava/lang/String;";
        case 5:
            return "[Ljava/lang/String;";
        default:
            assert(!"monostate is a result, not an argument");
            return "V";
    }
}

std::string ReturnCode(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return "V";
        case JavaType::Boolean:
            return "Z";
        case JavaType::Int:
            return "I";
        case JavaType::Long:
            return "J";
        case JavaType::String:
            return "Ljava/lang/String;";
    }
    return "V";
}

// A string and an int32 argument with a Boolean result give "(Ljava/lang/String;I)Z".
std::string Signature(const std::vector<JavaValue>& args, JavaType returns) {
    std::string signature = "(";
    for (const JavaValue& arg : args)
        signature += TypeCode(arg);
    return signature + ")" + ReturnCode(returns);
}

std::u16string ToUtf16(const std::string& utf8) {
    std::u16string out;
    // Well-formed UTF-8 has at least as many bytes as the UTF-16 text has units, so this avoids
    // regrowth.
    out.reserve(utf8.size());
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c >= 0x10000) {
            // Code points above U+FFFF need a surrogate pair. U+1F600 leaves 0xF600, whose upper
            // ten bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// Lone surrogates (legal in Java strings) become U+FFFD.
std::string FromUtf16(std::u16string_view text) {
    std::u32string points;
    points.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Only a high surrogate directly followed by a low one is joined, and the bound is tested
        // before text[i + 1] is read. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the
        // extra ++i then skips the low half.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            points.push_back(0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            points.push_back(0xFFFD);
        } else {
            points.push_back(c);
        }
    }
    return EncodeUtf8(points);
}

// One operation's local references, freed on every way out.
class LocalFrame {
public:
    // A failed push leaves an OutOfMemoryError pending, which is why the bridge's operations call
    // ThrowIfPending right after making a frame. pushed_ then stays false, so the destructor does
    // not pop a frame that belongs to someone else.
    explicit LocalFrame(JNIEnv* env) : env_(env) { pushed_ = env_->PushLocalFrame(16) == 0; }
    ~LocalFrame() {
        // Popping with null carries no local reference out, so a result must be made global or
        // copied to C++ before the frame ends.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
    bool pushed_ = false;
};

// The result of a String-returning call on `target`, or "" when it throws or is null; a
// failure here only loses the description, never leaves an exception pending.
std::string DescribeWith(JNIEnv* env, JniJavaBridge& bridge, jobject target, const char* owner,
                         const char* method) {
    jclass ownerClass = env->FindClass(owner);
    if (env->ExceptionCheck() || !ownerClass) {
        env->ExceptionClear();
        return {};
    }
    jmethodID id = env->GetMethodID(ownerClass, method, "()Ljava/lang/String;");
    if (env->ExceptionCheck() || !id) {
        env->ExceptionClear();
        return {};
    }
    auto text = static_cast<jstring>(env->CallObjectMethod(target, id));
    if (env->ExceptionCheck() || !text) {
        env->ExceptionClear();
        return {};
    }
    // FromJava itself calls ThrowIfPending, which is also what leads here. Catching its exception
    // keeps a failed description from replacing the Java exception being reported.
    try {
        return bridge.FromJava(text);
    } catch (const JavaException&) {
        return {};
    }
}

}  // namespace

JniJavaBridge::JniJavaBridge(JNIEnv* env) : env_(env) {
    assert(env_);
}

void JniJavaBridge::InstallForFactories(JNIEnv* env) {
    // The lambda keeps the raw env pointer, so it must stay valid for as long as bridges are made
    // or used. Each call makes a separate bridge with its own set of live handles.
    NativePluginFactory::SetJavaBridgeSource(
        [env] { return std::make_shared<JniJavaBridge>(env); });
}

JniJavaBridge::~JniJavaBridge() {
    // Never with an exception pending: the operations below clear theirs before they return.
    for (jobject object : live_)
        env_->DeleteGlobalRef(object);
}

void JniJavaBridge::ThrowIfPending() {
    if (!env_->ExceptionCheck()) return;
    jthrowable thrown = env_->ExceptionOccurred();
    // Must come before the description: JNI allows hardly any calls while an exception is pending.
    // The throwable itself stays reachable through the local reference `thrown`.
    env_->ExceptionClear();
    std::string javaClass;
    std::string message;
    {
        LocalFrame frame(env_);
        jclass thrownClass = env_->GetObjectClass(thrown);
        // getName is called on the class object and getMessage on the throwable. An empty class
        // name falls back to "java.lang.Throwable" below, while an empty message is passed on as
        // it is.
        javaClass = DescribeWith(env_, *this, thrownClass, "java/lang/Class", "getName");
        message = DescribeWith(env_, *this, thrown, "java/lang/Throwable", "getMessage");
    }
    env_->DeleteLocalRef(thrown);
    throw JavaException(javaClass.empty() ? "java.lang.Throwable" : javaClass, message);
}

// Turns a local reference into a handle that outlives the frame, so it must run while the local is
// still alive; `return Keep(...)` does, since the frame is popped only after the return value is
// made. Null gives an empty handle, not an error.
JavaHandle JniJavaBridge::Keep(jobject local) {
    if (!local) return {};
    jobject global = env_->NewGlobalRef(local);
    ThrowIfPending();
    // NewGlobalRef may return null without raising a Java exception, so the check above is not
    // enough.
    if (!global) throw JavaException("java.lang.OutOfMemoryError", "no global reference left");
    live_.insert(global);
    return JavaHandle{reinterpret_cast<std::uintptr_t>(global)};
}

// The handle must come from this bridge and not have been released yet; an empty one is not
// accepted either.
jobject JniJavaBridge::Object(JavaHandle handle) const {
    assert(handle && live_.count(reinterpret_cast<jobject>(handle.value)) &&
           "a handle of this bridge");
    return reinterpret_cast<jobject>(handle.value);
}

void JniJavaBridge::Release(JavaHandle handle) {
    if (!handle) return;
    jobject object = Object(handle);
    // Leaves the set before the reference is deleted, so the destructor does not delete it a
    // second time.
    live_.erase(object);
    env_->DeleteGlobalRef(object);
}

// The result is a local reference: it lasts until the caller's frame is popped or the caller
// deletes it.
jstring JniJavaBridge::ToJava(const std::string& utf8) {
    const std::u16string text = ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    jstring result = env_->NewString(reinterpret_cast<const jchar*>(text.data()),
                                     static_cast<jsize>(text.size()));
    ThrowIfPending();
    return result;
}

// `text` must not be null. The length counts UTF-16 units, not characters, and GetStringRegion
// copies them, so there is nothing to release afterwards.
std::string JniJavaBridge::FromJava(jstring text) {
    const jsize length = env_->GetStringLength(text);
    std::u16string chars(static_cast<size_t>(length), u'\0');
    env_->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(chars.data()));
    ThrowIfPending();
    return FromUtf16(chars);
}

jobjectArray JniJavaBridge::ToJava(const std::vector<std::string>& strings) {
    jclass stringClass = env_->FindClass("java/lang/String");
    ThrowIfPending();
    jobjectArray array =
        env_->NewObjectArray(static_cast<jsize>(strings.size()), stringClass, nullptr);
    ThrowIfPending();
    for (size_t i = 0; i < strings.size(); ++i) {
        jstring element = ToJava(strings[i]);
        env_->SetObjectArrayElement(array, static_cast<jsize>(i), element);
        // The array now holds the string. Without this, a list of 100 strings would keep 100 local
        // references alive in a frame that was asked for 16. DeleteLocalRef is also allowed while
        // an exception is pending, so it can come before the check.
        env_->DeleteLocalRef(element);
        ThrowIfPending();
    }
    return array;
}

// Strings and lists become local references inside the returned values, so call this within a
// LocalFrame that lasts until the Java call is done.
std::vector<jvalue> JniJavaBridge::Arguments(const std::vector<JavaValue>& args) {
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const JavaValue& arg = args[i];
        if (const bool* b = std::get_if<bool>(&arg)) {
            values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (const int32_t* n = std::get_if<int32_t>(&arg)) {
            values[i].i = *n;
        } else if (const int64_t* l = std::get_if<int64_t>(&arg)) {
            values[i].j = *l;
        } else if (const std::string* s = std::get_if<std::string>(&arg)) {
            values[i].l = ToJava(*s);
        } else if (const auto* list = std::get_if<std::vector<std::string>>(&arg)) {
            values[i].l = ToJava(*list);
        } else {
            assert(!"monostate is a result, not an argument");
        }
    }
    return values;
}

JavaHandle JniJavaBridge::FindClass(const std::string& className) {
    // An exception left by earlier JNI code is reported here and not mixed up with this operation;
    // the second check catches a failed frame push.
    ThrowIfPending();
    LocalFrame frame(env_);
    ThrowIfPending();
    jclass found = env_->FindClass(Slashed(className).c_str());
    ThrowIfPending();
    return Keep(found);
}

JavaHandle JniJavaBridge::GetStaticObjectField(JavaHandle javaClass, const std::string& field,
                                               const std::string& fieldType) {
    ThrowIfPending();
    LocalFrame frame(env_);
    ThrowIfPending();
    auto cls = static_cast<jclass>(Object(javaClass));
    // fieldType is a plain class name: "java.lang.String" becomes "Ljava/lang/String;". Primitive
    // and array types cannot be expressed this way.
    jfieldID id =
        env_->GetStaticFieldID(cls, field.c_str(), ("L" + Slashed(fieldType) + ";").c_str());
    ThrowIfPending();
    jobject value = env_->GetStaticObjectField(cls, id);
    ThrowIfPending();
    return Keep(value);
}

// No LocalFrame is needed, since the lookup and the read create no local references.
int32_t JniJavaBridge::GetStaticIntField(JavaHandle javaClass, const std::string& field) {
    ThrowIfPending();
    auto cls = static_cast<jclass>(Object(javaClass));
    jfieldID id = env_->GetStaticFieldID(cls, field.c_str(), "I");
    ThrowIfPending();
    const jint value = env_->GetStaticIntField(cls, id);
    ThrowIfPending();
    return value;
}

JavaHandle JniJavaBridge::NewObject(JavaHandle javaClass, const std::vector<JavaValue>& args) {
    ThrowIfPending();
    LocalFrame frame(env_);
    ThrowIfPending();
    auto cls = static_cast<jclass>(Object(javaClass));
    // JNI calls a constructor "<init>" and gives it a void result. The lookup matches declared
    // types exactly: an int32 argument finds an int parameter, not a long one.
    jmethodID constructor =
        env_->GetMethodID(cls, "<init>", Signature(args, JavaType::Void).c_str());
    ThrowIfPending();
    const std::vector<jvalue> values = Arguments(args);
    jobject made = env_->NewObjectA(cls, constructor, values.data());
    ThrowIfPending();
    return Keep(made);
}

JavaValue JniJavaBridge::Call(JavaHandle object, const std::string& method, JavaType returns,
                              const std::vector<JavaValue>& args) {
    ThrowIfPending();
    LocalFrame frame(env_);
    ThrowIfPending();
    jobject target = Object(object);
    // The lookup starts at the object's runtime class, so inherited methods are found as well.
    jclass cls = env_->GetObjectClass(target);
    ThrowIfPending();
    jmethodID id = env_->GetMethodID(cls, method.c_str(), Signature(args, returns).c_str());
    ThrowIfPending();
    const std::vector<jvalue> values = Arguments(args);
    const jvalue* a = values.data();
    // Starts as the empty alternative, and stays so for Void and for a null String; a null is thus
    // told apart from "".
    JavaValue result;
    switch (returns) {
        case JavaType::Void:
            env_->CallVoidMethodA(target, id, a);
            ThrowIfPending();
            break;
        case JavaType::Boolean: {
            const jboolean b = env_->CallBooleanMethodA(target, id, a);
            // The returned value means nothing if the method threw, so the check comes before it
            // is used; the other cases do the same.
            ThrowIfPending();
            result = b != JNI_FALSE;
            break;
        }
        case JavaType::Int: {
            const jint n = env_->CallIntMethodA(target, id, a);
            ThrowIfPending();
            result = static_cast<int32_t>(n);
            break;
        }
        case JavaType::Long: {
            const jlong n = env_->CallLongMethodA(target, id, a);
            ThrowIfPending();
            result = static_cast<int64_t>(n);
            break;
        }
        case JavaType::String: {
            auto text = static_cast<jstring>(env_->CallObjectMethodA(target, id, a));
            ThrowIfPending();
            if (text) result = FromJava(text);
            break;
        }
    }
    return result;
}

}  // namespace tw
