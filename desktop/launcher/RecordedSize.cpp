/*
 * Matches a script's first two lines against the recording heading and parses the frame size that
 * follows.
 */
#include "launcher/RecordedSize.h"

#include "launcher/Options.h"

#include <string>

namespace launcher {
std::optional<FrameSize> recordedSize(std::istream& script) {
    std::string first, second;
    if (!std::getline(script, first) || first != kRecordingHeading || !std::getline(script, second))
        return std::nullopt;
    const std::string lead = kRecordingSizeLead;
    if (second.compare(0, lead.size(), lead) != 0) return std::nullopt;
    // Ends at the next space; without one, substr clamps the huge count to the line's end.
    const std::string size = second.substr(lead.size(), second.find(' ', lead.size()) - lead.size());
    FrameSize recorded;
    if (!parseFrameSize(size, recorded.width, recorded.height)) return std::nullopt;
    return recorded;
}

} // namespace launcher
