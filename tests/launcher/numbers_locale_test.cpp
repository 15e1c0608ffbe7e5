// Numbers read and written by the launcher and the engine come out the same under a locale with
// a decimal comma, as the process has once the embedded JVM has set the user's locale.
#include "base/Log.h"
#include "base/Ref.h"
#include "base/Trace.h"
#include "launcher/NumberText.h"
#include "launcher/Script.h"
#include "launcher/TreeDump.h"
#include "scene/Node.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace launcher {
namespace {

constexpr const char* kGerman = "de_DE.UTF-8";

// Builds the locale once for the suite and switches each test to it, then back to "C".
class NumbersLocaleTest : public ::testing::Test {
  protected:
    // A German locale built for the test alone: the machine need not have one installed.
    static void SetUpTestSuite() {
        // The locale is built under the very name that setlocale is given later, in the folder
        // that LOCPATH makes glibc search.
        folder_ = new scratch::ScratchFolder("locales");
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + folder_->file(kGerman) + "' >/dev/null 2>&1";
        built_ = std::system(command.c_str()) == 0;
        setenv("LOCPATH", folder_->path().c_str(), 1);
    }
    static void TearDownTestSuite() {
        unsetenv("LOCPATH");
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        // The build result is checked here and not in the suite's set-up, so that each test fails
        // with the reason.
        ASSERT_TRUE(built_) << "localedef could not build " << kGerman
                            << " (scripts/setup.sh installs locales)";
        ASSERT_NE(std::setlocale(LC_ALL, kGerman), nullptr);
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the locale has no decimal comma";
    }
    // Locale and sinks are global to the process. The sinks hold references to local variables of
    // the test that just ended, so they must not be called again.
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        spoke::trace::setSink(nullptr);
        spoke::setLogSink(nullptr);
    }

    // Static because gtest makes a new fixture object for each test, while the locale is shared by
    // them.
    static scratch::ScratchFolder* folder_;
    static bool built_;
};

scratch::ScratchFolder* NumbersLocaleTest::folder_ = nullptr;
bool NumbersLocaleTest::built_ = false;

TEST_F(NumbersLocaleTest, TraceFieldsAndTreeDumpsKeepTheDecimalPoint) {
    std::string fields;
    spoke::trace::setSink([&](const std::string&, const std::string& f) { fields = f; });
    spoke::trace::Event("store").add("value", 918.928467).emit();
    // The sink receives the fields as JSON text with a leading comma; a decimal comma in the
    // number would split the value in two.
    EXPECT_EQ(fields, ",\"value\":918.928467");

    spoke::Ref<spoke::Node> node(spoke::Node::create());
    node->setContentSize(spoke::Size(6.5f, 320));
    node->setPosition(160.25f, 81);
    const std::string tree = dumpTree(*node);
    EXPECT_NE(tree.find("160.25"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("160,25"), std::string::npos) << tree;
}

TEST_F(NumbersLocaleTest, RecordedDeltasAndTouchesReadBackAsWritten) {
    // Nine significant digits are enough to identify a float exactly, which is why the value read
    // back can be compared with EXPECT_EQ.
    const float delta = 0.0666666701f;
    EXPECT_EQ(exactFloatText(delta), "0.0666666701");
    std::optional<ScriptCommand> read = parseScriptLine("delta " + exactFloatText(delta), 1);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->kind, ScriptCommand::Kind::Delta) << read->message;
    EXPECT_EQ(read->seconds, delta);
    read = parseScriptLine("down 0 320.5 480.25", 2);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->kind, ScriptCommand::Kind::Touch) << read->message;
    EXPECT_EQ(read->x, 320.5f);
    EXPECT_EQ(read->y, 480.25f);
    read = parseScriptLine("store k float 0,5", 3);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kind, ScriptCommand::Kind::Invalid) << "a decimal comma is no number in a script";
    read = parseScriptLine("delta 9", 4);
    // 9 is out of range, and the message states the upper limit as a fraction; that number too
    // must be written with a point.
    ASSERT_TRUE(read);
    EXPECT_NE(read->message.find("from 0 to 0."), std::string::npos) << read->message;
}

TEST_F(NumbersLocaleTest, LogLinesKeepTheDecimalPoint) {
    std::string line;
    spoke::setLogSink([&](const std::string&, spoke::LogPriority, const std::string& text) { line = text; });
    spoke::log("windowSizeX %f", 320.0);
    EXPECT_EQ(line, "windowSizeX 320.000000");
}

} // namespace
} // namespace launcher
