/*
 * Turns the engine's trace events into lines of a file for as long as it is open. open() installs
 * a sink that captures this object, write() notes the first failure in cutShort_, and close() goes
 * by that flag when it decides whether to rename the file.
 */
#include "launcher/TraceFile.h"

#include "base/Log.h"
#include "base/Trace.h"
#include "launcher/OutputFailures.h"
#include "runtime/SceneRunner.h"

namespace launcher {

std::string traceLine(uint64_t frame, const std::string& event, const std::string& fields) {
    return "{\"frame\":" + std::to_string(frame) + ",\"event\":" + spoke::trace::quote(event) + fields +
           "}\n";
}

TraceFile::~TraceFile() {
    close();
}

bool TraceFile::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    path_ = path;
    cutShort_ = false;
    spoke::trace::setSink([this](const std::string& event, const std::string& fields) {
        write(traceLine(spoke::SceneRunner::shared().frameNumber(), event, fields));
    });
    return true;
}

void TraceFile::write(const std::string& line) {
    const bool whole = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
    // A short line can sit in stdio's buffer, so a full disk may show only at the flush.
    const bool flushed = std::fflush(file_) == 0;
    if ((whole && flushed) || cutShort_) return;
    cutShort_ = true;
    outputFailed("trace: a line could not be written to " + path_ + "; the trace is incomplete");
}

void TraceFile::close() {
    if (!file_) return;
    // The sink goes before the file: an event arriving after fclose would write to a closed
    // stream.
    spoke::trace::setSink(nullptr);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed && !cutShort_)
        outputFailed("trace: " + path_ + " could not be closed whole; the trace is incomplete");
    if (!closed || cutShort_) {
        const std::string renamed = markIncomplete(path_);
        if (!renamed.empty()) spoke::log("trace: what was written is kept as %s", renamed.c_str());
    }
}

} // namespace launcher
