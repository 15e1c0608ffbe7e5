#pragma once
#include <istream>
#include <optional>

namespace launcher {

// The frame size a recording was made at, from the heading --record writes.
struct FrameSize {
    int width = 0, height = 0;
    bool operator==(const FrameSize& other) const { return width == other.width && height == other.height; }
};

// The heading's first line, and the start of its second, which goes on with the size.
constexpr const char* kRecordingHeading = "# recorded by unicycle --record; replay with";
constexpr const char* kRecordingSizeLead = "# unicycle --headless --size ";

// The size a recording's heading names; nothing for a script that is no recording (or whose
// heading was edited away). Reads from the start of the script.
std::optional<FrameSize> recordedSize(std::istream& script);

} // namespace launcher
