/*
 * Checks how parseOptions reads the options for a ride on autopilot and its recording, and how
 * parseScriptLine reads a delta line. Neither is expected to throw: parseOptions gives an error
 * text that is empty on success, and parseScriptLine gives a command of kind Invalid with a
 * message, so the tests compare texts and kinds.
 */
#include "launcher/Options.h"
#include "launcher/Script.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

TEST(RideOptionsTest, ReadTheAutopilotAndTheRecording) {
    ParsedOptions p = parseOptions(
        {"--autopilot", "--reaction-ms", "120", "--seed", "4294967295", "--record", "run.script"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.autopilot);
    EXPECT_EQ(p.options.reactionMs, 120);
    // The largest seed accepted, 2^32 - 1; the next test has 4294967296 refused. It is beyond a
    // 32-bit int, hence the LL literal.
    EXPECT_EQ(p.options.seed, 4294967295LL);
    EXPECT_EQ(p.options.record, "run.script");

    Options defaults = parseOptions({}).options;
    EXPECT_FALSE(defaults.autopilot);
    EXPECT_EQ(defaults.reactionMs, 250);
    EXPECT_EQ(defaults.seed, 0);
    EXPECT_EQ(defaults.record, "");
}

TEST(RideOptionsTest, RefuseWhatNoRiderCanDo) {
    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
    const Case cases[] = {
        {{"--autopilot", "--reaction-ms", "-1"}, "--reaction-ms wants milliseconds"},
        {{"--autopilot", "--reaction-ms", "10001"}, "--reaction-ms wants milliseconds"},
        {{"--autopilot", "--reaction-ms", "fast"}, "--reaction-ms wants milliseconds"},
        {{"--autopilot", "--seed", "4294967296"}, "--seed wants a whole number"},
        {{"--autopilot", "--seed", "-3"}, "--seed wants a whole number"},
        {{"--reaction-ms", "100"}, "need --autopilot"},
        {{"--seed", "1"}, "need --autopilot"},
        {{"--record"}, "--record needs a value"},
    };
    for (const Case& c : cases) {
        const std::string error = parseOptions(c.args).error;
        EXPECT_NE(error.find(c.why), std::string::npos)
            << c.args[0] << " " << c.args.back() << " -> " << error;
    }
}

TEST(RideOptionsTest, ADeltaLineTakesSecondsUpToTheLongestFrame) {
    auto command = parseScriptLine("delta 0.0166666675", 3);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, ScriptCommand::Kind::Delta);
    // Exact equality holds because nine significant digits are enough to bring back the same
    // float: 0.0166666675 reads as 1.0f / 60.
    EXPECT_EQ(command->seconds, 1.0f / 60);
    EXPECT_EQ(parseScriptLine("delta 0", 1)->kind, ScriptCommand::Kind::Delta);
    // The longest frame the engine gives, as a float (a hair over the exact fifteenth).
    EXPECT_EQ(parseScriptLine("delta 0.0666666701", 1)->kind, ScriptCommand::Kind::Delta);
    for (const char* line :
         {"delta", "delta -0.01", "delta 0.07", "delta 1", "delta inf", "delta x", "delta 1 2"}) {
        auto bad = parseScriptLine(line, 9);
        ASSERT_TRUE(bad) << line;
        EXPECT_EQ(bad->kind, ScriptCommand::Kind::Invalid) << line;
        EXPECT_NE(bad->message.find("delta wants the next frame's seconds"), std::string::npos)
            << bad->message;
    }
}

} // namespace
} // namespace launcher
