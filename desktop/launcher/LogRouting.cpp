#include "launcher/LogRouting.h"

#include "base/Log.h"

namespace launcher {

bool LogRouting::route(bool verbose, const std::string& logFile) {
    if (!logFile.empty()) {
        file_ = std::fopen(logFile.c_str(), "w");
        if (!file_) return false;
    }
    const spoke::LogPriority consoleLowest = verbose ? spoke::LogPriority::Verbose : spoke::LogPriority::Warn;
    if (!file_) {
        spoke::setLowestLogPriority(consoleLowest);
        return true;
    }
    // The file wants every line, so none is dropped before the sink sorts them.
    spoke::setLowestLogPriority(spoke::LogPriority::Verbose);
    std::FILE* file = file_;
    spoke::setLogSink(
        [file, consoleLowest](const std::string& tag, spoke::LogPriority priority, const std::string& text) {
            spoke::writeLogLine(file, tag.c_str(), priority, text.c_str());
            // Line by line, so that what a crash cuts off is the line it happened on at most.
            std::fflush(file);
            if (priority >= consoleLowest) spoke::writeLogLine(stderr, tag.c_str(), priority, text.c_str());
        });
    return true;
}

LogRouting::~LogRouting() {
    spoke::setLogSink(nullptr);
    spoke::setLowestLogPriority(spoke::LogPriority::Verbose);
    if (file_) std::fclose(file_);
}

} // namespace launcher
