// The JNI bridge in a real Java VM started here, with -Xcheck:jni: the Android plugin's
// shared cases against Java stand-ins of the activity and the Android classes, then the
// bridge's own rules (Java errors for wrong names and types, strings, handles). Every
// test ends by checking that the VM's JNI checker reported nothing.

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "promotion/AndroidCases.h"
#include "promotion/AndroidNativePlugin.h"
#include "promotion/JavaException.h"
#include "promotion/JavaRef.h"
#include "promotion/NativePluginFactory.h"
#include "promotion/jni/JniJavaBridge.h"

namespace tw::test {
namespace {

// Both are set when the global test environment starts the VM and go back to null when it ends it.
// A JNIEnv is valid only on the thread it was made for, so everything here that uses env has to
// run on the thread that started the VM.
JavaVM* vm = nullptr;
JNIEnv* env = nullptr;
std::string vmOutput;  // what the VM printed (its JNI checker's warnings)

// vsnprintf returns the length the whole text would have had, not what fitted. A message of 3000
// characters gives n = 3000 while the buffer holds 2047 and the terminator, so the append is
// capped at 2047. A negative n means a formatting error and appends nothing.
jint CaptureVmOutput(FILE*, const char* format, va_list args) {
    char buffer[2048];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n > 0) vmOutput.append(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
    return n;
}

// Raw JNI on the test's own class tw.test.Calls, each call checked.
class CallsClass {
public:
    CallsClass() {
        // FindClass gives a local reference; the global one made from it keeps the class usable
        // until the destructor. This needs a running VM, so an object can only be made once env is
        // set.
        jclass local = env->FindClass("tw/test/Calls");
        Check("FindClass tw/test/Calls");
        class_ = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
    ~CallsClass() { env->DeleteGlobalRef(class_); }
    // A copy would delete the same global reference a second time.
    CallsClass(const CallsClass&) = delete;
    CallsClass& operator=(const CallsClass&) = delete;

    // The arguments go through C varargs, where nothing converts them to match the signature.
    // Callers must cast to the exact JNI type: for "(JJ)V" both have to be jlong, since a narrower
    // integer would be read at the wrong size.
    template <class... Args>
    void Void(const char* name, const char* signature, Args... args) {
        env->CallStaticVoidMethod(class_, Method(name, signature), args...);
        Check(name);
    }
    int Int(const char* name) {
        const jint n = env->CallStaticIntMethod(class_, Method(name, "()I"));
        Check(name);
        return n;
    }
    std::string Bytes(const char* name) {
        // Text comes back as a byte array because JNI's own string calls use modified UTF-8, which
        // encodes NUL and characters above U+FFFF differently. The length is taken from the array,
        // so zero bytes survive.
        auto bytes =
            static_cast<jbyteArray>(env->CallStaticObjectMethod(class_, Method(name, "()[B")));
        Check(name);
        std::string out(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
        env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()),
                                reinterpret_cast<jbyte*>(out.data()));
        env->DeleteLocalRef(bytes);
        return out;
    }

    // Local byte arrays of UTF-8 text (or null), for the set-up calls.
    static jbyteArray Utf8(const std::optional<std::string>& text) {
        // No value becomes a Java null, while an empty string becomes an array of length 0, so
        // Java can tell them apart. The caller owns the returned local reference and deletes it.
        if (!text) return nullptr;
        jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text->size()));
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text->size()),
                                reinterpret_cast<const jbyte*>(text->data()));
        return bytes;
    }

private:
    jmethodID Method(const char* name, const char* signature) {
        jmethodID id = env->GetStaticMethodID(class_, name, signature);
        Check(name);
        return id;
    }
    static void Check(const char* what) {
        // A pending Java exception must be cleared before further ordinary JNI calls. The failure
        // is recorded without stopping the test.
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            ADD_FAILURE() << "Java failed in " << what;
        }
    }

    jclass class_ = nullptr;
};

// The set-up and the recorded calls are reached through static Java methods, not through this
// object, so a new world does not by itself start clean: Reset comes first.
class JvmJavaWorld final : public JavaWorld {
public:
    std::shared_ptr<IJavaBridge> Bridge() override { return bridge_; }
    JniJavaBridge& Jni() { return *bridge_; }

    void Reset(bool withActivity) override {
        calls_.Void("reset", "(Z)V", static_cast<jboolean>(withActivity));
    }
    void SetSdkInt(int32_t sdk) override { calls_.Void("setSdk", "(I)V", static_cast<jint>(sdk)); }
    void SetStatFs(int64_t blocks, int64_t size) override {
        calls_.Void("setStatFs", "(JJ)V", static_cast<jlong>(blocks), static_cast<jlong>(size));
    }
    void SetInstalled(int32_t count, bool installed) override {
        calls_.Void("setInstalled", "(IZ)V", static_cast<jint>(count),
                    static_cast<jboolean>(installed));
    }
    void SetLocale(std::optional<std::string> country,
                   std::optional<std::string> language) override {
        jbyteArray c = CallsClass::Utf8(country);
        jbyteArray l = CallsClass::Utf8(language);
        calls_.Void("setLocale", "([B[B)V", c, l);
        env->DeleteLocalRef(c);
        env->DeleteLocalRef(l);
    }
    void ThrowOnce(const std::string& member, const std::string& javaClass,
                   const std::string& message) override {
        // The member and class names go through NewStringUTF, which agrees with plain UTF-8 for
        // ASCII names; the message may be any text and so travels as bytes.
        jstring m = env->NewStringUTF(member.c_str());
        jstring c = env->NewStringUTF(javaClass.c_str());
        jbyteArray text = CallsClass::Utf8(message);
        calls_.Void("throwOnce", "(Ljava/lang/String;Ljava/lang/String;[B)V", m, c, text);
        env->DeleteLocalRef(m);
        env->DeleteLocalRef(c);
        env->DeleteLocalRef(text);
    }
    std::vector<std::string> Calls() override {
        // The count comes separately because the joined text alone cannot tell no calls from one
        // empty record. For "a\nb" and 2, the first pass cuts "a" and moves start to 2; the second
        // finds no newline, so substr takes the rest, "b".
        const int count = calls_.Int("count");
        const std::string joined = calls_.Bytes("recorded");
        std::vector<std::string> out;
        size_t start = 0;
        for (int i = 0; i < count; ++i) {
            const size_t end = joined.find('\n', start);
            out.push_back(joined.substr(start, end - start));
            start = end == std::string::npos ? joined.size() : end + 1;
        }
        return out;
    }
    std::string LastStringCodePoints() override { return calls_.Bytes("codePoints"); }
    size_t LiveHandles() override { return bridge_->LiveHandles(); }

private:
    CallsClass calls_;
    std::shared_ptr<JniJavaBridge> bridge_ = std::make_shared<JniJavaBridge>(env);
};

class JvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running with a null env.
        ASSERT_NE(env, nullptr) << "no Java VM";
        vmOutput.clear();
    }
    void TearDown() override {
        // The factory is reset before the checks, so that JNI use during the reset is covered by
        // them too. The test body's locals are already destroyed by then, which covers their
        // releases as well.
        NativePluginFactory::ResetForTests();
        EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
        EXPECT_EQ(vmOutput.find("WARNING"), std::string::npos) << vmOutput;
        EXPECT_EQ(vmOutput.find("FATAL"), std::string::npos) << vmOutput;
    }
};

class AndroidPluginInJvm : public JvmTest, public ::testing::WithParamInterface<AndroidCase> {};

TEST_P(AndroidPluginInJvm, Case) {
    JvmJavaWorld world;
    GetParam().run(world);
}

// The case's name becomes part of the test's name, so it must be unique in the list and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AndroidPluginInJvm, ::testing::ValuesIn(AndroidCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class JniJavaBridgeTest : public JvmTest {};

TEST_F(JniJavaBridgeTest, WrongNamesAndTypesBecomeTheJavaErrorsJniRaises) {
    JvmJavaWorld world;
    world.Reset(true);
    JniJavaBridge& java = world.Jni();
    // The messages' wording is the VM's; they name what was missing.
    const auto expectJava = [](const std::function<void()>& run, const char* javaClass,
                               const char* named) {
        // Only a JavaException is caught; any other C++ exception leaves the lambda and fails the
        // test.
        try {
            run();
            ADD_FAILURE() << javaClass << " expected";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.JavaClass(), javaClass);
            EXPECT_NE(e.Message().find(named), std::string::npos) << e.Message();
        }
    };
    // Class names are passed with dots, but the VM's message has them with slashes.
    expectJava([&] { java.FindClass("android.os.NoSuchClass"); }, "java.lang.NoClassDefFoundError",
               "android/os/NoSuchClass");
    {
        const JavaRef player(java, java.FindClass("com.vantrel.engine.PlayerActivity"));
        // JNI looks a field up by name and type together, so an existing field asked for with
        // another type is reported as missing.
        expectJava(
            [&] { java.GetStaticObjectField(player.Get(), "currentActivity", "java.lang.String"); },
            "java.lang.NoSuchFieldError", "currentActivity");
        expectJava([&] { java.GetStaticIntField(player.Get(), "SDK_INT"); },
                   "java.lang.NoSuchFieldError", "SDK_INT");
        const JavaRef activity(java, java.GetStaticObjectField(player.Get(), "currentActivity",
                                                               "android.app.Activity"));
        ASSERT_TRUE(activity);
        // vibrate takes a long: an int argument names another method.
        expectJava([&] { java.Call(activity.Get(), "vibrate", JavaType::Void, {int32_t{5}}); },
                   "java.lang.NoSuchMethodError", "vibrate(I)V");
        // The return type is part of a method's signature as well: isInstalled returns a boolean,
        // so asking for an int finds nothing.
        expectJava(
            [&] { java.Call(activity.Get(), "isInstalled", JavaType::Int, {std::string("a")}); },
            "java.lang.NoSuchMethodError", "isInstalled(Ljava/lang/String;)I");
        const JavaRef statFs(java, java.FindClass("android.os.StatFs"));
        expectJava([&] { java.NewObject(statFs.Get(), {}); }, "java.lang.NoSuchMethodError",
                   "<init>()V");
        // The three are player, activity and statFs: none of the failed calls may leave a handle
        // behind.
        EXPECT_EQ(java.LiveHandles(), 3u);
    }
    EXPECT_EQ(java.LiveHandles(), 0u);
}

TEST_F(JniJavaBridgeTest, MalformedUtf8ArrivesAsReplacementCharacters) {
    JvmJavaWorld world;
    world.Reset(true);
    JniJavaBridge& java = world.Jni();
    const JavaRef player(java, java.FindClass("com.vantrel.engine.PlayerActivity"));
    const JavaRef activity(
        java, java.GetStaticObjectField(player.Get(), "currentActivity", "android.app.Activity"));
    // 0xFF never occurs in UTF-8, and 0xC3 needs a continuation byte but is followed by "b"; each
    // becomes one U+FFFD and the "b" is kept. The literal is split because "\xC3b" would read the
    // b as a further hex digit.
    java.Call(activity.Get(), "isInstalled", JavaType::Boolean,
              {std::string("a\xFF\xC3"
                           "b")});
    EXPECT_EQ(world.LastStringCodePoints(), "U+0061 U+FFFD U+FFFD U+0062");
}

TEST_F(JniJavaBridgeTest, ManyOperationsKeepNoLocalReferences) {
    // A thread that never returns to Java frees no local references by itself: thousands
    // of calls with string arrays must not grow the VM's table (the checker warns past 32).
    JvmJavaWorld world;
    world.Reset(true);
    JniJavaBridge& java = world.Jni();
    const JavaRef player(java, java.FindClass("com.vantrel.engine.PlayerActivity"));
    const JavaRef activity(
        java, java.GetStaticObjectField(player.Get(), "currentActivity", "android.app.Activity"));
    // With 40 strings, a single call that kept a reference to each without reserving room would
    // already pass the checker's mark.
    const std::vector<std::string> ids(40, "com.vantrel.sister");
    for (int i = 0; i < 2000; ++i) {
        java.Call(activity.Get(), "getNumberOfInstalledApps", JavaType::Int, {ids});
        java.Call(activity.Get(), "getCountry", JavaType::String, {});
    }
    // Just player and activity: the strings returned by getCountry do not count as handles.
    EXPECT_EQ(java.LiveHandles(), 2u);
    EXPECT_EQ(env->EnsureLocalCapacity(1), JNI_OK);
}

TEST_F(JniJavaBridgeTest, TheFactoryMakesAndroidPluginsOverTheVm) {
    JvmJavaWorld world;
    world.Reset(true);
    NativePluginFactory::SetPlatformChoice(NativePluginKind::Android);
    // The plugin gets a bridge installed from env, not the world's own. Its calls still show in
    // world.Calls() because both reach the same Java class.
    JniJavaBridge::InstallForFactories(env);
    {
        const std::shared_ptr<INativePlugin> plugin = NativePluginFactory().GetNativePlugin();
        auto* android = dynamic_cast<AndroidNativePlugin*>(plugin.get());
        ASSERT_NE(android, nullptr);
        EXPECT_TRUE(android->HasActivity());
        plugin->Vibrate(30);
        EXPECT_EQ(world.Calls(), std::vector<std::string>{"vibrate(30)"});
    }
}

// Starts the VM before the first test and ends it after the last (a process gets one).
class JavaVmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The first option points into this string, so it has to live until JNI_CreateJavaVM has
        // returned.
        std::string classPath = std::string("-Djava.class.path=") + TW_JNI_CLASSPATH;
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(CaptureVmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        // An option the VM does not know makes the start fail, so the JNI checker cannot be
        // dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        void* made = nullptr;
        const jint result = JNI_CreateJavaVM(&vm, &made, &args);
        ASSERT_EQ(result, JNI_OK) << "the Java VM did not start: " << vmOutput;
        env = static_cast<JNIEnv*>(made);
    }
    void TearDown() override {
        // vm is still null if the start failed.
        if (vm) vm->DestroyJavaVM();
        vm = nullptr;
        env = nullptr;
    }
};

// The initialiser registers the environment before main runs the tests. GoogleTest takes ownership
// of the object, so it must not be deleted here.
const auto* const kVm = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

}  // namespace
}  // namespace tw::test
