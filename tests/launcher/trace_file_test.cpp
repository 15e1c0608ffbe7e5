/*
 * Emits trace events while a TraceFile is open and checks what reaches the file: one JSON object
 * on each line, stamped with the scene runner's frame number. Events are not handed to the
 * TraceFile; opening it is enough to receive them, and closing it turns tracing off again. The
 * tests therefore depend on the order of open, emit and close.
 */
#include "launcher/TraceFile.h"

#include "base/Log.h"
#include "base/Trace.h"
#include "scratch_folder.h"
#include "test_scene.h"

#include <fstream>
#include <string>
#include <vector>

namespace launcher {
namespace {

class TraceFileTest : public testing::SceneTest {};

std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(TraceLineTest, PutsTheFrameAndEventFirst) {
    // The extra fields bring their own leading comma, so an empty string still gives a valid
    // object.
    EXPECT_EQ(traceLine(12, "enter", R"(,"class":"GameScene")"),
              "{\"frame\":12,\"event\":\"enter\",\"class\":\"GameScene\"}\n");
    EXPECT_EQ(traceLine(0, "dump", ""), "{\"frame\":0,\"event\":\"dump\"}\n");
}

TEST_F(TraceFileTest, StampsEachEventWithTheFrameItHappenedIn) {
    const scratch::ScratchFolder folder;
    const std::string path = folder.file("trace.jsonl");
    TraceFile trace;
    ASSERT_TRUE(trace.open(path));
    spoke::trace::Event("audio").add("op", "playMusic").add("loop", true).emit();
    // Two frames pass between the events, so their stamps are 0 and 2.
    spoke::SceneRunner::shared().frame(1.0f / 60);
    spoke::SceneRunner::shared().frame(1.0f / 60);
    spoke::trace::Event("bridge").add("method", "onSceneEnter").addRaw("args", "[1]").emit();
    trace.close();
    // Emitted after close(), so it must not appear among the lines.
    spoke::trace::Event("error").add("message", "after the run").emit();

    EXPECT_EQ(lines(path), (std::vector<std::string>{
                               R"({"frame":0,"event":"audio","op":"playMusic","loop":true})",
                               R"({"frame":2,"event":"bridge","method":"onSceneEnter","args":[1]})",
                           }));
    EXPECT_FALSE(spoke::trace::enabled());
}

TEST(TraceFileWriteTest, AShortWriteIsLoggedOnce) {
    std::vector<std::string> logged;
    // The sink refers to a local vector and has to be removed before the test returns.
    spoke::setLogSink([&logged](const std::string&, spoke::LogPriority, const std::string& text) {
        logged.push_back(text);
    });
    TraceFile trace;
    // Opening the full device succeeds; every write to it fails.
    ASSERT_TRUE(trace.open("/dev/full"));
    spoke::trace::Event("audio").add("op", "playMusic").emit();
    spoke::trace::Event("audio").add("op", "stopMusic").emit();
    trace.close();
    spoke::setLogSink(nullptr);

    // Two events failed to be written, but only one message is expected.
    EXPECT_EQ(logged,
              (std::vector<std::string>{"trace: a line could not be written to /dev/full; the trace is "
                                        "incomplete"}));
}

TEST(TraceFileOpenTest, AnUnwritablePathIsRefused) {
    TraceFile trace;
    EXPECT_FALSE(trace.open("/nonexistent-folder/trace.jsonl"));
    EXPECT_FALSE(spoke::trace::enabled());
}

} // namespace
} // namespace launcher
