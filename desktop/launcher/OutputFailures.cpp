/*
 * Keeps a process-wide tally of outputs that failed and renames files left cut short.
 */
#include "launcher/OutputFailures.h"

#include "base/Log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace launcher {
namespace {

int failures = 0;

} // namespace

void outputFailed(const std::string& what) {
    ++failures;
    spoke::logTagged(spoke::LogPriority::Error, "unicycle", "%s", what.c_str());
}

int outputFailureCount() {
    return failures;
}

void resetOutputFailures() {
    failures = 0;
}

std::string markIncomplete(const std::string& path) {
    std::error_code error;
    // With the error_code overload a missing or unreadable path does not throw; it counts as no
    // regular file, so nothing is renamed.
    if (!std::filesystem::is_regular_file(path, error)) return "";
    const std::string renamed = path + ".incomplete";
    return std::rename(path.c_str(), renamed.c_str()) == 0 ? renamed : "";
}

} // namespace launcher
