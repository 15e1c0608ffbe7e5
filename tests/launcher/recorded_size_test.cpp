/*
 * Feeds short script texts to recordedSize() and checks which of them yield a frame size. A size
 * is expected from the heading that a recording starts with, and nullopt from other texts.
 */
#include "launcher/RecordedSize.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace launcher {
namespace {

TEST(RecordedSizeTest, ReadsTheSizeFromARecordingsHeadingOnly) {
    struct Case {
        const char* name;
        std::string script;
        std::optional<FrameSize> size;
    };
    const std::string first = "# recorded by unicycle --record; replay with\n";
    // The size stands in the second line, so the first alone gives none. A size that is no number
    // or too large, such as 9000x640, also gives nullopt and not an error.
    const Case cases[] = {
        {"a recording",
         first + "# unicycle --headless --size 640x1136 --script FILE, from the data folder\nwait 1\n",
         FrameSize{640, 1136}},
        {"a heading of the size alone", first + "# unicycle --headless --size 960x640\n",
         FrameSize{960, 640}},
        {"a script of one's own", "# a ride\nwait 1\n", std::nullopt},
        {"the first line alone", first, std::nullopt},
        {"a size that is none", first + "# unicycle --headless --size big --script FILE\n", std::nullopt},
        {"a size beyond any screen", first + "# unicycle --headless --size 9000x640\n", std::nullopt},
        {"an empty file", "", std::nullopt},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.script);
        EXPECT_EQ(recordedSize(in), c.size) << c.name;
    }
}

} // namespace
} // namespace launcher
