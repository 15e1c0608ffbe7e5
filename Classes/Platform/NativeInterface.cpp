#include "Platform/NativeInterface.h"

#include "Platform/BridgeLogTag.h"
#include "base/Log.h"
#include "jni/HeldCalls.h"
#include "jni/JniUtil.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace {

// A host without a method keeps the call a no-op; the log says so once per method, not on
// every call.
void noteMissing(const char* method, const char* signature) {
    static std::mutex guard;
    static std::set<std::string> noted;
    const std::lock_guard<std::mutex> lock(guard);
    if (!noted.insert(method).second) return;
    spoke::logTagged(spoke::LogPriority::Warn, kBridgeLogTag, "the host has no %s %s; calls to it do nothing",
                     method, signature);
}

// One call of a static void method of the host activity. The class reference of the lookup is
// released when the call goes out of scope; a host without the method leaves it empty.
class HostCall {
  public:
    HostCall(const char* method, const char* signature) : name_(method) {
        found_ = spoke::jni::findStaticMethod(method_, UNICYCLE_HOST_CLASS, method, signature);
        // Without a Java VM (no host at all) every call is a no-op by design.
        if (!found_ && spoke::jni::javaVM()) noteMissing(method, signature);
    }
    ~HostCall() {
        if (found_) method_.env->DeleteLocalRef(method_.classRef);
    }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

    explicit operator bool() const { return found_; }
    JNIEnv* env() const { return method_.env; }

    // An exception thrown by the host method must not stay pending: the next JNI call on this
    // thread would be made with it and abort the app.
    template <typename... Args> void invoke(Args... args) {
        method_.env->CallStaticVoidMethod(method_.classRef, method_.method, args...);
        if (spoke::jni::clearException(method_.env))
            spoke::logTagged(spoke::LogPriority::Warn, kBridgeLogTag, "%s threw; the exception was cleared",
                             name_);
    }

  private:
    const char* name_;
    spoke::jni::StaticMethod method_;
    bool found_ = false;
};

// A Java string made from a C string for one call and released with it.
class JavaString {
  public:
    JavaString(JNIEnv* env, const char* text) : env_(env), ref_(text ? env->NewStringUTF(text) : nullptr) {
        if (!ref_) spoke::jni::clearException(env_);
    }
    ~JavaString() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    JavaString(const JavaString&) = delete;
    JavaString& operator=(const JavaString&) = delete;

    explicit operator bool() const { return ref_ != nullptr; }
    jstring get() const { return ref_; }

  private:
    JNIEnv* env_;
    jstring ref_;
};

void callWithString(const char* method, const char* text) {
    HostCall call(method, "(Ljava/lang/String;)V");
    if (!call) return;
    JavaString string(call.env(), text);
    if (string) call.invoke(string.get());
}

void callWithInt(const char* method, int value) {
    HostCall call(method, "(I)V");
    if (call) call.invoke(static_cast<jint>(value));
}

void callWithNothing(const char* method) {
    HostCall call(method, "()V");
    if (call) call.invoke();
}

// Makes the call now or, while the host is still starting, when it is ready, in the order the
// game made its calls.
template <typename Call> void deliver(Call call) {
    if (spoke::jni::callsHeld()) {
        spoke::jni::holdCall(std::move(call));
    } else {
        call();
    }
}

// A copy of a C string for a call that may run later; null stays null.
class TextCopy {
  public:
    explicit TextCopy(const char* text) : text_(text ? text : ""), null_(!text) {}
    const char* get() const { return null_ ? nullptr : text_.c_str(); }

  private:
    std::string text_;
    bool null_;
};

} // namespace

extern "C" {

void setWindowSize(float width, float height) {
    deliver([width, height] {
        HostCall call("setWindowSize", "(FF)V");
        if (call) call.invoke(static_cast<jfloat>(width), static_cast<jfloat>(height));
    });
}

void onSceneEnter(int sceneCode) {
    deliver([sceneCode] { callWithInt("onSceneEnter", sceneCode); });
}

void rankingShowLeaderBoard(int board) {
    deliver([board] { callWithInt("rankingShowLeaderBoard", board); });
}

void rankingReportScore(int64_t score, int board) {
    deliver([score, board] {
        HostCall call("rankingReportScore", "(JI)V");
        if (call) call.invoke(static_cast<jlong>(score), static_cast<jint>(board));
    });
}

void launchWebView(const char* page) {
    deliver([page = TextCopy(page)] { callWithString("launchWebView", page.get()); });
}

void launchTwitter(int kind, int64_t score, const char* unit) {
    deliver([kind, score, unit = TextCopy(unit)] {
        HostCall call("launchTwitter", "(IJLjava/lang/String;)V");
        if (!call) return;
        JavaString unitText(call.env(), unit.get());
        if (unitText) call.invoke(static_cast<jint>(kind), static_cast<jlong>(score), unitText.get());
    });
}

void showReviewPopup() {
    deliver([] { callWithNothing("showReviewPopup"); });
}

void reportFlurryWithGameCount(int count) {
    deliver([count] { callWithInt("reportFlurryWithGameCount", count); });
}

void reportFlurryWithEvent(const char* event) {
    deliver([event = TextCopy(event)] { callWithString("reportFlurryWithEvent", event.get()); });
}

void showWallAd() {
    deliver([] { callWithNothing("showWallAd"); });
}

void showInterstitialAdWithCount(int count) {
    deliver([count] { callWithInt("showOptionalAd", count); });
}

void showInterstitialAdEveryTime() {
    deliver([] { callWithNothing("showOptionalAdRank"); });
}

void showExitAd() {
    deliver([] { callWithNothing("showExitAd"); });
}

bool getIsNeedToDisplay() {
    return true;
}

} // extern "C"
