/*
 * Drives the Java host through a real JVM inside the test process and checks what comes back:
 * trace events, leaderboard files, printed text and quit requests. The tests of a running host
 * share one JVM and one data folder, and reach static Java methods through callHost, which looks a
 * method up by name and JNI signature and then runs the call stored with it. Bridge events arrive
 * at a trace sink that is installed anew for each test and fills bridgeFields_. The tests of
 * starting and stopping run in child processes instead, which report through their exit code and
 * their log on stderr.
 */
#include "launcher/EmbeddedJvm.h"
#include "launcher/HostRequests.h"

#include "base/Trace.h"
#include "jni/JniUtil.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scratch_folder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Written with slashes, as JNI class lookups take it. The failed-start tests also append ".class"
// to it to get the file's path below a class path folder.
constexpr const char* kHostClass = "com/brimly/unicycle/HostActivity";

// One static host method, how to call it, and the trace fields its call must produce.
struct HostMethod {
    const char* name;
    // The JNI descriptor: parameter types in parentheses, then the return type.
    // "(IJLjava/lang/String;)V" takes an int, a long and a String and returns void. The lookup
    // matches it exactly, so the right name with another descriptor is not found.
    const char* signature;
    // The arguments pass through C varargs, where nothing checks them against the signature. Each
    // must already have the exact JNI type, hence the jint and jlong casts on literals.
    std::function<void(const spoke::jni::StaticMethod&)> call;
    // Compared verbatim, leading comma included, so spacing and number format count. Null in the
    // tests that check something other than the trace.
    const char* fields;
};

// The local reference is deleted by hand because this code is not called from Java: no return to a
// Java caller would free it, and references would pile up over the suite.
void callWithString(const spoke::jni::StaticMethod& m, const char* text) {
    jstring string = m.env->NewStringUTF(text);
    m.env->CallStaticVoidMethod(m.classRef, m.method, string);
    m.env->DeleteLocalRef(string);
}

const std::vector<HostMethod>& bridgeMethods() {
    using M = spoke::jni::StaticMethod;
    static const std::vector<HostMethod> methods = {
        {"setWindowSize", "(FF)V",
         [](const M& m) {
             // A float travels through varargs as a double, which JNI expects for an F parameter.
             // 320.5 has an exact binary form, so no rounding digits turn up in the trace.
             m.env->CallStaticVoidMethod(m.classRef, m.method, jfloat(320.5f), jfloat(480.0f));
         },
         R"(,"method":"setWindowSize","args":[320.5,480.0])"},
        {"onSceneEnter", "(I)V",
         [](const M& m) { m.env->CallStaticVoidMethod(m.classRef, m.method, jint(4)); },
         R"(,"method":"onSceneEnter","args":[4])"},
        {"rankingShowLeaderBoard", "(I)V",
         [](const M& m) { m.env->CallStaticVoidMethod(m.classRef, m.method, jint(1)); },
         R"(,"method":"rankingShowLeaderBoard","args":[1])"},
        // Beyond what a double holds exactly: the score must cross as a whole number.
        {"rankingReportScore", "(JI)V",
         [](const M& m) {
             // The value is 2^53 + 1. Passing through a double anywhere on the way would turn it
             // into 9007199254740992 and fail the comparison.
             m.env->CallStaticVoidMethod(m.classRef, m.method, jlong(9007199254740993LL), jint(2));
         },
         R"(,"method":"rankingReportScore","args":[9007199254740993,2])"},
        {"launchWebView", "(Ljava/lang/String;)V", [](const M& m) { callWithString(m, "brimly_appinfo"); },
         R"(,"method":"launchWebView","args":["brimly_appinfo"])"},
        {"launchTwitter", "(IJLjava/lang/String;)V",
         [](const M& m) {
             jstring unit = m.env->NewStringUTF("m \"q\" \\ \n\t\x01 \xc3\xa9");
             m.env->CallStaticVoidMethod(m.classRef, m.method, jint(2), jlong(-5), unit);
             m.env->DeleteLocalRef(unit);
         },
         R"(,"method":"launchTwitter","args":[2,-5,"m \"q\" \\ \n\t\u0001 \u00e9"])"},
        {"showReviewPopup", "()V", [](const M& m) { m.env->CallStaticVoidMethod(m.classRef, m.method); },
         R"(,"method":"showReviewPopup","args":[])"},
        {"reportFlurryWithGameCount", "(I)V",
         [](const M& m) { m.env->CallStaticVoidMethod(m.classRef, m.method, jint(7)); },
         R"(,"method":"reportFlurryWithGameCount","args":[7])"},
        {"reportFlurryWithEvent", "(Ljava/lang/String;)V",
         [](const M& m) { callWithString(m, "T_GAME_START"); },
         R"(,"method":"reportFlurryWithEvent","args":["T_GAME_START"])"},
        {"showWallAd", "()V", [](const M& m) { m.env->CallStaticVoidMethod(m.classRef, m.method); },
         R"(,"method":"showWallAd","args":[])"},
        {"showOptionalAd", "(I)V",
         [](const M& m) { m.env->CallStaticVoidMethod(m.classRef, m.method, jint(3)); },
         R"(,"method":"showOptionalAd","args":[3])"},
        {"showOptionalAdRank", "()V", [](const M& m) { m.env->CallStaticVoidMethod(m.classRef, m.method); },
         R"(,"method":"showOptionalAdRank","args":[])"},
        {"showExitAd", "()V", [](const M& m) { m.env->CallStaticVoidMethod(m.classRef, m.method); },
         R"(,"method":"showExitAd","args":[])"},
    };
    return methods;
}

// One JVM for the whole suite: a process cannot start a second one.
class EmbeddedHostTest : public testing::Test {
  protected:
    // Runs once, before the suite's first test. The outcome is only stored here; SetUp asserts it,
    // so a failed start fails each test of the suite by name.
    static void SetUpTestSuite() {
        folder_.emplace("data");
        dataFolder_ = folder_->path().string();
        started_ = launcher::startEmbeddedJvm(dataFolder_);
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // A fatal failure in SetUp skips the test body, so no host call is tried without a JVM.
    void SetUp() override {
        ASSERT_TRUE(started_);
        // The sink captures this fixture object, which gtest creates afresh for each test. It must
        // therefore be taken out again before the object dies.
        spoke::trace::setSink([this](const std::string& event, const std::string& fields) {
            if (event == "bridge") bridgeFields_.push_back(fields);
        });
    }

    // Removes the sink while the fixture it points to still exists; a later trace event would
    // otherwise write into a destroyed vector.
    void TearDown() override { spoke::trace::setSink(nullptr); }

    // Calls a host method and answers whether it was found; no Java exception may be left.
    static bool callHost(const HostMethod& method) {
        spoke::jni::StaticMethod found;
        // Returns before the stored call is touched, so a HostMethod with a null call is usable as
        // long as the lookup is expected to fail.
        if (!spoke::jni::findStaticMethod(found, kHostClass, method.name, method.signature)) return false;
        method.call(found);
        // The check has to come before the clear, which wipes the answer. The clear is needed
        // because a pending exception would upset the JNI calls of later tests. A false result
        // thus means either not found or threw.
        bool threw = found.env->ExceptionCheck();
        found.env->ExceptionClear();
        found.env->DeleteLocalRef(found.classRef);
        return !threw;
    }

    // Optional so that the folder is made in SetUpTestSuite and not at program start: the death
    // tests run this binary again, and each child would otherwise make a folder it has no use for.
    static std::optional<scratch::ScratchFolder> folder_;
    static std::string dataFolder_;
    static bool started_;
    // Not static, unlike the JVM state, so each test begins with an empty list.
    std::vector<std::string> bridgeFields_;
};

std::optional<scratch::ScratchFolder> EmbeddedHostTest::folder_;
std::string EmbeddedHostTest::dataFolder_;
bool EmbeddedHostTest::started_ = false;

TEST_F(EmbeddedHostTest, EveryBridgeMethodReachesTheTraceWithItsArguments) {
    // Clearing before each call and comparing the whole list demands exactly one event per call: a
    // method that traces twice fails just as one that traces nothing.
    for (const HostMethod& method : bridgeMethods()) {
        SCOPED_TRACE(method.name);
        bridgeFields_.clear();
        ASSERT_TRUE(callHost(method));
        EXPECT_EQ(bridgeFields_, std::vector<std::string>{method.fields});
    }
}

// A file that cannot be opened reads as an empty string. Comparing with a non-empty text therefore
// also proves that the file exists.
std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(EmbeddedHostTest, ReportedScoresAreKeptBestFirstInTheDataFolder) {
    struct Board {
        // The numbers differ from one another and from board 2, which the bridge test reports to,
        // because the suite shares one data folder and boards stay there between tests.
        jint number;
        const char* before; // the file's text before the reports, null for no file
        // Reported one call at a time, in this order. The orders are chosen to show the sorting:
        // 500, 900, 100 must end as 900, 500, 100, and of the rising scores 1 to 11 the lowest, 1,
        // must drop out.
        std::vector<jlong> reported;
        const char* after;
    };
    const Board boards[] = {
        {7, nullptr, {500, 900, 100}, "900\n500\n100\n"},
        // An unreadable file is replaced by a fresh board, not a reason to fail.
        {8, "garbage\n", {300}, "300\n"},
        // Ten places are kept.
        {9, "", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "11\n10\n9\n8\n7\n6\n5\n4\n3\n2\n"},
    };
    for (const Board& board : boards) {
        SCOPED_TRACE(board.number);
        const std::string path = dataFolder_ + "/leaderboard_" + std::to_string(board.number) + ".txt";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the host looks at the file.
        if (board.before) std::ofstream(path) << board.before;
        for (jlong score : board.reported) {
            HostMethod call{"rankingReportScore", "(JI)V",
                            [score, &board](const spoke::jni::StaticMethod& m) {
                                // Both values already have their JNI types, jlong and jint,
                                // matching "(JI)V" without casts.
                                m.env->CallStaticVoidMethod(m.classRef, m.method, score, board.number);
                            },
                            nullptr};
            ASSERT_TRUE(callHost(call));
        }
        EXPECT_EQ(fileText(path), board.after);
    }
}

// A full disk: the fresh file beside the board leads to /dev/full, whose writes fail with "No
// space left on device".
TEST_F(EmbeddedHostTest, ABoardThatCannotBeWrittenLeavesNoFreshFileBehind) {
    constexpr jint kBoard = 11;
    const std::string path = dataFolder_ + "/leaderboard_" + std::to_string(kBoard) + ".txt";
    std::ofstream(path) << "700\n";
    // The link must stand before the report: a write to the ".new" name then follows it to the
    // full device, while the board itself stays an ordinary file.
    ASSERT_EQ(::symlink("/dev/full", (path + ".new").c_str()), 0);
    HostMethod call{"rankingReportScore", "(JI)V",
                    [](const spoke::jni::StaticMethod& m) {
                        // A constexpr local can be read here without being captured.
                        m.env->CallStaticVoidMethod(m.classRef, m.method, jlong(900), kBoard);
                    },
                    nullptr};
    // Also checks that the failed write does not surface as a Java exception, since callHost
    // answers false for one.
    ASSERT_TRUE(callHost(call));
    std::error_code ec;
    // symlink_status looks at the link itself instead of following it, so a remaining link counts
    // as a file left behind whatever it leads to.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".new", ec)));
    // The old board must survive untouched: neither emptied nor holding the new 900.
    EXPECT_EQ(fileText(path), "700\n");
}

TEST_F(EmbeddedHostTest, ShareTextShowsTheDistanceInMetres) {
    // Scores count hundredths of a metre: 12345 reads as 123.45. The score 7 checks the zero
    // padding, since it must read 0.07 and not 0.7. The kind picks the sentence.
    struct Share {
        jint kind;
        jlong score;
        const char* text;
    };
    for (const Share& share : {Share{1, 12345, "My best ride on the unicycle is 123.45 m!"},
                               Share{2, 7, "I just rode the unicycle for 0.07 m!"}}) {
        HostMethod call{"launchTwitter", "(IJLjava/lang/String;)V",
                        [share](const spoke::jni::StaticMethod& m) {
                            jstring unit = m.env->NewStringUTF("m");
                            m.env->CallStaticVoidMethod(m.classRef, m.method, share.kind, share.score, unit);
                            m.env->DeleteLocalRef(unit);
                        },
                        nullptr};
        // The capture redirects the process's stdout descriptor, so it also catches what Java code
        // prints in this process.
        testing::internal::CaptureStdout();
        bool called = callHost(call);
        std::string printed = testing::internal::GetCapturedStdout();
        // Asserted only after the capture has ended. Leaving the test with a capture open would
        // break the next one, as gtest allows one at a time.
        ASSERT_TRUE(called);
        EXPECT_NE(printed.find(share.text), std::string::npos) << printed;
    }
}

// The launcher has the host load the game's library, so its JNI_OnLoad runs and the host's
// native window-size methods bind to it.
TEST_F(EmbeddedHostTest, TheHostReadsTheWindowSizeFromTheGameLibrary) {
    spoke::SceneRunner::shared().setView(std::make_unique<spoke::View>("host test", spoke::Size{320, 480}));
    HostMethod call{"setWindowSize", "(FF)V",
                    [](const spoke::jni::StaticMethod& m) {
                        m.env->CallStaticVoidMethod(m.classRef, m.method, jfloat(320), jfloat(480));
                    },
                    nullptr};
    testing::internal::CaptureStdout();
    bool called = callHost(call);
    std::string printed = testing::internal::GetCapturedStdout();
    // The scene runner is shared by the process, so the view is taken out before the assertions; a
    // failure then cannot leave it behind for other tests.
    spoke::SceneRunner::shared().setView(nullptr);
    ASSERT_TRUE(called);
    EXPECT_NE(printed.find("window size 320x480"), std::string::npos) << printed;
}

// The exit dialog as on a phone: a second back key within 2 s of the first quits the game.
TEST_F(EmbeddedHostTest, TheExitDialogQuitsOnASecondBackKeyWithinTwoSeconds) {
    struct Press {
        long long after; // milliseconds after the press before
        const char* says;
        bool quits;
    };
    // Long after any earlier press in this process.
    long long now = launcher::hostUptimeMillis() + 1000000;
    // With the first press at time 0, the second at 2000 is exactly 2 s later and no longer
    // counts, but it opens a new window. The third, at 3999, is 1999 ms after that and quits. The
    // fourth, 1 ms later, must ask again, and the fifth in the same millisecond quits.
    const Press presses[] = {
        {0, "host: press back again to quit", false},
        {2000, "host: press back again to quit", false}, // too late: asked again
        {1999, "host: quitting the game", true},
        {1, "host: press back again to quit", false}, // the dialog starts over after a quit
        {0, "host: quitting the game", true},
    };
    for (const Press& press : presses) {
        now += press.after;
        SCOPED_TRACE(press.after);
        // Drops the quit request of the press before, so quitRequested speaks for this press
        // alone. The dialog's memory of the last press must outlast this, or the third press could
        // not quit.
        launcher::resetHostRequests();
        // Captures the time by value: the clock stands still during the call, so the real speed of
        // the test has no influence on the 2 s limit.
        launcher::setHostClock([now] { return now; });
        testing::internal::CaptureStdout();
        const bool called = callHost(
            {"showExitAd", "()V",
             [](const spoke::jni::StaticMethod& m) { m.env->CallStaticVoidMethod(m.classRef, m.method); },
             nullptr});
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(called);
        // Compares the entire output, so a press that both asks and quits would fail.
        EXPECT_EQ(printed, std::string(press.says) + "\n");
        EXPECT_EQ(launcher::quitRequested(), press.quits);
    }
    launcher::resetHostRequests();
    // The list is not cleared between presses here, so it holds one entry per press at the end.
    EXPECT_EQ(bridgeFields_.size(), std::size(presses)) << "every press reaches the trace";
}

// Two ways to miss: an unknown name, and a known name with the wrong descriptor. The calls are
// null because they must not be reached; running an empty std::function would throw.
TEST_F(EmbeddedHostTest, AMissingMethodIsNotFound) {
    EXPECT_FALSE(callHost({"showBanner", "()V", nullptr, nullptr}));
    EXPECT_FALSE(callHost({"showExitAd", "(I)V", nullptr, nullptr}));
    EXPECT_TRUE(bridgeFields_.empty());
}

// Each start runs in a fresh child process: a JVM is once per process.
class EmbeddedJvmDeathTest : public testing::Test {
  protected:
    // In this style the child executes the test binary anew instead of continuing from a bare
    // fork, so it inherits neither a JVM nor threads from the parent. It runs the test body again
    // up to its own EXPECT_EXIT, so what stands before that must bear repeating.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The children make their scratch folders in an inner block: exit does not unwind, and a folder
// left standing would outlive the child.
TEST_F(EmbeddedJvmDeathTest, StartAnswersFalseWithoutAJdkOrAHostClass) {
    struct Setting {
        const char* variable;
        std::string value; // empty for an empty folder
        // A pattern searched for in what the child writes to stderr.
        const char* logged;
    };
    for (const Setting& setting : {Setting{"UNICYCLE_HOST_CLASSPATH", "", "no host class"},
                                   Setting{"JAVA_HOME", "/nonexistent/jdk", "no JDK found"}}) {
        SCOPED_TRACE(setting.variable);
        // Starts twice in the same child: a failed first try must not make the second one claim
        // success. Exit code 0 means that both answered false.
        EXPECT_EXIT(
            {
                bool started = false;
                {
                    const scratch::ScratchFolder folder;
                    setenv(setting.variable,
                           setting.value.empty() ? folder.path().c_str() : setting.value.c_str(), 1);
                    bool first = launcher::startEmbeddedJvm(folder.file("first"));
                    bool again = launcher::startEmbeddedJvm(folder.file("again"));
                    started = first || again;
                }
                std::exit(started ? 1 : 0);
            },
            testing::ExitedWithCode(0), setting.logged);
    }
}

// A JVM that fails while starting would end the process itself: the start answers false, the
// process runs on (the child reaches its own exit), and the log line names the cause.
TEST_F(EmbeddedJvmDeathTest, AJvmThatFailsToStartLeavesTheProcessRunningAndSaysWhy) {
    namespace fs = std::filesystem;
    struct Failure {
        // Serves only to name the case in a failure message.
        const char* what;
        // Sets the environment for the start, with files in the child's scratch folder.
        std::function<void(const fs::path& folder)> arrange;
        const char* logged;
    };
    // Makes the parent folders first, since some cases write several levels deep. The file is
    // closed when the statement ends, before the JVM or javac reads it.
    auto write = [](const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    // The settings are made inside the child, so no case leaks its environment into the next. The
    // first three use JAVA_TOOL_OPTIONS, which the JVM reads itself while it is being created.
    const Failure failures[] = {
        {"a heap too small", [](const fs::path&) { setenv("JAVA_TOOL_OPTIONS", "-Xmx1k", 1); },
         "gave up while starting .*Too small maximum heap.*runs on without the host"},
        {"an agent that is not there",
         [](const fs::path&) { setenv("JAVA_TOOL_OPTIONS", "-javaagent:/nonexistent.jar", 1); },
         "gave up while starting .*agent library failed to init"},
        {"no room for classes",
         [](const fs::path&) { setenv("JAVA_TOOL_OPTIONS", "-XX:MaxMetaspaceSize=1k", 1); },
         "gave up while starting .*Metaspace"},
        {"a broken jar",
         [&](const fs::path& folder) {
             write(folder / "host.jar", "no zip");
             setenv("UNICYCLE_HOST_CLASSPATH", (folder / "host.jar").c_str(), 1);
         },
         "no jar: .*host.jar"},
        {"a class file that is not one",
         [&](const fs::path& folder) {
             // The slashes in the class name become folders, which puts the file just where a
             // class path lookup searches. It is found but does not parse, unlike the case of a
             // missing class.
             write(folder / (std::string(kHostClass) + ".class"), "no class");
             setenv("UNICYCLE_HOST_CLASSPATH", folder.c_str(), 1);
         },
         "failed to load: java.lang.ClassFormatError"},
        {"a static initialiser that throws",
         [&](const fs::path& folder) {
             // The "if (true)" is needed: javac rejects a static initialiser that can never
             // complete normally, which a bare throw would be.
             write(folder / "src/HostActivity.java",
                   "package com.brimly.unicycle;\n"
                   "public final class HostActivity {\n"
                   "    static { if (true) throw new IllegalStateException(\"no host today\"); }\n"
                   "}\n");
             // The single quotes keep paths with spaces whole in the shell. The -d option lays the
             // class out in its package folders below "classes", which then serves as the class
             // path.
             const std::string javac = "javac -d '" + (folder / "classes").string() + "' '" +
                                       (folder / "src/HostActivity.java").string() + "'";
             // Exit code 2 sets a failed compile apart from a JVM that started, which gives 1.
             // Either one fails the test.
             if (std::system(javac.c_str()) != 0) std::exit(2);
             setenv("UNICYCLE_HOST_CLASSPATH", (folder / "classes").c_str(), 1);
         },
         "static initialiser .* threw: .*IllegalStateException: no host today"},
        {"a libjvm that is no library",
         [&](const fs::path& folder) {
             // Placed where a JDK keeps this library, so the search below JAVA_HOME succeeds and
             // the failure comes from loading the file.
             write(folder / "jdk/lib/server/libjvm.so", "no ELF");
             setenv("JAVA_HOME", (folder / "jdk").c_str(), 1);
         },
         "libjvm.so will not load as a library"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        // Reaching exit at all is half of the check: had the JVM ended the process, the exit code
        // or the log would not match.
        EXPECT_EXIT(
            {
                bool started = true;
                {
                    const scratch::ScratchFolder folder;
                    failure.arrange(folder.path());
                    started = launcher::startEmbeddedJvm(folder.file("data"));
                }
                std::exit(started ? 1 : 0);
            },
            testing::ExitedWithCode(0), failure.logged);
    }
}

TEST_F(EmbeddedJvmDeathTest, AStoppedJvmDoesNotStartAgain) {
    // Here 0 stands for all three conditions together: the first start worked, the second was
    // refused, and no VM pointer remains after the stop. The log may use either wording.
    EXPECT_EXIT(
        {
            bool asExpected = false;
            {
                const scratch::ScratchFolder folder;
                bool first = launcher::startEmbeddedJvm(folder.file("first"));
                launcher::stopEmbeddedJvm();
                bool again = launcher::startEmbeddedJvm(folder.file("again"));
                asExpected = first && !again && !spoke::jni::javaVM();
            }
            std::exit(asExpected ? 0 : 1);
        },
        testing::ExitedWithCode(0), "once per process|one JVM");
}

// A window on one core starts the JVM once its first frame is drawn: until then nothing starts,
// and a game that ends first calls the start off instead of leaving it behind.
TEST_F(EmbeddedJvmDeathTest, AStartThatWaitsForTheFirstFrameStartsOnlyWhenLet) {
    for (const bool let : {true, false}) {
        SCOPED_TRACE(let ? "let start" : "called off");
        // The 200 ms pause gives a start that ignores the wait time to show itself. Only if it has
        // neither ended nor produced a VM by then does waited hold.
        EXPECT_EXIT(
            {
                bool asExpected = false;
                {
                    const scratch::ScratchFolder folder;
                    launcher::beginEmbeddedJvmStart(folder.file("data"), true);
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    const bool waited = !launcher::embeddedJvmStartEnded() && !spoke::jni::javaVM();
                    if (let) {
                        launcher::embeddedJvmMayStart();
                        // Finishing yields the start's result, so the VM pointer is looked at only
                        // after that; the && keeps this order.
                        asExpected = waited && launcher::finishEmbeddedJvmStart() && spoke::jni::javaVM();
                    } else {
                        // Stopping without ever giving leave must settle the waiting start: it
                        // counts as ended, yet no VM was made.
                        launcher::stopEmbeddedJvm();
                        asExpected = waited && launcher::embeddedJvmStartEnded() && !spoke::jni::javaVM();
                    }
                }
                std::exit(asExpected ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

} // namespace
