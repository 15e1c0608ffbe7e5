/*
 * Drives the game's outgoing calls into a real JVM and compares the lines a test host wrote down
 * with the lines expected. A single table pairs the calls with their lines, and several tests
 * replay it: against the full host, against one lacking a method, and while calls are held. The
 * remembered class loader decides which host is reached, so a test switches hosts by remembering
 * another. The JVM, its hosts and their lists outlive a test, so the fixture empties the lists
 * before it and puts the loader, log sink and view back after it.
 */
#include "test_jvm.h"

#include "Platform/NativeInterface.h"
#include "Platform/RoundedScore.h"
#include "base/Log.h"
#include "jni/HeldCalls.h"
#include "jni/JniUtil.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct BridgeCall {
    std::function<void()> call;
    std::string received; // what the host writes down
};

// Every outgoing call once, with what the host receives.
const std::vector<BridgeCall>& everyCall() {
    // The expected text follows the host's way of writing: floats with a decimal, strings in
    // quotes, 64-bit numbers in full. The two interstitial calls arrive under other method names,
    // showOptionalAd and showOptionalAdRank. Tests below rely on the table's 13 entries and their
    // order.
    static const std::vector<BridgeCall> calls = {
        {[] { setWindowSize(320, 568); }, "setWindowSize(320.0, 568.0)"},
        {[] { onSceneEnter(4); }, "onSceneEnter(4)"},
        {[] { rankingShowLeaderBoard(1); }, "rankingShowLeaderBoard(1)"},
        {[] { rankingReportScore(roundedScore(234.5f), 1); }, "rankingReportScore(235, 1)"},
        {[] { launchWebView("brimly_appinfo"); }, "launchWebView(\"brimly_appinfo\")"},
        {[] { launchTwitter(2, 5000000000LL, "m"); }, "launchTwitter(2, 5000000000, \"m\")"},
        {[] { showReviewPopup(); }, "showReviewPopup()"},
        {[] { reportFlurryWithGameCount(12); }, "reportFlurryWithGameCount(12)"},
        {[] { reportFlurryWithEvent("T_GAME_START"); }, "reportFlurryWithEvent(\"T_GAME_START\")"},
        {[] { showWallAd(); }, "showWallAd()"},
        {[] { showInterstitialAdWithCount(3); }, "showOptionalAd(3)"},
        {[] { showInterstitialAdEveryTime(); }, "showOptionalAdRank()"},
        {[] { showExitAd(); }, "showExitAd()"},
    };
    return calls;
}

// Each test starts and ends with the full host's loader remembered, as after the library loaded,
// and leaves the JNI checks silent.
class BridgeTest : public ::testing::Test {
  protected:
    // The environment is checked first because it is null when the JVM or its hosts could not be
    // set up, and the lines after it need it. Taking the calls and VM lines throws away what came
    // before this test.
    void SetUp() override {
        env_ = testjvm::env();
        ASSERT_NE(env_, nullptr);
        testjvm::takeCalls(testjvm::fullHost());
        testjvm::takeCalls(testjvm::lackingHost());
        testjvm::takeVmLines();
    }
    // The log sinks set in these tests capture local variables by reference, so the sink must be
    // gone before another test logs.
    void TearDown() override {
        spoke::jni::rememberClassLoader(env_, testjvm::fullHost());
        spoke::setLogSink(nullptr);
        spoke::SceneRunner::shared().setView(nullptr);
        // The JVM runs with -Xcheck:jni, which prints its complaints as VM output, so a single
        // line here fails the test.
        EXPECT_EQ(testjvm::takeVmLines(), std::vector<std::string>{});
    }

    JNIEnv* env_ = nullptr;
};

TEST_F(BridgeTest, LoadingTheLibraryKeepsTheVmAndTheHostLoaderForLaterThreads) {
    EXPECT_EQ(spoke::jni::javaVM(), testjvm::vm());
    // The host class is not on the class path: only its own loader, taken at load, finds it.
    std::thread([] { onSceneEnter(3); }).join();
    EXPECT_EQ(testjvm::takeCalls(testjvm::fullHost()), std::vector<std::string>{"onSceneEnter(3)"});
}

TEST_F(BridgeTest, EachCallReachesItsHostMethodWithItsArguments) {
    for (const BridgeCall& c : everyCall()) {
        c.call();
        EXPECT_EQ(testjvm::takeCalls(testjvm::fullHost()), std::vector<std::string>{c.received});
        EXPECT_FALSE(env_->ExceptionCheck());
    }
}

// The missing method is logged once, however often it is called.
TEST_F(BridgeTest, HostLackingOneMethodSkipsThatCallOnly) {
    spoke::jni::rememberClassLoader(env_, testjvm::lackingHost());
    std::vector<std::string> logged;
    spoke::setLogSink([&](const std::string& tag, spoke::LogPriority priority, const std::string& text) {
        // Other tags and priorities are passed over, so unrelated log lines cannot upset the exact
        // comparison below.
        if (tag == "NativeInterface" && priority == spoke::LogPriority::Warn) logged.push_back(text);
    });
    std::vector<std::string> expected;
    // The second round shows that the warning is not repeated.
    for (int round = 0; round < 2; ++round) {
        for (const BridgeCall& c : everyCall()) {
            c.call();
            EXPECT_FALSE(env_->ExceptionCheck());
            // The "(" joined to the name makes this match the whole method name, not a longer one
            // that starts the same.
            if (c.received.rfind(BRIDGE_LACKING_METHOD "(", 0) != 0) expected.push_back(c.received);
        }
    }
    // Checks the test itself: with 13 calls and one missing, two rounds must leave 2 * 12 = 24. A
    // macro that matched no entry would give 26.
    EXPECT_EQ(expected.size(), 2 * (everyCall().size() - 1));
    EXPECT_EQ(testjvm::takeCalls(testjvm::lackingHost()), expected);
    EXPECT_EQ(testjvm::takeCalls(testjvm::fullHost()), std::vector<std::string>{});
    EXPECT_EQ(logged, std::vector<std::string>{"the host has no " BRIDGE_LACKING_METHOD
                                               " (IJLjava/lang/String;)V; calls to it do nothing"});
}

TEST_F(BridgeTest, TenThousandCallsLeaveNoLocalReferenceBehind) {
    constexpr int kCalls = 10000;
    constexpr int kLeaks = 64;
    // References may already be live at this point, so the test compares against this count and
    // not against zero.
    const int before = testjvm::liveLocalReferences();
    for (jclass host : {testjvm::fullHost(), testjvm::lackingHost()}) {
        spoke::jni::rememberClassLoader(env_, host);
        for (int i = 0; i < kCalls; i++)
            everyCall()[i % everyCall().size()].call();
        // Guards against a loop that passes because nothing was called. The bound is 120000 / 13 =
        // 9230 in whole numbers. The lacking host misses the one call taking an int, a long and a
        // string, the sixth entry. 10000 calls are 769 full rounds and three more, so it misses
        // 769 and receives 9231.
        EXPECT_GT(testjvm::takeCalls(host).size(), kCalls * 12 / 13);
    }
    EXPECT_EQ(testjvm::liveLocalReferences(), before);
    EXPECT_EQ(testjvm::takeVmLines(), std::vector<std::string>{});

    // The count does see a leak: a method looked up by hand, its class reference kept each time.
    spoke::jni::rememberClassLoader(env_, testjvm::fullHost());
    // The frame makes room for the 64 references, so the JNI checks do not complain about them,
    // and lets one PopLocalFrame drop them all.
    env_->PushLocalFrame(kLeaks + 16);
    for (int i = 0; i < kLeaks; i++) {
        spoke::jni::StaticMethod leaked;
        spoke::jni::findStaticMethod(leaked, UNICYCLE_HOST_CLASS, "showWallAd", "()V");
    }
    // At least, not exactly: a lookup may leave more than one reference.
    EXPECT_GE(testjvm::liveLocalReferences() - before, kLeaks);
    env_->PopLocalFrame(nullptr);
    EXPECT_EQ(testjvm::liveLocalReferences(), before);
}

TEST_F(BridgeTest, WindowSizeAskedFromJavaIsTheDesignSizeOfTheMoment) {
    struct Case {
        spoke::Size frame;
        std::string answered;
    };
    // The width stays 320 and the height follows the frame's shape: 320 * 1136 / 640 = 568, and
    // 320 * 1024 / 768 = 426.67, answered as 427.
    const Case cases[] = {
        {{640, 960}, "320.0 x 480.0"}, {{640, 1136}, "320.0 x 568.0"}, {{768, 1024}, "320.0 x 427.0"}};
    std::vector<std::string> logged;
    spoke::setLogSink([&](const std::string& tag, spoke::LogPriority priority, const std::string& text) {
        if (tag == "NativeInterface" && priority == spoke::LogPriority::Debug) logged.push_back(text);
    });
    for (const Case& c : cases) {
        auto view = std::make_unique<spoke::View>("bridge", c.frame);
        view->setDesignResolution({320, 480}, spoke::ResolutionPolicy::FixedWidth);
        spoke::SceneRunner::shared().setView(std::move(view));
        EXPECT_EQ(testjvm::callString(testjvm::fullHost(), "windowSize"), c.answered);
    }
    // A question logs its name and then its name with the value, and a size takes two questions,
    // so three cases give 12 lines. The last four belong to the 768 x 1024 frame.
    EXPECT_EQ(logged.size(), 4 * std::size(cases));
    EXPECT_EQ(std::vector<std::string>(logged.end() - 4, logged.end()),
              (std::vector<std::string>{"windowSizeX", "windowSizeX 320.000000", "windowSizeY",
                                        "windowSizeY 427.000000"}));
}

TEST_F(BridgeTest, HostMethodThatThrowsLeavesNothingPendingForTheNextCall) {
    // This arms the host without throwing yet, which the ASSERT below confirms; the exception
    // comes with the next call.
    jmethodID throwNext = env_->GetStaticMethodID(testjvm::fullHost(), "throwOnNextCall", "()V");
    env_->CallStaticVoidMethod(testjvm::fullHost(), throwNext);
    ASSERT_FALSE(env_->ExceptionCheck());
    reportFlurryWithEvent("E_RETRY_BUTTON");
    EXPECT_FALSE(env_->ExceptionCheck());
    onSceneEnter(0);
    // The call that threw is in the list too: the host had received it, and only its exception was
    // dropped.
    EXPECT_EQ(testjvm::takeCalls(testjvm::fullHost()),
              (std::vector<std::string>{"reportFlurryWithEvent(\"E_RETRY_BUTTON\")", "onSceneEnter(0)"}));
}

TEST_F(BridgeTest, CallsMadeWhileTheHostStartsReachItInOrderOnceItIsReady) {
    // From here on calls are kept back, and the empty list below shows that none slips through
    // before releaseCalls().
    spoke::jni::holdCalls();
    std::vector<std::string> expected;
    for (const BridgeCall& c : everyCall()) {
        c.call();
        expected.push_back(c.received);
    }
    // The caller's texts may be gone by the time the host is ready.
    std::string event = "T_HELP";
    reportFlurryWithEvent(event.c_str());
    event = "overwritten";
    // A null string adds nothing to the expected list: the call is dropped while holding as well.
    launchWebView(nullptr);
    expected.push_back("reportFlurryWithEvent(\"T_HELP\")");
    EXPECT_EQ(testjvm::takeCalls(testjvm::fullHost()), std::vector<std::string>{});

    spoke::jni::releaseCalls();
    EXPECT_FALSE(spoke::jni::callsHeld());
    EXPECT_EQ(testjvm::takeCalls(testjvm::fullHost()), expected);
    // With the queue released, a new call reaches the host at once.
    showExitAd();
    EXPECT_EQ(testjvm::takeCalls(testjvm::fullHost()), std::vector<std::string>{"showExitAd()"});
}

TEST_F(BridgeTest, NullStringDropsItsCallOnly) {
    launchWebView(nullptr);
    launchTwitter(1, 100, nullptr);
    reportFlurryWithEvent(nullptr);
    // The call after the three dropped ones shows that they left the bridge working.
    showExitAd();
    EXPECT_EQ(testjvm::takeCalls(testjvm::fullHost()), std::vector<std::string>{"showExitAd()"});
}

TEST_F(BridgeTest, NeedToDisplayIsTrueAndCallsNothing) {
    spoke::jni::rememberClassLoader(env_, testjvm::lackingHost());
    EXPECT_TRUE(getIsNeedToDisplay());
    EXPECT_EQ(testjvm::takeCalls(testjvm::lackingHost()), std::vector<std::string>{});
}

TEST(RoundedScore, RoundsHalfAwayFromZeroAndStaysInRange) {
    struct Case {
        double hundredths;
        int64_t rounded;
    };
    // Halves go away from zero on both sides, so 234.5 gives 235 and -234.5 gives -235. Values
    // beyond 64 bits stop at the nearest limit, and NaN gives 0.
    const Case cases[] = {
        {234.5, 235},   {234.49, 234},     {0.4, 0},           {0.5, 1},
        {-234.5, -235}, {1e30, INT64_MAX}, {-1e30, INT64_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundedScore(c.hundredths), c.rounded) << c.hundredths;
}

} // namespace
