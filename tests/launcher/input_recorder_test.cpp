/*
 * Feeds an InputRecorder by hand while the shared SceneRunner turns frames, then compares the
 * script it wrote with the lines expected. Each test starts with a 750 x 1334 pixel view over a
 * 320-point wide design, because touches are given in points and written in pixels. The frames
 * turned between two recorded inputs come out as a wait line, so the order of recorder calls and
 * frames() calls is what is being tested.
 */
#include "launcher/InputRecorder.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace launcher {
namespace {

namespace fs = std::filesystem;

class InputRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from writing the same file.
        file = (fs::temp_directory_path() / ("recorder-" + std::to_string(::getpid()) + ".script")).string();
        auto view = std::make_unique<spoke::View>("test", spoke::Size(750, 1334));
        view->setDesignResolution(spoke::Size(320, 480), spoke::ResolutionPolicy::FixedWidth);
        spoke::SceneRunner::shared().setView(std::move(view));
    }
    void TearDown() override {
        spoke::SceneRunner::shared().shutdown();
        // The path may not exist, as when open() was refused; remove() then just returns false.
        fs::remove(file);
    }
    // The file without its heading comment.
    std::string written() {
        std::ifstream in(file);
        std::ostringstream body;
        // Searching from position 0 backwards can match only the first character, so a # later in
        // a line does not drop it.
        for (std::string line; std::getline(in, line);)
            if (line.rfind('#', 0) != 0) body << line << '\n';
        return body.str();
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i)
            spoke::SceneRunner::shared().frame(1.0f / 60);
    }
    std::string file;
};

TEST_F(InputRecorderTest, WritesInputsOnTheirFramesAndWaitsToTheEnd) {
    InputRecorder recorder;
    ASSERT_TRUE(recorder.open(file, 750, 1334));
    EXPECT_EQ(InputRecorder::active(), &recorder);
    spoke::Touch touch;
    touch.id = 3;
    touch.location = spoke::SceneRunner::shared().view()->pixelToPoint({100, 200});
    recorder.touch(spoke::TouchPhase::Began, touch);
    // 0.02f is written with nine significant digits, which is enough to read the same float back.
    recorder.delta(0.02f);
    frames(2);
    recorder.touch(spoke::TouchPhase::Ended, touch);
    recorder.key(spoke::Key::Back);
    recorder.key(spoke::Key::Left); // no script line says it
    recorder.background();
    frames(1);
    recorder.foreground();
    // No input follows these four frames, so the closing "wait 4" has to come from close().
    frames(4);
    recorder.close();
    EXPECT_EQ(InputRecorder::active(), nullptr);
    EXPECT_EQ(written(), "down 3 100 200\ndelta 0.0199999996\nwait 2\nup 3 100 200\nkey back\nbackground\n"
                         "wait 1\nforeground\nwait 4\n");
}

TEST_F(InputRecorderTest, APointReadsBackToTheSamePointFromItsPixels) {
    InputRecorder recorder;
    ASSERT_TRUE(recorder.open(file, 750, 1334));
    const spoke::View& view = *spoke::SceneRunner::shared().view();
    // 750 pixels over 320 points: points that no whole pixel gives.
    const spoke::Vec2 points[] = {{237.1f, 81.6f}, {0.3f, 479.9f}, {160, 240}, {1.0f / 3, 2.0f / 3}};
    for (const spoke::Vec2& point : points) {
        spoke::Touch touch;
        touch.location = point;
        recorder.touch(spoke::TouchPhase::Moved, touch);
    }
    recorder.close();
    std::istringstream lines(written());
    for (const spoke::Vec2& point : points) {
        std::string verb;
        int id = 0;
        float x = 0, y = 0;
        ASSERT_TRUE(lines >> verb >> id >> x >> y);
        // Compared exactly, not nearly: the pixels need fractions and enough digits. An x of 237.1
        // points is about 555.703 pixels (times 750 / 320).
        EXPECT_EQ(view.pixelToPoint({x, y}).x, point.x);
        EXPECT_EQ(view.pixelToPoint({x, y}).y, point.y);
    }
}

TEST_F(InputRecorderTest, AFileThatCannotBeWrittenLeavesNoRecorder) {
    InputRecorder recorder;
    EXPECT_FALSE(recorder.open("/nonexistent-folder/run.script", 640, 960));
    EXPECT_EQ(InputRecorder::active(), nullptr);
}

} // namespace
} // namespace launcher
