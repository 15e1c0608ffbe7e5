/*
 * Checks the script language one line at a time through parseScriptLine, then a whole stream
 * through parseScript. A line has three outcomes: no value for a blank or comment, a command with
 * its fields filled, or a command of kind Invalid whose message names the line. The tests keep
 * these apart, since a bad line has to stay visible to the caller while a comment vanishes.
 */
#include "launcher/Script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace launcher {
namespace {

using Kind = ScriptCommand::Kind;

// For lines that must give a command. It uses EXPECT because ASSERT needs a function returning
// void, and value_or then keeps an empty result from being dereferenced, so the test goes on with
// a default command.
ScriptCommand parsed(const std::string& line) {
    auto command = parseScriptLine(line, 1);
    EXPECT_TRUE(command) << line;
    return command.value_or(ScriptCommand{});
}

TEST(ScriptTest, ReadsEveryCommand) {
    struct Case {
        const char* line;
        Kind kind;
    };
    const Case cases[] = {
        {"wait 3", Kind::Wait},
        {"down 0 320 300", Kind::Touch},
        {"move 1 10.5 20", Kind::Touch},
        {"up 0 1 2", Kind::Touch},
        {"cancel 2 0 0", Kind::Touch},
        {"tap 7.14", Kind::Tap},
        {"tap 1.24.#0", Kind::Tap},
        {"key back", Kind::Key},
        {"key menu", Kind::Key},
        {"background", Kind::Background},
        {"foreground", Kind::Foreground},
        {"store k int 5", Kind::Store},
        {"store k float 1e-45", Kind::Store}, // the smallest float, below the normal ones
        {"down 0 1e-40 -1e-45", Kind::Touch},
        {"screenshot title", Kind::Screenshot},
        {"dump", Kind::Dump},
        {"  wait 1  # a second", Kind::Wait},
    };
    for (const Case& c : cases) {
        // The message is printed as well, so a line wrongly refused shows the parser's own reason.
        EXPECT_EQ(parsed(c.line).kind, c.kind) << c.line << ": " << parsed(c.line).message;
    }
}

TEST(ScriptTest, KeepsTheArguments) {
    ScriptCommand touch = parsed("move 3 10.5 -2");
    EXPECT_EQ(touch.phase, spoke::TouchPhase::Moved);
    EXPECT_EQ(touch.touchId, 3);
    EXPECT_FLOAT_EQ(touch.x, 10.5f);
    EXPECT_FLOAT_EQ(touch.y, -2.0f);
    EXPECT_EQ(parsed("wait 48").frames, 48);
    // A # inside a word belongs to the path; only the one after a blank starts the comment, so "#
    // retry" is cut and "1.24.#0" stays whole.
    EXPECT_EQ(parsed("tap 1.24.#0 # retry").path, "1.24.#0");
    EXPECT_EQ(parsed("key menu").key, spoke::Key::Menu);
    EXPECT_EQ(parsed("screenshot after_fall").name, "after_fall");

    // A string value is the rest of the line with its outer blanks trimmed: the two blanks between
    // the words stay, those before and after go.
    ScriptCommand text = parsed("store greeting string  hello  there ");
    EXPECT_EQ(text.storeKind, StoreKind::String);
    EXPECT_EQ(text.storeKey, "greeting");
    EXPECT_EQ(text.storeValue, "hello  there");
    ScriptCommand real = parsed("store Best_1 float 512.0");
    EXPECT_EQ(real.storeKind, StoreKind::Float);
    // The value is kept as the text written, not as a number turned back into text.
    EXPECT_EQ(real.storeValue, "512.0");
}

// C library conversions may report a range error for a result that is too small as well as for one
// too large, so that error alone cannot decide. Here 1e-50, which rounds to zero, is taken and
// 1e39 is refused.
TEST(ScriptTest, FloatsTooSmallForANormalFloatAreStillFloats) {
    // The smallest denormal, and values that round to it or to zero.
    for (const char* value : {"1e-45", "1.4e-45", "-1e-45", "1e-40", "1e-50", "0x1p-149"}) {
        ScriptCommand c = parsed(std::string("store k float ") + value);
        EXPECT_EQ(c.kind, Kind::Store) << value << ": " << c.message;
    }
    EXPECT_EQ(parsed("store k float 1e39").kind, Kind::Invalid) << "beyond the largest float";
    EXPECT_EQ(parsed("store k float inf").kind, Kind::Invalid);
}

TEST(ScriptTest, CommentsAndBlankLinesAreNoCommands) {
    for (const char* line :
         {"", "   ", "# a comment", "  #0 is not a step at the start of a line", "#", "\v\f# x"}) {
        // The optional must be empty; an Invalid command would count as a value and fail here.
        EXPECT_FALSE(parseScriptLine(line, 1)) << line;
    }
}

TEST(ScriptTest, LinesThatCannotRunSayWhy) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"jump 3", "unknown command jump"},
        {"wait", "wait wants a frame count"},
        {"wait -1", "wait wants a frame count"},
        {"wait 2x", "wait wants a frame count"},
        {"down 0 10", "down wants ID X Y"},
        {"up a 1 2", "up wants ID X Y"},
        {"tap", "tap wants a path"},
        {"tap 7..14", "tap wants a path"},
        {"tap 7.#x", "tap wants a path"},
        {"tap 7.", "tap wants a path"},
        {"key home", "key wants back or menu"},
        {"dump now", "dump takes nothing"},
        {"store k bool yes", "a bool is true or false"},
        {"store k int 1.5", "not a 32-bit int"},
        {"store k int 3000000000", "not a 32-bit int"},
        {"store k float nan", "not a float"},
        {"store k float 1e39", "not a float"},
        {"store k double 1", "unknown store kind double"},
        {"store k int", "store wants KEY"},
        {"screenshot a/b", "without a folder"},
        // A comment mark after any blank the words are split on starts a comment.
        {"screenshot \r#", "screenshot wants a file name"},
        {"screenshot\v# shot", "screenshot wants a file name"},
    };
    for (const Case& c : cases) {
        auto command = parseScriptLine(c.line, 7);
        ASSERT_TRUE(command) << c.line;
        EXPECT_EQ(command->kind, Kind::Invalid) << c.line;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the line number passed in.
        EXPECT_EQ(command->message.rfind("line 7: ", 0), 0u) << command->message;
        EXPECT_NE(command->message.find(c.why), std::string::npos) << c.line << " -> " << command->message;
    }
}

// The s suffix builds each string with its full length; a plain literal turned into a std::string
// would stop at the NUL and lose what the test is about. The last case shows that even a comment
// line is refused.
TEST(ScriptTest, LinesWithANulByteAreRefused) {
    using namespace std::string_literals;
    // Each reads as a good command when cut at its NUL.
    for (const std::string& line :
         {"wait 5\0junk"s, "store key2 int 5\0x"s, "screenshot a\0b"s, "dump\0"s, "# a comment\0"s}) {
        auto command = parseScriptLine(line, 4);
        ASSERT_TRUE(command) << ::testing::PrintToString(line);
        EXPECT_EQ(command->kind, Kind::Invalid) << ::testing::PrintToString(line);
        EXPECT_EQ(command->message, "line 4: a NUL byte in the line");
    }
}

TEST(ScriptTest, NumbersTheLinesOfAWholeScript) {
    std::istringstream in("# start\nwait 2\n\ntap 7.14\nbogus\n");
    std::vector<ScriptCommand> commands = parseScript(in);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[2].line, 5);
    EXPECT_EQ(commands[2].kind, Kind::Invalid);
}

} // namespace
} // namespace launcher
