/*
 * Tests the lookup of static Java methods from native code and the attaching of native threads to
 * the VM. Each test sets the remembered class loader, or the VM itself, to the state it needs, and
 * the fixture puts both back afterwards. A found method hands its caller a local class reference
 * to delete, while a failed lookup must leave neither a reference nor a pending exception. Leaks
 * show up as VM lines, which the fixture expects to be empty.
 */
#include "test_jvm.h"

#include "jni/JniUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kProbeClass = "com/brimly/unicycle/probe/ArgumentProbe";

// Each test starts and ends with the host's loader remembered, as after the library loaded,
// and leaves the JNI checks silent.
class JniUtilTest : public ::testing::Test {
  protected:
    void SetUp() override {
        env_ = testjvm::env();
        ASSERT_NE(env_, nullptr);
        testjvm::takeVmLines();
    }
    void TearDown() override {
        // One test sets the VM to null and others change the loader, so both are restored
        // whichever test ran.
        spoke::jni::setJavaVM(testjvm::vm());
        spoke::jni::rememberClassLoader(env_, testjvm::fullHost());
        EXPECT_EQ(testjvm::takeVmLines(), std::vector<std::string>{});
    }

    // Whether a thread that starts now, and so is attached by the utility, finds the method.
    static bool foundOnNewThread(const char* classPath, const char* name, const char* signature) {
        bool found = false;
        std::thread([&] {
            spoke::jni::StaticMethod method;
            found = spoke::jni::findStaticMethod(method, classPath, name, signature);
            // A local reference belongs to the thread that got it, so it is deleted here and not
            // after the join.
            if (found) method.env->DeleteLocalRef(method.classRef);
        }).join();
        return found;
    }

    JNIEnv* env_ = nullptr;
};

TEST_F(JniUtilTest, FoundMethodTakesEachArgumentKindTheBridgeUses) {
    jclass probe = testjvm::isolatedClass("com.brimly.unicycle.probe.ArgumentProbe");
    ASSERT_NE(probe, nullptr);
    // The probe is in neither host's folder, so its own loader must be remembered before the
    // lookup.
    spoke::jni::rememberClassLoader(env_, probe);

    spoke::jni::StaticMethod take;
    ASSERT_TRUE(spoke::jni::findStaticMethod(take, kProbeClass, "take", "(IJFZLjava/lang/String;)V"));
    EXPECT_EQ(take.env, env_);
    jstring text = env_->NewStringUTF("km");
    // The arguments pass through C varargs, where nothing converts them to the Java signature, so
    // each is given its exact JNI type. 1 << 40 is 1099511627776, too large for 32 bits.
    take.env->CallStaticVoidMethod(take.classRef, take.method, jint{-7}, jlong{1} << 40, jfloat{2.5f},
                                   jboolean{JNI_TRUE}, text);
    ASSERT_FALSE(spoke::jni::clearException(env_));
    env_->DeleteLocalRef(text);
    env_->DeleteLocalRef(take.classRef);

    EXPECT_EQ(testjvm::callString(probe, "last"), "-7 1099511627776 2.5 true km");
    // isolatedClass returns a global reference, which the caller must delete.
    env_->DeleteGlobalRef(probe);
}

TEST_F(JniUtilTest, MissingClassOrMethodAnswersFalseWithNothingPendingAndNoReferenceLeft) {
    struct Lookup {
        const char* classPath;
        const char* name;
        const char* signature;
    };
    // The lookups fail in turn on the class, the method name, the arguments and the return type:
    // takeCalls exists but returns a string array, not void.
    const Lookup missing[] = {
        {"com/brimly/unicycle/NoSuchHost", "showWallAd", "()V"},
        {UNICYCLE_HOST_CLASS, "noSuchMethod", "()V"},
        {UNICYCLE_HOST_CLASS, "showWallAd", "(I)V"},
        {UNICYCLE_HOST_CLASS, "takeCalls", "()V"},
    };
    // Without the loader even the host class is not found, so the second round ends every lookup
    // at the class.
    for (bool throughLoader : {true, false}) {
        spoke::jni::rememberClassLoader(env_, throughLoader ? testjvm::fullHost() : nullptr);
        for (const Lookup& lookup : missing) {
            SCOPED_TRACE(std::string(lookup.name) + lookup.signature + (throughLoader ? " via loader" : ""));
            // Repeating each lookup lets a single leaked reference per try pile up until the JNI
            // checks warn of it.
            for (int i = 0; i < 1000; i++) {
                spoke::jni::StaticMethod method;
                ASSERT_FALSE(
                    spoke::jni::findStaticMethod(method, lookup.classPath, lookup.name, lookup.signature));
                ASSERT_EQ(method.classRef, nullptr);
                ASSERT_FALSE(env_->ExceptionCheck());
            }
        }
    }
    EXPECT_EQ(testjvm::takeVmLines(), std::vector<std::string>{});
}

TEST_F(JniUtilTest, ThreadAttachedLaterFindsClassesThroughTheRememberedLoader) {
    jclass probe = testjvm::isolatedClass("com.brimly.unicycle.probe.ArgumentProbe");
    ASSERT_NE(probe, nullptr);
    spoke::jni::rememberClassLoader(env_, nullptr);
    EXPECT_FALSE(foundOnNewThread(kProbeClass, "last", "()Ljava/lang/String;"));

    spoke::jni::rememberClassLoader(env_, probe);
    EXPECT_TRUE(foundOnNewThread(kProbeClass, "last", "()Ljava/lang/String;"));
    env_->DeleteGlobalRef(probe);
}

TEST_F(JniUtilTest, ThreadTheUtilityAttachedLeavesTheVmWhenItEnds) {
    jclass localClass = env_->FindClass("java/lang/Thread");
    // A local reference is valid only on its own thread, and this class is used on two, so it
    // needs a global one.
    auto threadClass = static_cast<jclass>(env_->NewGlobalRef(localClass));
    env_->DeleteLocalRef(localClass);
    jmethodID activeCount = env_->GetStaticMethodID(threadClass, "activeCount", "()I");
    auto liveThreads = [&](JNIEnv* env) {
        jint count = env->CallStaticIntMethod(threadClass, activeCount);
        EXPECT_FALSE(spoke::jni::clearException(env));
        return count;
    };
    jint before = liveThreads(env_);

    jint during = 0;
    std::thread([&] {
        JNIEnv* attached = spoke::jni::environment();
        // ASSERT returns from the lambda only; the outer test goes on to the checks below.
        ASSERT_NE(attached, nullptr);
        EXPECT_EQ(spoke::jni::environment(), attached);
        during = liveThreads(attached);
    }).join();

    EXPECT_EQ(during, before + 1);
    // Nothing in the test detaches the thread, so the count falls back only if the utility does so
    // as the thread ends.
    EXPECT_EQ(liveThreads(env_), before);
    env_->DeleteGlobalRef(threadClass);
}

TEST_F(JniUtilTest, WithoutVmThereIsNoEnvironmentAndNoMethod) {
    spoke::jni::setJavaVM(nullptr);
    EXPECT_EQ(spoke::jni::environment(), nullptr);
    spoke::jni::StaticMethod method;
    EXPECT_FALSE(spoke::jni::findStaticMethod(method, UNICYCLE_HOST_CLASS, "showWallAd", "()V"));
}

} // namespace
