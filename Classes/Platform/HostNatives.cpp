// What the host activity's VM calls in this library: JNI_OnLoad when the library is loaded, and
// the two native methods of the host class that read the window size.
#include "Platform/BridgeLogTag.h"
#include "base/Log.h"
#include "jni/JniUtil.h"
#include "runtime/SceneRunner.h"

#include <jni.h>

// JNI export names: the host class prefix (Java_com_brimly_unicycle_HostActivity), "_", the method.
#define UNICYCLE_JNI_PASTE(prefix, method) prefix##_##method
#define UNICYCLE_JNI_EXPORT(prefix, method) UNICYCLE_JNI_PASTE(prefix, method)

// The class loader is taken here because, as on Android, this is the one moment the loader that
// loaded the library is the one FindClass uses; threads attached later see only the system's.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    spoke::jni::setJavaVM(vm);
    JNIEnv* env = spoke::jni::environment();
    if (!env) return JNI_VERSION_1_6;
    jclass host = env->FindClass(UNICYCLE_HOST_CLASS);
    if (host) {
        spoke::jni::rememberClassLoader(env, host);
        env->DeleteLocalRef(host);
    } else {
        spoke::jni::clearException(env);
    }
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT jfloat JNICALL UNICYCLE_JNI_EXPORT(UNICYCLE_HOST_JNI_PREFIX, windowSizeX)(JNIEnv*,
                                                                                               jclass) {
    spoke::logTagged(spoke::LogPriority::Debug, kBridgeLogTag, "windowSizeX");
    float width = spoke::SceneRunner::shared().windowSize().width;
    spoke::logTagged(spoke::LogPriority::Debug, kBridgeLogTag, "windowSizeX %f", width);
    return width;
}

extern "C" JNIEXPORT jfloat JNICALL UNICYCLE_JNI_EXPORT(UNICYCLE_HOST_JNI_PREFIX, windowSizeY)(JNIEnv*,
                                                                                               jclass) {
    spoke::logTagged(spoke::LogPriority::Debug, kBridgeLogTag, "windowSizeY");
    float height = spoke::SceneRunner::shared().windowSize().height;
    spoke::logTagged(spoke::LogPriority::Debug, kBridgeLogTag, "windowSizeY %f", height);
    return height;
}
