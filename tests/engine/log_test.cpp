/*
 * Records as text whatever the log functions hand to the sink, then compares it with the expected
 * lines. The sink and the lowest priority are process-wide, so each test has to put them back.
 */
#include "base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spoke {
namespace {

// What reached the sink: "tag/priority: text".
class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Captures the fixture itself, so the sink must be removed in TearDown, before the fixture
        // goes.
        setLogSink([this](const std::string& tag, LogPriority priority, const std::string& text) {
            lines.push_back(tag + "/" + std::to_string(static_cast<int>(priority)) + ": " + text);
        });
    }
    void TearDown() override {
        setLowestLogPriority(LogPriority::Verbose);
        setLogSink(nullptr);
    }

    void writeOneOfEach() {
        log("sprite frame not found: %s", "x.png");
        logDebug("%s position:%d", "onTouchesBegan", 3);
        logTagged(LogPriority::Debug, "main", "spokeGameInit");
        logTagged(LogPriority::Error, "NativeInterface", "no host");
    }

    std::vector<std::string> lines;
};

TEST_F(LogTest, EngineLinesAreWarningsAndDebugLinesAreDebug) {
    writeOneOfEach();
    // Lines from log and logDebug carry an empty tag and so begin with the slash; the numbers are
    // 3 for debug, 5 for warning and 6 for error.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"/5: sprite frame not found: x.png", "/3: onTouchesBegan position:3",
                                        "main/3: spokeGameInit", "NativeInterface/6: no host"}));
}

TEST_F(LogTest, LinesBelowTheLowestPriorityAreDropped) {
    setLowestLogPriority(LogPriority::Warn);
    writeOneOfEach();
    EXPECT_EQ(lines,
              (std::vector<std::string>{"/5: sprite frame not found: x.png", "NativeInterface/6: no host"}));
    lines.clear();
    setLowestLogPriority(LogPriority::Verbose);
    writeOneOfEach();
    EXPECT_EQ(lines.size(), 4u);
}

} // namespace
} // namespace spoke
